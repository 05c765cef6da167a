#pragma once

#include "engine/base/Object.h"
#include "engine/base/Reflect.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace sb {

using Json = nlohmann::ordered_json;

// How a reader turns references into objects; given by the loader that owns the tree.
class JsonReadContext {
public:
    virtual ~JsonReadContext() = default;
    // A reference field: remember it and resolve once the whole tree exists.
    virtual void DeferObjectRef(void* field, const FieldType& type, const Json& value,
                                const std::string& jsonPath) = 0;
    virtual void DeferCall(PersistentCalls& calls, std::size_t index, const Json& target,
                           const std::string& jsonPath) = 0;
    virtual std::shared_ptr<Object> LoadAsset(const std::string& path, const FieldType& type,
                                              const std::string& jsonPath) = 0;
    // An asset reference to load when first read instead of now; null: load it now.
    virtual std::shared_ptr<PendingAsset> DeferAsset(const std::string& /*path*/, const FieldType& /*type*/,
                                                     const std::string& /*jsonPath*/) {
        return nullptr;
    }
    // Prefixes errors: "<file>: <jsonPath>: <what>".
    [[noreturn]] virtual void Fail(const std::string& jsonPath, const std::string& what) = 0;
};

// Reads the object's serialized fields from a JSON object, strictly: every key must name a
// field, except those listed in `reserved`.
void ReadFields(Object& object, const Json& json, JsonReadContext& ctx, const std::string& jsonPath,
                std::initializer_list<std::string_view> reserved = {"type"});
void ReadValue(void* field, const FieldType& type, const Json& json, JsonReadContext& ctx,
               const std::string& jsonPath);

// The reader of the values every JSON form reads alike (booleans, numbers, texts, integers,
// enumerations, lists); each form says how it fails, what it calls a value past a number's range,
// how it reads enumerations and how it reads a list's elements. False for the other kinds, which the
// form reads its own way.
struct JsonReadForm {
    // Must throw.
    void (*fail)(void* context, const std::string& jsonPath, const std::string& what) = nullptr;
    const char* floatRange = "number out of range";
    const char* int32Range = "integer out of range";
    // What a 64-bit integer field expects, and what it calls a value past its range (null: such a
    // value is reported as one of the wrong kind).
    const char* int64Name = "an integer";
    const char* int64Range = "integer out of range";
    // Enumerations by name or by a value the enumeration names; otherwise by value alone, values it
    // does not name carried through (a newer build may have added them).
    bool enumNames = false;
    // Reads one element of a list into its default-constructed slot.
    void (*element)(void* field, const FieldType& type, const Json& json, const std::string& jsonPath,
                    void* context) = nullptr;
};
bool ReadPlainValue(void* field, const FieldType& type, const Json& json, const std::string& jsonPath,
                    const JsonReadForm& form, void* context);

// The one writer of field values, for every JSON form of reflected data (content dumps, saved
// records): numbers, texts, enumerations and lists are written here alike; a form says whether
// enumerations go by name or by value, and writes the other kinds its own way (or refuses them).
struct JsonWriteForm {
    bool enumNames = true;
    Json (*other)(const void* field, const FieldType& type, const JsonWriteForm& form) = nullptr;
};
Json WriteFieldValue(const void* field, const FieldType& type, const JsonWriteForm& form);

// The object's fields as JSON (serialized ones, and run-time state when asked), for dumps.
Json DumpFields(Object& object, bool includeState = true);
Json DumpValue(const void* field, const FieldType& type);

// "a boolean", "an integer", ... for messages about values of the wrong kind.
const char* JsonTypeName(const Json& j);

} // namespace sb
