/*
 * Turns a script of one JSON object per line into timed commands and plays them against a running
 * game. Parsing checks each command's name, time and argument ranges and keeps the commands in
 * time order. The caller then calls RunDue once per frame with the current time, and it hands
 * every due command to Run, which sends input, drives the game, prints dumps or calls a method on
 * a component. Commands that name scene objects look them up only when they run, so a bad path
 * fails at run time, not at parsing. A tap spans two RunDue calls: the press goes out in one and
 * its release at the start of the next.
 */
#include "app/ScriptRunner.h"

#include "engine/base/Event.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceBridge.h"
#include "engine/render/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

namespace sb {

namespace {
// Parse refuses any name not listed here. Run handles "call" last, as whatever no earlier branch
// took, so a name added here also needs its own branch in Run or it would be treated as a call.
const char* const Actions[] = {"pointer_down", "pointer_move", "pointer_up", "key_down", "key_up",
                               "dump",         "call",         "quit",       "tap",      "type",
                               "screenshot",   "background",   "foreground"};

// Fingers a phone could report; a pointer lands in float pixels.
constexpr int MaxFinger = 31;

// Numbers a command gives, when it gives them, must be ones the game can take.
std::string CheckArguments(const Json& j) {
    // Written as "not within the limit" rather than "beyond the limit", so a value that compares
    // false with everything, such as NaN, is refused too. Whether x and y are present at all is
    // left to Run, as only pointer commands need them.
    for (const char* key : {"x", "y"})
        if (j.contains(key) && (!j[key].is_number() ||
                                !(std::abs(j[key].get<double>()) <= static_cast<double>(MaxScreenPixels))))
            return fmt::format("\"{}\" must be a number of pixels from -{} to {}", key, MaxScreenPixels,
                               MaxScreenPixels);
    // A call's arguments are plain values a method can take; an integer past int64 is none of them.
    if (j.contains("args")) {
        if (!j["args"].is_array())
            return "\"args\" must be a list of numbers, strings and booleans";
        // Null, lists and objects are refused here, which lets Run treat whatever is not a boolean
        // or number as a string. The parser's integer test is also true for unsigned values, so
        // those need the extra limit: Run reads integers as int64, and a larger one would change
        // its value.
        for (const Json& v : j["args"])
            if (!(v.is_boolean() || v.is_string() || v.is_number_integer() || v.is_number_float()) ||
                (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
                return fmt::format("\"args\" holds numbers, strings and booleans, not {}", v.dump());
    }
    // The parser keeps every integer from 0 up as unsigned, so a negative one fails here too.
    if (j.contains("finger") &&
        !(j["finger"].is_number_unsigned() && j["finger"].get<std::uint64_t>() <= MaxFinger))
        return fmt::format("\"finger\" must be an integer from 0 to {}", MaxFinger);
    // An empty string means the arguments passed; Parse takes any other text as the reason for
    // refusal.
    return {};
}
} // namespace

bool ScriptRunner::LoadFile(const std::string& file, std::string& error) {
    // A folder opens as an empty stream: it must not pass for a script with nothing in it.
    std::error_code ec;
    // The stream stays closed when the path is not a regular file, so a missing file, a folder and
    // a failed open all end in the same error below. The error_code overload reports trouble by
    // returning false instead of throwing.
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, ec))
        in.open(file);
    if (!in.is_open()) {
        error = fmt::format("{}: cannot open the script", file);
        return false;
    }
    if (!Parse(in, error)) {
        // Parse's error already starts with the line number, so the result reads like
        // "menu.jsonl:3: unknown command 'x'".
        error = file + ":" + error;
        return false;
    }
    return true;
}

// Stops at the first bad line. Commands are appended as their lines pass, so those before the bad
// line are already in commands_ when this returns false.
bool ScriptRunner::Parse(std::istream& in, std::string& error) {
    std::string text;
    int line = 0;
    double last = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so errors give the line number an
        // editor shows.
        ++line;
        // The first test treats a lone carriage return as blank, for files with Windows line ends.
        // Once it has found some other character, the second search cannot come back empty, so its
        // result can be used as an index.
        if (text.find_first_not_of(" \t\r") == std::string::npos ||
            text[text.find_first_not_of(" \t")] == '#')
            continue;
        Json j;
        JsonTextError parseError;
        if (!JsonText::Parse(text, j, parseError)) {
            error = fmt::format("{}: {}: {}", line, parseError.path, parseError.what);
            return false;
        }
        if (!j.is_object() || !j.contains("do") || !j["do"].is_string()) {
            error = fmt::format("{}: a command is an object with a \"do\"", line);
            return false;
        }
        Command c;
        c.action = j["do"].get<std::string>();
        if (std::find(std::begin(Actions), std::end(Actions), c.action) == std::end(Actions)) {
            error = fmt::format("{}: unknown command '{}'", line, c.action);
            return false;
        }
        if (j.contains("at")) {
            if (!j["at"].is_number() ||
                !(j["at"].get<double>() >= 0 && j["at"].get<double>() <= MaxRunSeconds)) {
                error =
                    fmt::format("{}: \"at\" must be a number of seconds from 0 to {}", line, MaxRunSeconds);
                return false;
            }
            c.at = j["at"].get<double>();
        } else {
            // A command without "at" shares the time of the one before it, or 0 when it is the
            // first.
            c.at = last;
        }
        // Equal times are allowed and keep file order. With times 1, none and 0.5, the second
        // command gets 1 and the third is refused. RunDue depends on this order, since it stops at
        // the first command that is not due yet.
        if (c.at < last) {
            error = fmt::format("{}: commands must be in time order", line);
            return false;
        }
        if (const std::string why = CheckArguments(j); !why.empty()) {
            error = fmt::format("{}: {}", line, why);
            return false;
        }
        last = c.at;
        // The object is moved out only after every check has read it; j holds nothing useful from
        // here on.
        c.args = std::move(j);
        c.line = line;
        commands_.push_back(std::move(c));
    }
    return true;
}

