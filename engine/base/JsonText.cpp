/*
 * Parses JSON text strictly, refusing NUL bytes, duplicate keys and excessive nesting on top of
 * what the parser itself rejects. The parser reports each step to a Tracker, which mirrors the
 * open containers and throws Refused to stop. Parse turns that, or the parser's own exception,
 * into a reason and the path reached.
 */
#include "engine/base/JsonText.h"

#include <fmt/format.h>

#include <unordered_set>
#include <vector>

namespace sb {

namespace {

using Json = nlohmann::ordered_json;

// Thrown from the parser's callback to stop it; carries the reason out.
struct Refused {
    std::string what;
};

// Follows the parser through the text so that a refusal can say where it happened.
class Tracker {
public:
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // The outermost container arrives with depth 0, so exactly MaxDepth levels are
            // accepted.
            if (static_cast<std::size_t>(depth) >= JsonText::MaxDepth)
                throw Refused{fmt::format("nested deeper than {} levels", JsonText::MaxDepth)};
            frames_.push_back({event == Json::parse_event_t::array_start, 0, {}, {}});
            break;
        case Json::parse_event_t::key: {
            Frame& f = frames_.back();
            // Stored before the duplicate check, so the path in the error names the repeated key.
            f.key = parsed.get<std::string>();
            if (!f.keys.insert(f.key).second)
                throw Refused{fmt::format("duplicate key '{}'", f.key)};
            break;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            // The finished container is popped first, so that ValueDone counts it as an element of
            // its parent.
            frames_.pop_back();
            ValueDone();
            break;
        case Json::parse_event_t::value:
            ValueDone();
            break;
        }
        return true;
    }

    // While reading "b" in {"a": [1, {"b": 2}]} the frames give "/a/1/b". An object with no key
    // read yet adds nothing.
    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array)
                path += "/" + std::to_string(f.index);
            else if (!f.keys.empty())
                path += "/" + f.key;
        }
        return path.empty() ? "/" : path;
    }

private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    // Moves an array on to its next index; in an object the next key event does that job.
    void ValueDone() {
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().index;
    }

    std::vector<Frame> frames_;
};

// The parser's own words, without its "[json.exception.parse_error.101] " tag.
std::string Reason(const Json::exception& e) {
    const std::string_view what = e.what();
    const std::size_t end = what.find("] ");
    return std::string(end == std::string_view::npos ? what : what.substr(end + 2));
}

} // namespace

bool JsonText::Parse(std::string_view text, Json& out, JsonTextError& error) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = {"/", fmt::format("a NUL byte at offset {}", nul)};
        return false;
    }
    // Declared outside the try so that the handlers can still read where parsing stopped.
    Tracker tracker;
    try {
        // Parsed into a local first, so `out` keeps its old value on failure.
        Json parsed = Json::parse(text.begin(), text.end(),
                                  [&tracker](int depth, Json::parse_event_t event, Json& value) {
                                      // Captured by reference: passing the Tracker itself would
                                      // have the parser fill a copy, leaving this one's path
                                      // empty.
                                      return tracker(depth, event, value);
                                  });
        out = std::move(parsed);
        return true;
    } catch (const Refused& r) {
        error = {tracker.Path(), r.what};
    } catch (const Json::out_of_range& e) {
        // Raised for a number too large for a double ("1e999").
        error = {tracker.Path(), Reason(e)};
    } catch (const Json::exception& e) {
        error = {tracker.Path(), "not valid JSON: " + Reason(e)};
    }
    return false;
}

} // namespace sb
