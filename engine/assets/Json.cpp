#include "engine/assets/Json.h"

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace sb {

namespace {

// Declared ahead of its body because DumpValue calls it for records, while the body itself calls
// DumpValue.
Json DumpEntry(const FieldEntry& f);

// The common failure for a value of the wrong JSON type, giving for example "expected a boolean,
// got a string". It does not return, so callers may use the value on the next line without an
// else.
[[noreturn]] void Expected(JsonReadContext& ctx, const std::string& path, const char* what, const Json& got) {
    ctx.Fail(path, fmt::format("expected {}, got {}", what, JsonTypeName(got)));
    std::abort(); // Fail throws; this keeps the promise visible to the compiler
}

[[noreturn]] void FailContent(void* context, const std::string& path, const std::string& what) {
    static_cast<JsonReadContext*>(context)->Fail(path, what);
    std::abort(); // as above
}

void ReadContentElement(void* field, const FieldType& type, const Json& j, const std::string& path,
                        void* context) {
    ReadValue(field, type, j, *static_cast<JsonReadContext*>(context), path);
}

constexpr JsonReadForm ContentForm{.fail = &FailContent,
                                   .floatRange = "number out of the range of a float",
                                   .int32Range = "integer out of the 32-bit range",
                                   .int64Name = "a 64-bit integer",
                                   .int64Range = nullptr,
                                   .enumNames = true,
                                   .element = &ReadContentElement};

[[noreturn]] void ExpectedIn(const JsonReadForm& form, void* context, const std::string& path,
                             const char* what, const Json& got) {
    form.fail(context, path, fmt::format("expected {}, got {}", what, JsonTypeName(got)));
    std::abort(); // fail throws
}

// A float field holds what a float can: a larger number would load as infinity (undefined behaviour
// in the conversion).
float ReadFloatIn(const Json& j, const std::string& path, const JsonReadForm& form, void* context) {
    if (!j.is_number())
        ExpectedIn(form, context, path, "a number", j);
    const double d = j.get<double>();
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        form.fail(context, path, form.floatRange);
    return static_cast<float>(d);
}

// Integers only: a number with a fraction or an exponent is not a count.
std::int64_t ReadIntegerIn(const Json& j, const std::string& path, std::int64_t min, std::int64_t max,
                           const char* name, const char* range, const JsonReadForm& form, void* context) {
    if (!j.is_number_integer())
        ExpectedIn(form, context, path, name, j);
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        if (!range)
            ExpectedIn(form, context, path, name, j);
        form.fail(context, path, range);
    }
    const std::int64_t v = j.get<std::int64_t>();
    if (v < min || v > max)
        form.fail(context, path, range);
    return v;
}

float ReadFloat(const Json& j, JsonReadContext& ctx, const std::string& path) {
    return ReadFloatIn(j, path, ContentForm, &ctx);
}

// A vector as the array of its channels.
void ReadChannelArray(void* field, const FieldType& type, const Json& j, JsonReadContext& ctx,
                      const std::string& path) {
    const int n = ChannelsOf(type.kind);
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        Expected(ctx, path,
                 n == 2   ? "an array of 2 numbers"
                 : n == 3 ? "an array of 3 numbers"
                          : "an array of 4 numbers",
                 j);
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i)
        v[i] = ReadFloat(j[static_cast<std::size_t>(i)], ctx, path + "/" + std::to_string(i));
    WriteChannels(field, type, v);
}

// A colour as its text form or as its channels, the alpha left out for an opaque one. A malformed
// colour fails the load: read as black it would only show on screen.
void ReadColor(Color& out, const Json& j, JsonReadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        if (!ParseHexColor(j.get<std::string>(), out))
            ctx.Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        Expected(ctx, path, "a colour (an array of 3 or 4 numbers or \"#RRGGBB[AA]\")", j);
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i)
        channels[i] = ReadFloat(j[i], ctx, path + "/" + std::to_string(i));
    WriteChannels(&out, FieldTypeOf<Color>(), channels);
}

Json ChannelArray(const void* field, const FieldType& type) {
    float v[4];
    ReadChannels(field, type, v);
    Json out = Json::array();
    for (int i = 0, n = ChannelsOf(type.kind); i < n; ++i)
        out.push_back(v[i]);
    return out;
}

