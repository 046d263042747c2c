/*
 * Hands each column to the visitor under a fixed name, so a member can be renamed in code as long
 * as its string here stays.
 */
#include "game/localization/LocalizedData.h"

#include "engine/data/Fields.h"

namespace parapet {

void LocalizedData::Reflect(Fields& f) {
    f("Key", Key);
    f("text_en", text_en);
    f("text_ru", text_ru);
    f("text_de", text_de);
    f("text_fr", text_fr);
    f("text_es", text_es);
    f("text_it", text_it);
    f("text_pt", text_pt);
    f("text_ja", text_ja);
    f("text_zh", text_zh);
    f("text_ko", text_ko);
    f("text_ar", text_ar);
    f("text_hi", text_hi);
}

}  // namespace parapet
