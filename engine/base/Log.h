#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class Object;

enum class LogLevel { INFO, WARNING, ERROR };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context; // name of the object the message is about, or empty
};

// The engine's log: three levels and an optional context object, written through spdlog.
namespace Log {

void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
inline void Info(std::string_view message, const Object* context = nullptr) {
    Write(LogLevel::INFO, message, context);
}
inline void Warning(std::string_view message, const Object* context = nullptr) {
    Write(LogLevel::WARNING, message, context);
}
inline void Error(std::string_view message, const Object* context = nullptr) {
    Write(LogLevel::ERROR, message, context);
}

// Lowest level written to the console sinks; captures see everything.
void SetConsoleLevel(LogLevel level);
// Tests silence the console; captures still see every message.
void SetConsoleEnabled(bool enabled);
bool ParseLevel(std::string_view text, LogLevel& out);
// The text with control characters written as escapes ("\n", "\x1b"), as every message is logged.
std::string Escape(std::string_view text);

} // namespace Log

// Records every message while it lives, for tests that assert exact texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view message) const;
    std::size_t Count(LogLevel level) const;
    std::vector<std::string> Messages(LogLevel level) const;
    void Clear() { entries_.clear(); }

    void Push(LogEntry entry) { entries_.push_back(std::move(entry)); }

private:
    std::vector<LogEntry> entries_;
};

} // namespace sb