bool ScriptRunner::RunDue(Game& game, double now, std::ostream& out) {
    // Must come before this call's commands: a tap made below then stays pressed until the next
    // call, and a new tap with the same finger starts only after the old one is released.
    ReleasePendingTaps();
    bool ok = true;
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1, and a command at 1 must still run on that frame.
    while (next_ < commands_.size() && commands_[next_].at <= now + 1e-9) {
        // Run stands left of && so that it is called even after an earlier failure; the other way
        // round, one failed command would silently skip the rest due in this call.
        ok = Run(game, commands_[next_], out) && ok;
        // Moves on after a failure too, so a failed command is logged once and not tried again
        // each frame.
        ++next_;
        // Commands after a quit stay unrun, even those due at the same time, and Finished() then
        // remains false.
        if (game.QuitRequested())
            break;
    }
    return ok;
}

namespace {

// Leaves out untouched on failure. The contains test must come first, because indexing a const
// JSON object by a missing key is undefined.
bool Number(const Json& j, const char* key, float& out) {
    if (!j.contains(key) || !j[key].is_number())
        return false;
    out = j[key].get<float>();
    return true;
}

// The component a dump or call names: by object path (and type), or the first of a type anywhere.
Component* FindComponent(Game& game, const Json& args, std::string& error) {
    // "component" wins when both names are given, the reverse of FindAll. A null type below means
    // none was named, and then any component matches.
    const std::string typeName =
        args.contains("component") && args["component"].is_string() ? args["component"].get<std::string>()
        : args.contains("type") && args["type"].is_string()         ? args["type"].get<std::string>()
                                                                    : std::string();
    const TypeInfo* type = typeName.empty() ? nullptr : Types::Find(typeName);
    if (!typeName.empty() && !type) {
        error = fmt::format("unknown type '{}'", typeName);
        return nullptr;
    }
    // IsA also accepts derived types, so naming a base type finds the first component built on it.
    auto match = [&](const SceneObject& o) -> Component* {
        for (const auto& c : o.Components())
            if (!type || c->GetType().IsA(*type))
                return c.get();
        return nullptr;
    };
    // With a path only that object is searched, not its children.
    if (args.contains("path") && args["path"].is_string()) {
        const std::string path = args["path"].get<std::string>();
        SceneObject* o = game.GetScene().Find(path);
        if (!o) {
            error = fmt::format("no object at '{}'", path);
            return nullptr;
        }
        Component* c = match(*o);
        if (!c)
            error = fmt::format("'{}' has no {}", path, typeName.empty() ? "component" : typeName);
        return c;
    }
    if (!type) {
        error = "name a \"path\" or a \"type\"";
        return nullptr;
    }
    // Depth-first with an explicit stack. Pushing in reverse makes the first root or child come
    // off first: roots A (with child A1) and B are visited as A, A1, B. Inactive objects are
    // searched too, unlike in FindAll.
    std::vector<SceneObject*> stack;
    for (auto it = game.GetScene().Roots().rbegin(); it != game.GetScene().Roots().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (Component* c = match(*o))
            return c;
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    error = fmt::format("no {} in the scene", typeName);
    return nullptr;
}

// Where the object is, in the world and in a screenshot (pixels from the top left), so a script can
// point at it: an interface object by its rectangle, a world object through the main camera.
void AddPlacement(Game& game, SceneObject& o, Json& line) {
    const Vec3 world = o.Position();
    line["worldPosition"] = {world.x, world.y, world.z};
    const float h = static_cast<float>(Screen::Height());
    // Heights are flipped because scripts count from the top. On a screen 960 high, a rectangle
    // from (100, 200) to (300, 260) gives screenRect 100, 700, 300, 760 and screenPoint 200, 730,
    // which a pointer command can use as it stands.
    if (auto* rect = o.GetComponent<RectTransform>()) {
        const auto corners = rect->WorldCorners();
        line["screenRect"] = {corners[0].x, h - corners[1].y, corners[2].x, h - corners[0].y};
        line["screenPoint"] = {(corners[0].x + corners[2].x) * 0.5f,
                               h - (corners[0].y + corners[2].y) * 0.5f};
        return;
    }
    if (Camera* camera = Camera::Main(game.GetScene())) {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        // Behind the camera the projection mirrors: no point of the picture shows the object.
        if (screen.z > 0)
            line["screenPoint"] = {screen.x, h - screen.y};
    }
}

// Every component of the named type on an active object at or under "path" (the whole scene without
// one), in hierarchy order.
bool FindAll(Game& game, const Json& args, std::vector<Component*>& out, std::string& error) {
    const std::string typeName =
        args.contains("type") && args["type"].is_string()             ? args["type"].get<std::string>()
        : args.contains("component") && args["component"].is_string() ? args["component"].get<std::string>()
                                                                      : std::string();
    const TypeInfo* type = Types::Find(typeName);
    if (!type) {
        error =
            typeName.empty() ? "a dump of all needs a \"type\"" : fmt::format("unknown type '{}'", typeName);
        return false;
    }
    std::vector<SceneObject*> stack;
    if (args.contains("path") && args["path"].is_string()) {
        SceneObject* o = game.GetScene().Find(args["path"].get<std::string>());
        if (!o) {
            error = fmt::format("no object at '{}'", args["path"].get<std::string>());
            return false;
        }
        stack.push_back(o);
    } else {
        for (auto it = game.GetScene().Roots().rbegin(); it != game.GetScene().Roots().rend(); ++it)
            stack.push_back(it->get());
    }
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping before the children are pushed drops the whole branch under an inactive object.
        if (!o->ActiveInHierarchy())
            continue;
        for (const auto& c : o->Components())
            if (c->GetType().IsA(*type))
                out.push_back(c.get());
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    // Finding nothing is still a success; the dump then prints no lines.
    return true;
}

} // namespace

bool ScriptRunner::Run(Game& game, const Command& c, std::ostream& out) {
    const Json& a = c.args;
    auto fail = [&](const std::string& why) {
        Log::Error(fmt::format("script line {}: {}", c.line, why));
        return false;
    };
    Input& input = Input::Get();
    if (c.action.rfind("pointer_", 0) == 0) {
        float x = 0, y = 0;
        if (!Number(a, "x", x) || !Number(a, "y", y))
            return fail("a pointer command needs numbers \"x\" and \"y\"");
        // CheckArguments has already limited "finger" to 0 through 31, so the narrowing to int
        // cannot overflow.
        const int finger =
            a.contains("finger") && a["finger"].is_number_integer() ? a["finger"].get<int>() : 0;
        // Scripts count in screenshot pixels, from the top left, as dumps give them; the input counts
        // from the bottom.
        y = static_cast<float>(Screen::Height()) - y;
        // y now counts from the bottom: on a screen 960 high, a script's 300 has become 660.
        if (c.action == "pointer_down")
            input.PointerDown({x, y}, finger);
        else if (c.action == "pointer_move")
            input.PointerMove({x, y}, finger);
        else
            input.PointerUp({x, y}, finger);
        return true;
    }
    if (c.action == "key_down" || c.action == "key_up") {
        Key key;
        if (!a.contains("key") || !a["key"].is_string() || !Input::ParseKey(a["key"].get<std::string>(), key))
            return fail("a key command needs a known \"key\" (Escape, Space, Return, Left, Right, Up, Down)");
        if (c.action == "key_down")
            input.KeyDown(key);
        else
            input.KeyUp(key);
        return true;
    }
    if (c.action == "quit") {
        game.RequestQuit();
        return true;
    }
    if (c.action == "background" || c.action == "foreground") {
        // As a phone's system sends the app away and brings it back.
        ApplicationEvents::SetAway(ApplicationEvents::AwayReason::SYSTEM, c.action == "background");
        return true;
    }
    if (c.action == "tap" || c.action == "type" || c.action == "screenshot") {
        std::string error;
        const bool done = c.action == "tap"    ? RunTap(game, c, error)
                          : c.action == "type" ? RunType(game, c, error)
                                               : RunScreenshot(game, c, error);
        // The helpers only fill in error; fail logs it with the script line and returns false.
        return done || fail(error);
    }
    auto dump = [&](Component& component) {
        Json line = Json::object();
        line["at"] = c.at;
        line["frame"] = game.GetScene().Time().FrameCount();
        line["gameTime"] = game.GetScene().Time().Time(); // stands still while the game is paused
        line["path"] = component.Owner().Path();
        line["type"] = component.GetType().name;
        line["active"] = component.Owner().ActiveInHierarchy();
        line["fields"] = DumpFields(component, true);
        AddPlacement(game, component.Owner(), line);
        // One object per line, flushed at once, so a program reading the output can react while
        // the game still runs.
        out << line.dump() << "\n" << std::flush;
    };
    std::string error;
    // Only the JSON boolean true counts. With any other value, such as 1 or "true", the command
    // falls through to the dump of a single component.
    if (c.action == "dump" && a.contains("all") && a["all"] == true) {
        // Every active one of a type, under "path" or anywhere: all the labels of a screen at once.
        std::vector<Component*> found;
        if (!FindAll(game, a, found, error))
            return fail(error);
        for (Component* component : found)
            dump(*component);
        return true;
    }
    Component* component = FindComponent(game, a, error);
    if (!component)
        return fail(error);
    if (c.action == "dump") {
        dump(*component);
        return true;
    }
    // call
    if (!a.contains("method") || !a["method"].is_string())
        return fail("a call needs a \"method\"");
    std::vector<MethodArg> args;
    if (a.contains("args"))
        for (const Json& v : a["args"]) {
            // The integer test must precede the general number test, which is true for integers as
            // well. So 3600 is passed as an int64 and 3600.0 as a double.
            if (v.is_boolean())
                args.emplace_back(v.get<bool>());
            else if (v.is_number_integer())
                args.emplace_back(v.get<std::int64_t>());
            else if (v.is_number())
                args.emplace_back(v.get<double>());
            else
                args.emplace_back(v.get<std::string>());
        }
    if (!Methods::CallWith(*component, a["method"].get<std::string>(), args, error))
        return fail(error);
    return true;
}

// --- interface commands

namespace {
// Returns an object only when it exists and is active; otherwise null with error set. Tap and type
// share it, since a player could not reach an inactive object.
SceneObject* InterfaceObject(Game& game, const Json& args, std::string& error) {
    if (!args.contains("path") || !args["path"].is_string()) {
        error = "name the interface object's \"path\"";
        return nullptr;
    }
    const std::string path = args["path"].get<std::string>();
    SceneObject* o = game.GetScene().Find(path);
    if (!o)
        error = fmt::format("no object at '{}'", path);
    else if (!o->ActiveInHierarchy()) {
        error = fmt::format("'{}' is not active", path);
        o = nullptr;
    }
    return o;
}
} // namespace

void ScriptRunner::ReleasePendingTaps() {
    // The release goes to the point that was pressed, even if the object has moved since. Clearing
    // the list afterwards keeps a release from being sent twice.
    for (const PendingUp& up : pendingUps_)
        Input::Get().PointerUp(up.position, up.finger);
    pendingUps_.clear();
}

bool ScriptRunner::RunTap(Game& game, const Command& c, std::string& error) {
    SceneObject* o = InterfaceObject(game, c.args, error);
    if (!o)
        return false;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) {
        error = fmt::format("'{}' has no RectTransform", o->Path());
        return false;
    }
    const auto corners = rect->WorldCorners();
    // The midpoint of two opposite corners. It already counts from the bottom as the input does,
    // so it is not flipped the way a pointer command's y is.
    const Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const int finger =
        c.args.contains("finger") && c.args["finger"].is_number_integer() ? c.args["finger"].get<int>() : 0;
    // The tap goes through the real pointer path: whatever covers the centre gets it. Before the first
    // frame the screens are as authored, not yet as the player sees them, so there is nothing to check.
    CanvasSystem* canvas = game.GetScene().FindSystem<CanvasSystem>();
    if (canvas && game.GetScene().Time().FrameCount() > 0) {
        const std::vector<SceneObject*> hits = canvas->RaycastObjects(centre);
        // A hit on a child counts as a hit on the target, as when a button's label lies on top of
        // it. Anything else only logs a warning: the tap is still sent and the command succeeds.
        if (hits.empty() || !(hits.front() == o || hits.front()->IsChildOf(*o)))
            Log::Warning(fmt::format("script line {}: the tap on '{}' lands on '{}'", c.line, o->Path(),
                                     hits.empty() ? std::string("nothing") : hits.front()->Path()));
    }
    Input::Get().PointerDown(centre, finger);
    // Queued instead of sent now, so the game gets a frame in which the finger is down. The
    // release needs one more RunDue call, which Finished() does not take into account.
    pendingUps_.push_back({centre, finger});
    return true;
}

