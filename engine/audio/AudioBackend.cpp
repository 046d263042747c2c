/*
 * Returns the backend registered through SetCurrent, calling CoreServices::NoEngine first when
 * that pointer is null.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/CoreServices.h"

namespace parapet {

AudioBackend& AudioBackend::Current() {
    if (!current) CoreServices::NoEngine("audio");
    return *current;
}

}  // namespace parapet
