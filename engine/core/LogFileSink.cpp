/*
 * Registers with the log only when the file opened, so logged lines reach Write with a usable
 * handle.
 */
#include "engine/core/LogFileSink.h"

namespace parapet {

LogFileSink::LogFileSink(const std::string& path) : file(std::fopen(path.c_str(), "a")) {
    if (file)
        Log::AddSink(this);
    else
        Log::Error("The log file ", path, " could not be opened; logging to stderr only");
}

LogFileSink::~LogFileSink() {
    if (!file) return;
    // Unregistering comes before closing, so the log cannot write through a closed handle.
    Log::RemoveSink(this);
    std::fclose(file);
}

void LogFileSink::Write(LogLevel level, std::string_view message) {
    // Indexed by the LogLevel value, so the order must match the enum.
    static const char* const names[] = {"info", "warning", "error"};
    std::fprintf(file, "[%s] %.*s\n", names[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
    std::fflush(file);
}

}  // namespace parapet
