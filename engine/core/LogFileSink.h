#pragma once

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace parapet {

// Appends every log line to a file, flushed per line so a crash loses nothing.
class LogFileSink : public LogSink {
public:
    explicit LogFileSink(const std::string& path);
    ~LogFileSink() override;
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

    bool IsOpen() const { return file != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::FILE* file = nullptr;
};

}  // namespace parapet
