/*
 * Stores a recorded run as lines of JSON and reads it back strictly. Write puts out the header,
 * then actions and checkpoints merged by frame, then the end line; Read takes the lines in that
 * order, checking each field before using it, and stops at the first fault. WriteFile and ReadFile
 * wrap the two with whole-file access, and ReadFile also tells a file that could not be read from
 * one whose contents are wrong.
 */
#include "src/playtest/InputLog.h"

#include "engine/base/JsonText.h"
#include "engine/platform/AtomicFile.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace sb {

namespace {
// Read accepts exactly this number, so raising it makes records written before unreadable unless
// Read learns to take both.
constexpr int FormatVersion = 1;

// Fails on a missing key, a number that is not an integer, or a value outside T, and then leaves
// out as it was. The range is checked at 64 bits before narrowing: 3000000000 is refused for an
// int32_t but fits the uint32_t botSeed.
template <class T>
bool ReadInt(const Json& j, const char* key, T& out) {
    if (!j.contains(key) || !j[key].is_number_integer())
        return false;
    const auto v = j[key].get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(v);
    return true;
}

// A coordinate as the game reads it: a float, so beyond a float's range it would turn infinite.
bool ReadCoordinate(const Json& j, const char* key, float& out) {
    if (!j.contains(key) || !j[key].is_number())
        return false;
    // Read as a double so the range can be checked before narrowing: 1e39 is finite here but too
    // big for a float.
    const double v = j[key].get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return true;
}
} // namespace

void InputLog::Write(std::ostream& out) const {
    Json header{{"shatterboxRecord", FormatVersion},
                {"level", level},
                {"seed", seed},
                {"cohort", cohort},
                {"botSeed", botSeed}};
    if (!sectionTemplate.empty())
        header["section"] = sectionTemplate;
    out << header.dump() << "\n";
    // Actions and checkpoints interleaved by frame, so the file reads as the run went.
    std::size_t c = 0;
    // Writes the checkpoints up to the given frame. The index c only moves forward, so none is
    // written twice, but the list must already be in frame order.
    auto flushCheckpoints = [&](long upTo) {
        for (; c < checkpoints.size() && checkpoints[c].frame <= upTo; ++c) {
            const Checkpoint& k = checkpoints[c];
            out << Json{{"frame", k.frame},
                        {"check", {{"section", k.section}, {"score", k.score}, {"balls", k.remainingBalls}}}}
                       .dump()
                << "\n";
        }
    };
    for (const Entry& e : entries) {
        // Stops one frame short, so an action comes before a checkpoint of the same frame. With
        // checkpoints at 10 and 20 and actions at 10 and 15, the file has action 10, checkpoint
        // 10, action 15, checkpoint 20.
        flushCheckpoints(e.frame - 1);
        Json line{{"frame", e.frame}, {"do", BotActionName(e.action.kind)}};
        if (e.action.kind != BotAction::Kind::FIRE_MODE) {
            line["x"] = e.action.position.x;
            line["y"] = e.action.position.y;
        }
        out << line.dump() << "\n";
    }
    // Whatever is left after the last action still has to come before the end line, since Read
    // allows nothing after it.
    flushCheckpoints(std::numeric_limits<long>::max());
    // A log without an outcome is written without an end line, and Read will refuse it.
    if (end)
        out << Json{{"frame", end->frames},
                    {"end",
                     {{"won", end->won},
                      {"reason", end->reason},
                      {"score", end->score},
                      {"sectionsCleared", end->sectionsCleared}}}}
                   .dump()
            << "\n";
}

bool InputLog::WriteFile(const std::string& path, std::string& error) const {
    std::ostringstream text;
    Write(text);
    return WriteFileInPlace(path, text.str(), error);
}