// Text that identifies a reference in a dump: a scene object gives its path, a component its
// owner's path plus ":" and the type name, and other objects their name. Null gives an empty
// string.
std::string RefPath(const Object* o) {
    if (!o)
        return {};
    if (auto* so = dynamic_cast<const SceneObject*>(o))
        return so->Path();
    if (auto* c = dynamic_cast<const Component*>(o))
        return c->Owner().Path() + ":" + c->GetType().name;
    return o->Name();
}

} // namespace

const char* JsonTypeName(const Json& j) {
    if (j.is_null())
        return "null";
    if (j.is_boolean())
        return "a boolean";
    // Must come before the general number test, which is also true for integers.
    if (j.is_number_integer())
        return "an integer";
    if (j.is_number())
        return "a number";
    if (j.is_string())
        return "a string";
    if (j.is_array())
        return "an array";
    return "an object";
}

bool ReadPlainValue(void* field, const FieldType& type, const Json& j, const std::string& path,
                    const JsonReadForm& form, void* context) {
    switch (type.kind) {
    case FieldKind::BOOL:
        if (!j.is_boolean())
            ExpectedIn(form, context, path, "a boolean", j);
        *static_cast<bool*>(field) = j.get<bool>();
        return true;
    case FieldKind::FLOAT:
        *static_cast<float*>(field) = ReadFloatIn(j, path, form, context);
        return true;
    case FieldKind::DOUBLE:
        if (!j.is_number())
            ExpectedIn(form, context, path, "a number", j);
        *static_cast<double*>(field) = j.get<double>();
        return true;
    case FieldKind::STRING:
        if (!j.is_string())
            ExpectedIn(form, context, path, "a string", j);
        *static_cast<std::string*>(field) = j.get<std::string>();
        return true;
    case FieldKind::INT32:
        *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(ReadIntegerIn(
            j, path, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
            "an integer", form.int32Range, form, context));
        return true;
    case FieldKind::INT64:
        *static_cast<std::int64_t*>(field) = ReadIntegerIn(j, path, std::numeric_limits<std::int64_t>::min(),
                                                           std::numeric_limits<std::int64_t>::max(),
                                                           form.int64Name, form.int64Range, form, context);
        return true;
    case FieldKind::ENUM: {
        if (!form.enumNames) {
            const std::int64_t v = ReadIntegerIn(j, path, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max(), "an integer",
                                                 form.int32Range, form, context);
            type.setEnum(field, v);
            if (type.getEnum(field) != v)
                form.fail(context, path, form.int32Range);
            return true;
        }
        std::int64_t v = 0;
        if (j.is_string()) {
            if (!type.enumInfo->ValueOf(j.get<std::string>(), v))
                form.fail(
                    context, path,
                    fmt::format("'{}' is not a value of {}", j.get<std::string>(), type.enumInfo->name));
        } else if (j.is_number_integer()) {
            v = j.get<std::int64_t>();
            if (!type.enumInfo->Has(v))
                form.fail(context, path, fmt::format("{} is not a value of {}", v, type.enumInfo->name));
        } else {
            ExpectedIn(form, context, path, "an enumeration name or value", j);
        }
        type.setEnum(field, v);
        return true;
    }
    case FieldKind::LIST:
        if (!j.is_array())
            ExpectedIn(form, context, path, "an array", j);
        type.resize(field, 0);
        type.resize(field, j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            form.element(type.at(field, i), *type.element, j[i], path + "/" + std::to_string(i), context);
        return true;
    default:
        return false;
    }
}

void ReadValue(void* field, const FieldType& type, const Json& j, JsonReadContext& ctx,
               const std::string& path) {
    if (ReadPlainValue(field, type, j, path, ContentForm, &ctx))
        return;
    switch (type.kind) {
    case FieldKind::BOOL:
    case FieldKind::FLOAT:
    case FieldKind::DOUBLE:
    case FieldKind::STRING:
    case FieldKind::INT32:
    case FieldKind::INT64:
    case FieldKind::ENUM:
    case FieldKind::LIST:
        return; // read above
    case FieldKind::VEC2:
    case FieldKind::VEC3:
    case FieldKind::VEC4:
        ReadChannelArray(field, type, j, ctx, path);
        return;
    case FieldKind::QUAT: {
        Vec3 euler;
        ReadChannelArray(&euler, FieldTypeOf<Vec3>(), j, ctx, path);
        *static_cast<Quat*>(field) = math::FromEuler(euler);
        return;
    }
    case FieldKind::COLOR:
        ReadColor(*static_cast<Color*>(field), j, ctx, path);
        return;
    case FieldKind::RECORD: {
        if (!j.is_object())
            Expected(ctx, path, "an object", j);
        const std::vector<FieldEntry> fields = CollectRecordFields(field, type);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldEntry* entry = nullptr;
            for (const FieldEntry& f : fields)
                if (f.name == it.key() && f.role == FieldRole::SERIALIZED)
                    entry = &f;
            if (!entry)
                ctx.Fail(path + "/" + it.key(), fmt::format("unknown field '{}'", it.key()));
            ReadValue(entry->ptr, *entry->type, it.value(), ctx, path + "/" + it.key());
        }
        return;
    }
    case FieldKind::OBJECT_REF:
        if (j.is_null()) {
            type.setObject(field, nullptr);
            return;
        }
        if (!j.is_string() && !j.is_object())
            Expected(ctx, path, "a reference path", j);
        ctx.DeferObjectRef(field, type, j, path);
        return;
    case FieldKind::ASSET_REF: {
        if (j.is_null()) {
            type.setAsset(field, nullptr, "");
            return;
        }
        if (!j.is_string())
            Expected(ctx, path, "an asset path", j);
        const std::string assetPath = j.get<std::string>();
        if (std::shared_ptr<PendingAsset> pending = ctx.DeferAsset(assetPath, type, path)) {
            type.setPendingAsset(field, std::move(pending), assetPath);
            return;
        }
        std::shared_ptr<Object> asset = ctx.LoadAsset(assetPath, type, path);
        if (!type.setAsset(field, asset, assetPath))
            ctx.Fail(path, fmt::format("'{}' is not a {}", assetPath, type.typeName));
        return;
    }
    case FieldKind::EVENT: {
        if (!j.is_array())
            Expected(ctx, path, "an array of listeners", j);
        PersistentCalls& calls = *type.calls(field);
        calls.calls.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& call = j[i];
            const std::string callPath = path + "/" + std::to_string(i);
            if (!call.is_object())
                Expected(ctx, callPath, "an object", call);
            PersistentCall pc;
            for (auto it = call.begin(); it != call.end(); ++it) {
                const std::string& key = it.key();
                const Json& v = it.value();
                if (key == "method") {
                    if (!v.is_string())
                        Expected(ctx, callPath + "/method", "a string", v);
                    pc.method = v.get<std::string>();
                } else if (key == "argument") {
                    if (v.is_boolean())
                        pc.argument = v.get<bool>();
                    else if (v.is_number_integer())
                        pc.argument = v.get<std::int64_t>();
                    else if (v.is_number())
                        pc.argument = v.get<double>();
                    else if (v.is_string())
                        pc.argument = v.get<std::string>();
                    else
                        Expected(ctx, callPath + "/argument", "a boolean, a number or a string", v);
                } else if (key != "target" && key != "component") {
                    ctx.Fail(callPath + "/" + key, fmt::format("unknown field '{}'", key));
                }
            }
            if (pc.method.empty())
                ctx.Fail(callPath, "a listener needs a method");
            if (!call.contains("target"))
                ctx.Fail(callPath, "a listener needs a target");
            calls.calls.push_back(std::move(pc));
            ctx.DeferCall(calls, calls.calls.size() - 1, call, callPath);
        }
        return;
    }
    }
}