bool ScriptRunner::RunType(Game& game, const Command& c, std::string& error) {
    if (!c.args.contains("text") || !c.args["text"].is_string()) {
        error = "a type command needs a \"text\"";
        return false;
    }
    // Tests only that "path" is there, so one that is not a string is reported as an error rather
    // than ignored.
    if (c.args.contains("path")) {
        SceneObject* o = InterfaceObject(game, c.args, error);
        if (!o)
            return false;
        auto* field = o->GetComponent<InputField>();
        if (!field) {
            error = fmt::format("'{}' has no InputField", o->Path());
            return false;
        }
        // Focus has to come before the text is sent, so that this field is the one to receive it.
        field->Focus();
    }
    Input::Get().TypeText(c.args["text"].get<std::string>());
    return true;
}

bool ScriptRunner::TakesPictures() const {
    // Looks at the whole script, whatever has run so far, so it can be asked before the first
    // frame, when the device is chosen.
    return std::any_of(commands_.begin(), commands_.end(),
                       [](const Command& c) { return c.action == "screenshot"; });
}

bool ScriptRunner::RunScreenshot(Game& game, const Command& c, std::string& error) {
    if (!c.args.contains("file") || !c.args["file"].is_string() ||
        c.args["file"].get<std::string>().empty()) {
        error = "a screenshot needs a \"file\"";
        return false;
    }
    const std::string file = c.args["file"].get<std::string>();
    if (!capture_.Write(game, file, error)) {
        error = "cannot take the screenshot: " + error;
        return false;
    }
    Log::Info(fmt::format("Screenshot at {} s written to {}", game.GetScene().Time().UnscaledTime(), file));
    return true;
}

} // namespace sb
