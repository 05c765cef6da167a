#include "engine/base/Log.h"

#include "engine/base/Object.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace sb {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        s.console = spdlog::stderr_color_st("log");
        s.console->set_pattern("[%l] %v");
        s.console->set_level(spdlog::level::info);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& state = State();
    std::string contextName = context ? context->Name() : std::string();
    for (LogCapture* capture : state.captures)
        capture->Push({level, std::string(message), contextName});
    if (!contextName.empty())
        state.console->log(ToSpd(level), "{} ({})", message, contextName);
    else
        state.console->log(ToSpd(level), "{}", message);
}

void Log::SetConsoleLevel(LogLevel level) {
    State().console->set_level(ToSpd(level));
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console->set_level(enabled ? spdlog::level::info : spdlog::level::off);
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    if (text == "info")
        out = LogLevel::Info;
    else if (text == "warning")
        out = LogLevel::Warning;
    else if (text == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(State().captures, this);
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogEntry& e : entries_)
        if (e.level == level)
            out.push_back(e.message);
    return out;
}

} // namespace sb
