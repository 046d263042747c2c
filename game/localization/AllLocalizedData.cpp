/*
 * Binds the entry list to the "languages" member of the table.
 */
#include "game/localization/AllLocalizedData.h"

#include "engine/data/Fields.h"

namespace parapet {

void AllLocalizedData::Reflect(Fields& f) {
    f("languages", languages);
}

}  // namespace parapet
