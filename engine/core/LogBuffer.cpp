/*
 * Copies each message into an owned string, so replaying never depends on the caller's text
 * buffer.
 */
#include "engine/core/LogBuffer.h"

namespace parapet {

void LogBuffer::Write(LogLevel level, std::string_view message) {
    lines.push_back({level, std::string(message)});
}

void LogBuffer::Replay() {
    for (const Line& line : lines) Log::Emit(line.level, line.text);
    lines.clear();
}

}  // namespace parapet
