/*
 * Sends each log message to stderr and to the registered sinks, unless the calling thread has
 * redirected its output to a sink of its own. LogCapture is a sink that registers itself for its
 * lifetime and keeps the lines, so that they can be searched and counted.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace parapet {

namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool stderrEnabled = true;
    LogLevel minimum = LogLevel::Info;
};

thread_local LogSink* threadSink = nullptr;

LogState& State() {
    // Made on first use, so logging works even from the initialisers of other static objects.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Emit(LogLevel level, std::string_view message) {
    // A redirected thread skips the minimum level, stderr and the shared sinks: its sink gets
    // everything.
    if (threadSink) {
        threadSink->Write(level, message);
        return;
    }
    LogState& s = State();
    if (level < s.minimum) return;
    if (s.stderrEnabled) {
        // A string_view need not end in a null, so the length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    for (LogSink* sink : s.sinks) sink->Write(level, message);
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Drops every entry of this sink, even if it was added twice; an unknown sink changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::RedirectThisThread(LogSink* sink) {
    threadSink = sink;
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}
void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

void Log::AppendNumber(std::string& out, long long v) {
    out.append(std::to_string(v));
}
void Log::AppendNumber(std::string& out, unsigned long long v) {
    out.append(std::to_string(v));
}

void Log::AppendNumber(std::string& out, double v) {
    char buffer[32];
    // Six significant digits at most: 1234567.0 becomes 1.23457e+06, which fits the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    out.append(buffer);
}

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    // The shared list holds a bare pointer, which must go before the object does.
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    lines.push_back({level, std::string(message)});
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
        // Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty
        // fragment matches every line.
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::ErrorCount() const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [](const Line& l) { return l.level == LogLevel::Error; }));
}

}  // namespace parapet
