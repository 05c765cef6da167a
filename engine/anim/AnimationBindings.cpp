/*
 * Keeps a table from a type and a property name to the functions that read and write that property
 * as floats. Modules fill it through Register, and RegisterBuiltIns adds the scene object's own
 * entries, so it has to run before those can be found. A caller splits the track's text with
 * ParseProperty, looks the base name up with Find, and can fall back to FindField for a plain
 * reflected field. Rotations also use a memo owned by the caller, which the getter and setter
 * share between calls.
 */
#include "engine/anim/AnimationBindings.h"

#include "engine/scene/SceneObject.h"

#include <map>
#include <utility>

namespace sb::AnimationBindings {

namespace {

// Built on first use, so a Register call made during static initialisation still finds a live
// table.
std::map<std::pair<const TypeInfo*, std::string>, AnimatedProperty, std::less<>>& Table() {
    static std::map<std::pair<const TypeInfo*, std::string>, AnimatedProperty, std::less<>> table;
    return table;
}

// The cast is unchecked. It holds because the accessors using it are registered for SceneObject,
// so Find hands them out just for that type and types derived from it.
SceneObject& AsObject(Object& o) {
    return static_cast<SceneObject&>(o);
}

void GetVec(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

// A second registration for the same type and name replaces the first.
void Register(const TypeInfo& type, std::string property, AnimatedProperty access) {
    Table()[{&type, std::move(property)}] = access;
}

// The nearest type wins, so a derived type can override a property of its base. The returned
// pointer stays valid as the table grows, because map nodes do not move.
const AnimatedProperty* Find(const TypeInfo& type, std::string_view property) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = Table().find(std::pair<const TypeInfo*, std::string>{t, std::string(property)});
        if (it != Table().end())
            return &it->second;
    }
    return nullptr;
}

bool ParseProperty(std::string_view text, std::string& base, int& channel) {
    if (text == "alpha") {
        base = "color";
        channel = 3;
        return true;
    }
    // Without a suffix the channel stays -1. An unknown suffix is refused, not taken as part of
    // the name: "color.q" fails, and so does ".x", whose base is empty.
    channel = -1;
    const std::size_t dot = text.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string_view suffix = text.substr(dot + 1);
        static const std::pair<std::string_view, int> suffixes[] = {{"x", 0}, {"y", 1}, {"z", 2}, {"w", 3},
                                                                    {"r", 0}, {"g", 1}, {"b", 2}, {"a", 3}};
        for (auto [s, c] : suffixes)
            if (suffix == s)
                channel = c;
        if (channel < 0)
            return false;
        text = text.substr(0, dot);
    }
    base = std::string(text);
    return !base.empty();
}

bool FindField(Object& target, std::string_view name, void*& field, const FieldType*& type, int& channels,
               bool& discrete) {
    // On false, field and type are untouched, but channels and discrete may already have been
    // written.
    const FieldEntry found = FindSerializedField(target, name);
    if (!found.ptr)
        return false;
    channels = ChannelsOf(found.type->kind, &discrete);
    if (channels == 0)
        return false;
    field = found.ptr;
    type = found.type;
    return true;
}

void RegisterBuiltIns() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const TypeInfo& object = SceneObject::StaticType();
    Register(object, "localPosition",
             {3, false,
              [](Object& o, float* out, PropertyMemo&) { GetVec(AsObject(o).LocalPosition(), out); },
              [](Object& o, const float* v, PropertyMemo&) {
                  AsObject(o).SetLocalPosition({v[0], v[1], v[2]});
              }});
    Register(object, "localScale",
             {3, false, [](Object& o, float* out, PropertyMemo&) { GetVec(AsObject(o).LocalScale(), out); },
              [](Object& o, const float* v, PropertyMemo&) {
                  AsObject(o).SetLocalScale({v[0], v[1], v[2]});
              }});
    Register(object, "localRotation",
             {3, false,
              [](Object& o, float* out, PropertyMemo& memo) {
                  const Quat q = AsObject(o).LocalRotation();
                  // Unchanged since we wrote it: the angles we wrote, not a re-derived equivalent.
                  if (memo.valid && q == memo.written) {
                      for (int i = 0; i < 3; ++i)
                          out[i] = memo.values[i];
                      return;
                  }
                  GetVec(AsObject(o).LocalEulerAngles(), out);
              },
              [](Object& o, const float* v, PropertyMemo& memo) {
                  SceneObject& so = AsObject(o);
                  so.SetLocalEulerAngles({v[0], v[1], v[2]});
                  // Read back from the object, not computed here, so the getter's exact comparison
                  // is against what the object really stores. If other code turns the object
                  // later, the comparison fails and the getter derives fresh angles.
                  memo.written = so.LocalRotation();
                  for (int i = 0; i < 3; ++i)
                      memo.values[i] = v[i];
                  memo.valid = true;
              }});
    // The flag travels as a float, and 0.5 is the threshold: 0.49 switches the object off, 0.5
    // switches it on.
    Register(object, "active",
             {1, true,
              [](Object& o, float* out, PropertyMemo&) { out[0] = AsObject(o).ActiveSelf() ? 1.0f : 0.0f; },
              [](Object& o, const float* v, PropertyMemo&) { AsObject(o).SetActive(v[0] >= 0.5f); }});
}

} // namespace sb::AnimationBindings