// Starts from an empty log, so nothing of an earlier record survives. Fields are filled in as
// lines are read, so after a failure the log may be partly filled and only a true result makes it
// usable.
bool InputLog::Read(std::istream& in, const std::string& name, std::string& error) {
    *this = InputLog{};
    std::string text;
    int lineNo = 0;
    bool headerSeen = false;
    long lastFrame = 0;
    // Returns false so that a caller can report and leave in a single statement.
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        // Counted before blank lines are skipped, so the number in an error matches the file.
        ++lineNo;
        if (text.empty())
            continue;
        if (end)
            return fail("nothing may follow the end line");
        Json j;
        JsonTextError parseError;
        if (!JsonText::Parse(text, j, parseError))
            return fail(parseError.path + ": " + parseError.what);
        if (!j.is_object())
            return fail("not a JSON object");
        // The first line that is not blank must be the header; it has no frame and so is handled
        // before the frame check.
        if (!headerSeen) {
            std::int32_t version = 0;
            if (!ReadInt(j, "shatterboxRecord", version) || version != FormatVersion)
                return fail("not a shatterbox record (version " + std::to_string(FormatVersion) + ")");
            if (!ReadInt(j, "level", level) || level < 0 || !ReadInt(j, "seed", seed) ||
                !ReadInt(j, "botSeed", botSeed))
                return fail("the header needs a level, a seed and a botSeed");
            if (level > MaxLevel)
                return fail("the level must be at most " + std::to_string(MaxLevel));
            if (j.contains("cohort")) {
                if (!j["cohort"].is_string())
                    return fail("the cohort is not a string");
                cohort = j["cohort"].get<std::string>();
            }
            if (j.contains("section")) {
                if (!j["section"].is_string())
                    return fail("the section is not a content path");
                sectionTemplate = j["section"].get<std::string>();
            }
            headerSeen = true;
            continue;
        }
        long frame = 0;
        // lastFrame starts at 0, which also rules out negative frames. Equal frames are allowed,
        // since an action and a checkpoint can share one.
        if (!ReadInt(j, "frame", frame) || frame < lastFrame)
            return fail("a frame number at or after the previous line's is needed");
        lastFrame = frame;
        if (j.contains("end")) {
            const Json& e = j["end"];
            // Only the first member, frames, is set here; the rest keep their defaults until they
            // are read below.
            Outcome o{frame};
            // The order matters: the object check comes before any lookup, and the type checks
            // come before the get calls further down.
            if (!e.is_object() || !e.contains("won") || !e["won"].is_boolean() || !e.contains("reason") ||
                !e["reason"].is_string() || !ReadInt(e, "score", o.score) ||
                !ReadInt(e, "sectionsCleared", o.sectionsCleared))
                return fail("the end line needs won, reason, score and sectionsCleared");
            o.won = e["won"].get<bool>();
            o.reason = e["reason"].get<std::string>();
            end = o;
            continue;
        }
        if (j.contains("check")) {
            const Json& k = j["check"];
            Checkpoint cp{frame};
            if (!k.is_object() || !ReadInt(k, "section", cp.section) || !ReadInt(k, "score", cp.score) ||
                !ReadInt(k, "balls", cp.remainingBalls))
                return fail("a checkpoint needs section, score and balls");
            checkpoints.push_back(cp);
            continue;
        }
        if (!j.contains("do") || !j["do"].is_string())
            return fail("no \"do\"");
        const auto kind = ParseBotAction(j["do"].get<std::string>());
        if (!kind)
            return fail("unknown action '" + j["do"].get<std::string>() + "'");
        // The position starts at zero and stays there for FIRE_MODE, which Write stores without
        // coordinates.
        Entry e{frame, {*kind, {0, 0}}};
        if (*kind != BotAction::Kind::FIRE_MODE) {
            if (!j.contains("x") || !j.contains("y"))
                return fail("a pointer action needs x and y");
            if (!ReadCoordinate(j, "x", e.action.position.x) || !ReadCoordinate(j, "y", e.action.position.y))
                return fail("x and y must be numbers within a float's range");
        }
        entries.push_back(e);
    }
    // The loop ends on a read error just as it does at the end of the input, so the two are told
    // apart here, before a missing end line gets the blame.
    if (in.bad()) {
        error = name + ": cannot read";
        return false;
    }
    if (!headerSeen) {
        error = name + ": empty record";
        return false;
    }
    if (!end) {
        error = name + ": the record has no end line (cut short?)";
        return false;
    }
    return true;
}

InputLog::ReadResult InputLog::ReadFile(const std::string& path, std::string& error) {
    // Read whole first: a FIFO or a device named as the record is refused rather than waited on.
    const std::optional<std::string> text = ReadWholeFile(path, error, MaxFileBytes);
    if (!text) {
        error = "cannot read the record: " + error;
        return ReadResult::UNREADABLE;
    }
    std::istringstream in(*text);
    // The text is already in memory, so a failure from here on is put down to the contents.
    return Read(in, path, error) ? ReadResult::READ : ReadResult::MALFORMED;
}

} // namespace sb
