#include "src/persistence/RecordJson.h"

#include "engine/assets/Json.h"
#include "engine/base/JsonText.h"

#include "src/persistence/SerializationCallbacks.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace sb::RecordJson {

namespace {

// Declared ahead because Writer and WriteValue call each other.
Json WriteValue(void* field, const FieldType& type);

class Writer final : public CallbackAwareReflector {
public:
    explicit Writer(Json& out) : out_(out) {}

    void Visit(std::string_view name, void* field, const FieldType& type, FieldRole role) override {
        if (role == FieldRole::SERIALIZED)
            out_[std::string(name)] = WriteValue(field, type);
    }
    // Runs as soon as the record announces its receiver, so a Reflect must do that before visiting
    // the fields the hook prepares.
    void Callbacks(SerializationCallbackReceiver& receiver) override { receiver.OnBeforeSerialize(); }

private:
    Json& out_;
};

// Records add their own walk (serialized members only, with the callbacks) and refuse vectors,
// colours and references; the rest is the shared writer's, enumerations as integers.
Json WriteOther(const void* field, const FieldType& type, const JsonWriteForm& /*form*/) {
    if (type.kind != FieldKind::RECORD)
        throw SerializationError("a " + type.typeName + " field cannot be saved");
    Json out = Json::object();
    Writer writer(out);
    type.reflect(const_cast<void*>(field), writer);
    return out;
}

constexpr JsonWriteForm RecordForm{false, &WriteOther};

Json WriteValue(void* field, const FieldType& type) {
    return WriteFieldValue(field, type, RecordForm);
}

// The path grows by one "/" step per field or list index, as in "/leaderboards/2/appId"; the
// root's path is empty and is shown as "/".
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw SerializationError((path.empty() ? std::string("/") : path) + ": " + what);
}

[[noreturn]] void Expected(const std::string& path, const char* what, const Json& got) {
    Fail(path, std::string("expected ") + what + ", got " + JsonTypeName(got));
}

// `nullElements`: whether a null list element reads as a default value (lenient records) or fails.
void ReadValue(void* field, const FieldType& type, const Json& j, const std::string& path,
               bool nullElements = true);

// Holds references to the object and its path, so it must not outlive the ReadValue call that
// creates it.
class Reader final : public CallbackAwareReflector {
public:
    Reader(const Json& object, const std::string& path) : object_(object), path_(path) {}

    void Visit(std::string_view name, void* field, const FieldType& type, FieldRole role) override {
        if (role != FieldRole::SERIALIZED)
            return;
        auto it = object_.find(std::string(name));
        // An absent or null field keeps the value it already has, so records saved before a field
        // existed still load with its default.
        if (it == object_.end() || it->is_null())
            return;
        // `pending_` is non-empty only after the record has announced a receiver, so the stricter
        // null rule covers just the fields visited after that.
        ReadValue(field, type, *it, path_ + "/" + std::string(name), pending_.empty());
    }
    // Fields are read as they are visited, so the hooks run once the record's Reflect has returned.
    // Such a record keeps a second form of its data (a dictionary's keys and values): a null there
    // would silently become a real key, so its lists must be whole.
    void Callbacks(SerializationCallbackReceiver& receiver) override { pending_.push_back(&receiver); }

    // Must follow the record's Reflect, when the fields are filled. A hook's own error knows
    // nothing of its place in the document, so the record's path is put in front.
    void Finish() {
        for (SerializationCallbackReceiver* receiver : pending_) {
            try {
                receiver->OnAfterDeserialize();
            } catch (const SerializationError& e) {
                Fail(path_, e.what());
            }
        }
    }

private:
    const Json& object_;
    const std::string& path_;
    std::vector<SerializationCallbackReceiver*> pending_;
};

[[noreturn]] void FailRecord(void* /*context*/, const std::string& path, const std::string& what) {
    Fail(path, what);
}

// The context is whether a null element reads as a default value.
void ReadRecordElement(void* field, const FieldType& type, const Json& j, const std::string& path,
                       void* context) {
    if (!j.is_null())
        ReadValue(field, type, j, path);
    else if (!*static_cast<const bool*>(context))
        Fail(path, "expected a value, got null");
}

constexpr JsonReadForm RecordReadForm{.fail = &FailRecord,
                                      .floatRange = "number out of range",
                                      .int32Range = "integer out of range",
                                      .int64Name = "an integer",
                                      .int64Range = "integer out of range",
                                      .enumNames = false,
                                      .element = &ReadRecordElement};

void ReadValue(void* field, const FieldType& type, const Json& j, const std::string& path,
               bool nullElements) {
    if (ReadPlainValue(field, type, j, path, RecordReadForm, &nullElements))
        return;
    if (type.kind != FieldKind::RECORD)
        Fail(path, "a " + type.typeName + " field cannot be loaded");
    if (!j.is_object())
        Expected(path, "an object", j);
    Reader reader(j, path);
    type.reflect(field, reader);
    reader.Finish();
}

} // namespace

// Produces compact text on one line with non-ASCII characters left as UTF-8; invalid byte
// sequences become the replacement character. A field kind that cannot be saved still throws.
std::string Write(void* value, const FieldType& type) {
    // Texts the game did not check (names typed or received) must never make a save fail.
    return WriteValue(value, type).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// On failure `value` may be partly filled, because fields are stored as they are met. ParseData
// therefore reads into a temporary and moves it over only on success.
bool Read(std::string_view text, void* value, const FieldType& type, std::string& error) {
    try {
        Json j;
        JsonTextError parseError;
        if (!JsonText::Parse(text, j, parseError)) {
            error = parseError.path + ": " + parseError.what;
            return false;
        }
        // The empty path stands for the document's root; each level below appends its own step.
        ReadValue(value, type, j, "");
        return true;
    } catch (const SerializationError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // Other exceptions carry no place in the document, so they are reported against the root.
        error = std::string("/: ") + e.what();
    }
    return false;
}

} // namespace sb::RecordJson
