/*
 * Turns each message into one escaped line, hands it with its level and context name to the live
 * captures, then lets the console logger filter and print it. One lazily built state holds both
 * the console logger and the capture list, and logging, level changes and capture registration all
 * reach it through the same accessor. Captures therefore see messages that the console level
 * drops. Nothing here takes a lock, and the logger is spdlog's single-threaded kind, so calls must
 * not overlap across threads.
 */
#include "engine/base/Log.h"

#include "engine/base/Object.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace sb {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    // Not owned: each capture adds itself and takes itself out, so an entry is valid as long as
    // its capture lives.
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
    case LogLevel::INFO:
        return spdlog::level::info;
    case LogLevel::WARNING:
        return spdlog::level::warn;
    case LogLevel::ERROR:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

// UTF-8 bytes outside the control ranges pass through unchanged. So does a backslash, which makes
// an escaped newline and a typed backslash followed by n look alike.
std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            out += fmt::format("\\x{:02x}", c);
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080..U+009F: the C1 controls, which some terminals obey as escapes too.
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[i + 1]));
            ++i;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& state = State();
    // Messages carry texts from outside (scripts, files, names): one message stays one line, and
    // nothing in it reaches the terminal as a control sequence.
    const std::string line = Escape(message);
    const std::string contextName = context ? Escape(context->Name()) : std::string();
    for (LogCapture* capture : state.captures)
        capture->Push({level, line, contextName});
    if (!contextName.empty())
        state.console->log(ToSpd(level), "{} ({})", line, contextName);
    else
        state.console->log(ToSpd(level), "{}", line);
}

void Log::SetConsoleLevel(LogLevel level) {
    State().console->set_level(ToSpd(level));
}

// Works through the same level that SetConsoleLevel sets, so enabling puts it at info whatever it
// was before.
void Log::SetConsoleEnabled(bool enabled) {
    State().console->set_level(enabled ? spdlog::level::info : spdlog::level::off);
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    if (text == "info")
        out = LogLevel::INFO;
    else if (text == "warning")
        out = LogLevel::WARNING;
    else if (text == "error")
        out = LogLevel::ERROR;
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

// Compares the whole text as logged: a message holding a line break matches only in its escaped
// form.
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