void ReadFields(Object& object, const Json& json, JsonReadContext& ctx, const std::string& jsonPath,
                std::initializer_list<std::string_view> reserved) {
    if (!json.is_object())
        Expected(ctx, jsonPath, "an object", json);
    const std::vector<FieldEntry> fields = CollectFields(object);
    std::unordered_map<std::string_view, const FieldEntry*> byName;
    for (const FieldEntry& f : fields)
        byName[f.name] = &f;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end())
            continue;
        auto found = byName.find(key);
        if (found == byName.end())
            ctx.Fail(jsonPath + "/" + key,
                     fmt::format("unknown field '{}' on {}", key, object.GetType().name));
        if (found->second->role == FieldRole::STATE)
            ctx.Fail(jsonPath + "/" + key,
                     fmt::format("'{}' is run-time state of {}, not a field", key, object.GetType().name));
        ReadValue(found->second->ptr, *found->second->type, it.value(), ctx, jsonPath + "/" + key);
    }
}

Json WriteFieldValue(const void* field, const FieldType& type, const JsonWriteForm& form) {
    switch (type.kind) {
    case FieldKind::BOOL:
        return *static_cast<const bool*>(field);
    case FieldKind::INT32:
        return *static_cast<const std::int32_t*>(field);
    case FieldKind::INT64:
        return *static_cast<const std::int64_t*>(field);
    case FieldKind::FLOAT:
        return *static_cast<const float*>(field);
    case FieldKind::DOUBLE:
        return *static_cast<const double*>(field);
    case FieldKind::STRING:
        return *static_cast<const std::string*>(field);
    case FieldKind::ENUM: {
        const std::int64_t v = type.getEnum(field);
        if (form.enumNames)
            if (const std::string* name = type.enumInfo->NameOf(v))
                return *name;
        return v;
    }
    case FieldKind::LIST: {
        Json out = Json::array();
        void* list = const_cast<void*>(field);
        const std::size_t n = type.size(field);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(WriteFieldValue(type.at(list, i), *type.element, form));
        return out;
    }
    default:
        return form.other ? form.other(field, type, form) : Json(nullptr);
    }
}

