#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace parapet {

// Holds the lines logged on a worker thread (see Log::RedirectThisThread) until the main thread
// replays them into the log, in order, so sinks are only ever written from the main thread.
class LogBuffer : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
    // Emits every held line through the log and forgets them. Main thread only.
    void Replay();
    bool empty() const { return lines.empty(); }

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

}  // namespace parapet
