#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace parapet {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// Where log lines go. Sinks are registered with Log::AddSink and must outlive their registration.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The engine log. Messages are built from any number of strings and numbers:
//   Log::Error("Level file ", path, ": wave ", index, " has no spawns");
class Log {
public:
    template <class... A>
    static void Info(const A&... parts) {
        Emit(LogLevel::Info, Join(parts...));
    }
    template <class... A>
    static void Warning(const A&... parts) {
        Emit(LogLevel::Warning, Join(parts...));
    }
    template <class... A>
    static void Error(const A&... parts) {
        Emit(LogLevel::Error, Join(parts...));
    }

    static void Emit(LogLevel level, std::string_view message);
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // The stderr sink is on by default; tests and benchmarks may switch it off.
    static void SetStderrEnabled(bool enabled);
    // Lines below this level are dropped before reaching any sink.
    static void SetMinimumLevel(LogLevel level);
    // Sends every line logged on the calling thread to `sink` alone (nullptr: back to the log).
    // Worker threads log into a LogBuffer this way and never touch the shared sinks.
    static void RedirectThisThread(LogSink* sink);

    template <class... A>
    static std::string Join(const A&... parts) {
        std::string out;
        (Append(out, parts), ...);
        return out;
    }

private:
    static void Append(std::string& out, std::string_view s) { out.append(s); }
    static void Append(std::string& out, const char* s) { out.append(s ? s : "(null)"); }
    static void Append(std::string& out, const std::string& s) { out.append(s); }
    static void Append(std::string& out, char c) { out.push_back(c); }
    static void Append(std::string& out, bool b) { out.append(b ? "true" : "false"); }
    static void AppendNumber(std::string& out, long long v);
    static void AppendNumber(std::string& out, unsigned long long v);
    static void AppendNumber(std::string& out, double v);
    template <class T>
    requires std::is_arithmetic_v<T>
    static void Append(std::string& out, T v) {
        if constexpr (std::is_floating_point_v<T>)
            AppendNumber(out, static_cast<double>(v));
        else if constexpr (std::is_signed_v<T>)
            AppendNumber(out, static_cast<long long>(v));
        else
            AppendNumber(out, static_cast<unsigned long long>(v));
    }
    template <class E>
    requires std::is_enum_v<E>
    static void Append(std::string& out, E v) { AppendNumber(out, static_cast<long long>(v)); }
};

// Keeps every line logged while it exists; tests read it.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    const std::vector<Line>& Lines() const { return lines; }
    // True when some line contains the fragment.
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    int ErrorCount() const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
};

}  // namespace parapet