namespace {

// What dumps write of the kinds beyond numbers, texts, enumerations and lists.
Json DumpOther(const void* field, const FieldType& type, const JsonWriteForm& /*form*/) {
    switch (type.kind) {
    case FieldKind::VEC2:
    case FieldKind::VEC3:
    case FieldKind::VEC4:
    case FieldKind::COLOR:
        return ChannelArray(field, type);
    case FieldKind::QUAT: {
        const Vec3 e = math::ToEuler(*static_cast<const Quat*>(field));
        return ChannelArray(&e, FieldTypeOf<Vec3>());
    }
    case FieldKind::RECORD: {
        Json out = Json::object();
        for (const FieldEntry& f : CollectRecordFields(const_cast<void*>(field), type))
            out[std::string(f.name)] = DumpEntry(f);
        return out;
    }
    case FieldKind::OBJECT_REF: {
        const Object* o = type.getObject(field);
        return o ? Json(RefPath(o)) : Json(nullptr);
    }
    case FieldKind::ASSET_REF: {
        if (!type.getAsset(field))
            return nullptr;
        return type.assetPath(field);
    }
    case FieldKind::EVENT: {
        Json out = Json::array();
        for (const PersistentCall& call : type.calls(const_cast<void*>(field))->calls)
            out.push_back({{"target", RefPath(call.target.Get())}, {"method", call.method}});
        return out;
    }
    default:
        return nullptr;
    }
}

constexpr JsonWriteForm DumpForm{true, &DumpOther};

} // namespace

Json DumpValue(const void* field, const FieldType& type) {
    return WriteFieldValue(field, type, DumpForm);
}

namespace {
// Stored fields are dumped from their address. A getter shows its value only inside the callback,
// so the value is converted there and no pointer to it is kept; if the callback is not run, the
// result stays null.
Json DumpEntry(const FieldEntry& f) {
    if (!f.read)
        return DumpValue(f.ptr, *f.type);
    Json out;
    f.read([&](const void* value) { out = DumpValue(value, *f.type); });
    return out;
}
} // namespace

Json DumpFields(Object& object, bool includeState) {
    Json out = Json::object();
    for (const FieldEntry& f : CollectFields(object))
        if (includeState || f.role == FieldRole::SERIALIZED)
            out[std::string(f.name)] = DumpEntry(f);
    return out;
}

} // namespace sb
