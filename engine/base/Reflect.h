#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/PendingAsset.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sb {

class Reflector;
class PersistentCalls;

enum class FieldKind {
    BOOL,
    INT32,
    INT64,
    FLOAT,
    DOUBLE,
    STRING,
    VEC2,
    VEC3,
    VEC4,
    QUAT,
    COLOR,
    ENUM,
    LIST,
    RECORD,
    OBJECT_REF,
    ASSET_REF,
    EVENT
};

// Serialized fields are authored, loaded and copied on instantiate; state is run-time only and
// shows in dumps.
enum class FieldRole { SERIALIZED, STATE };

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;

    const std::string* NameOf(std::int64_t value) const {
        for (const auto& [n, v] : values)
            if (v == value)
                return &n;
        return nullptr;
    }
    bool ValueOf(std::string_view text, std::int64_t& out) const {
        for (const auto& [n, v] : values)
            if (n == text) {
                out = v;
                return true;
            }
        return false;
    }
    bool Has(std::int64_t value) const { return NameOf(value) != nullptr; }
};

// Specialise for every reflected enumeration: names and values in declaration order.
template <class E>
const EnumInfo& EnumInfoOf();

// A reference to an asset (definition, template, material, clip...): the asset and the content
// path it came from. One read from content loads its asset the first time it is read.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset, std::string path) : asset_(std::move(asset)), path_(std::move(path)) {}
    AssetRef(std::shared_ptr<PendingAsset> pending, std::string path)
        : pending_(std::move(pending)), path_(std::move(path)) {}

    T* Get() const { return Shared().get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Through get(), like operator->, so the analyzer sees a checked reference as non-null.
    explicit operator bool() const { return Get() != nullptr; }
    const std::string& Path() const { return path_; }
    const std::shared_ptr<T>& Shared() const {
        if (pending_) {
            asset_ = std::dynamic_pointer_cast<T>(pending_->Get());
            pending_.reset();
        }
        return asset_;
    }
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.Shared() == b.Shared(); }

private:
    mutable std::shared_ptr<T> asset_;
    // Until first read; its loader checks the asset is a T.
    mutable std::shared_ptr<PendingAsset> pending_;
    std::string path_;
};

// How to read and write one C++ field type, erased so every visitor can work on any field.
struct FieldType {
    FieldKind kind{};
    std::string typeName;
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum
    const EnumInfo* enumInfo = nullptr;
    std::int64_t (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, std::int64_t) = nullptr;

    // List
    const FieldType* element = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;

    // Record
    void (*reflect)(void*, Reflector&) = nullptr;

    // ObjectRef
    Object* (*getObject)(const void*) = nullptr;
    void (*setObject)(void*, Object*) = nullptr;
    bool (*accepts)(const Object*) = nullptr;

    // AssetRef
    const std::type_info* assetType = nullptr;
    const TypeInfo* assetInfo = nullptr;
    std::shared_ptr<Object> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, const std::shared_ptr<Object>&, const std::string& path) = nullptr;
    const std::string& (*assetPath)(const void*) = nullptr;
    // A reference loaded when first read.
    // Taken by reference: passed by value through the lambda's function pointer, the browser
    // build released it through a broken pointer and trapped on every deferred reference.
    void (*setPendingAsset)(void*, std::shared_ptr<PendingAsset>&&, const std::string& path) = nullptr;

    // Event
    PersistentCalls* (*calls)(void*) = nullptr;
};

template <class T, class Enable = void>
struct FieldTraits; // left undefined: a field of an unsupported type fails to compile

template <class T>
const FieldType& FieldTypeOf() {
    return FieldTraits<std::remove_cv_t<T>>::Type();
}

class Reflector {
public:
    // Computes a read-only state value and lends it to `use` for the length of the call.
    using StateReader = std::function<void(const std::function<void(const void* value)>& use)>;

    virtual ~Reflector() = default;
    virtual void Visit(std::string_view name, void* field, const FieldType& type, FieldRole role) = 0;
    // A state entry with no field behind it; only the visitors that show state look at it.
    virtual void VisitStateGetter(std::string_view /*name*/, const FieldType& /*type*/,
                                  const StateReader& /*read*/) {}

    template <class T>
    void Field(std::string_view name, T& value) {
        Visit(name, &value, FieldTypeOf<T>(), FieldRole::SERIALIZED);
    }
    // Run-time state, shown in dumps and never loaded.
    template <class T>
    void State(std::string_view name, const T& value) {
        Visit(name, const_cast<T*>(&value), FieldTypeOf<T>(), FieldRole::STATE);
    }
    // Run-time state read through a getter when it is shown, for state the object does not keep
    // in a field of its own. The getter may be called after Reflect returns, while the object lives.
    template <class Getter>
    void StateGetter(std::string_view name, Getter getter) {
        using T = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
        VisitStateGetter(name, FieldTypeOf<T>(), [getter](const std::function<void(const void*)>& use) {
            const T value = getter();
            use(&value);
        });
    }
};

namespace detail {

template <class T>
void CopyAssign(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
FieldType Simple(FieldKind kind, const char* name) {
    FieldType t;
    t.kind = kind;
    t.typeName = name;
    t.copy = &CopyAssign<T>;
    return t;
}

} // namespace detail

#define SB_SIMPLE_FIELD(CppType, Kind)                                                                       \
    template <>                                                                                              \
    struct FieldTraits<CppType> {                                                                            \
        static const FieldType& Type() {                                                                     \
            static const FieldType t = detail::Simple<CppType>(FieldKind::Kind, #CppType);                   \
            return t;                                                                                        \
        }                                                                                                    \
    };

SB_SIMPLE_FIELD(bool, BOOL)
SB_SIMPLE_FIELD(std::int32_t, INT32)
SB_SIMPLE_FIELD(std::int64_t, INT64)
SB_SIMPLE_FIELD(float, FLOAT)
SB_SIMPLE_FIELD(double, DOUBLE)
SB_SIMPLE_FIELD(std::string, STRING)
SB_SIMPLE_FIELD(Vec2, VEC2)
SB_SIMPLE_FIELD(Vec3, VEC3)
SB_SIMPLE_FIELD(Vec4, VEC4)
SB_SIMPLE_FIELD(Quat, QUAT)
SB_SIMPLE_FIELD(Color, COLOR)
#undef SB_SIMPLE_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = detail::Simple<E>(FieldKind::ENUM, "enum");
            f.enumInfo = &EnumInfoOf<E>();
            f.typeName = f.enumInfo->name;
            f.getEnum = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const E*>(p)); };
            f.setEnum = [](void* p, std::int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static_assert(!std::is_same_v<T, bool>,
                  "use std::vector<char> or a record: vector<bool> has no addresses");
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = detail::Simple<std::vector<T>>(FieldKind::LIST, "list");
            f.element = &FieldTypeOf<T>();
            f.typeName = "list of " + f.element->typeName;
            f.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
            f.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
            f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
            return f;
        }();
        return t;
    }
};

// Plain records: structs with a non-virtual Reflect(Reflector&) that are not objects.
template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && requires(T & t, Reflector& r) {
    t.Reflect(r);
};

template <ReflectedRecord T>
struct FieldTraits<T> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = detail::Simple<T>(FieldKind::RECORD, "record");
            f.reflect = [](void* p, Reflector& r) { static_cast<T*>(p)->Reflect(r); };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = detail::Simple<Ref<T>>(FieldKind::OBJECT_REF, "reference");
            f.typeName = T::StaticType().name;
            f.getObject = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->Get(); };
            f.setObject = [](void* p, Object* o) { *static_cast<Ref<T>*>(p) = Ref<T>(dynamic_cast<T*>(o)); };
            f.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = detail::Simple<AssetRef<T>>(FieldKind::ASSET_REF, "asset");
            f.typeName = T::StaticType().name;
            f.assetType = &typeid(T);
            f.assetInfo = &T::StaticType();
            f.getAsset = [](const void* p) -> std::shared_ptr<Object> {
                return static_cast<const AssetRef<T>*>(p)->Shared();
            };
            f.setAsset = [](void* p, const std::shared_ptr<Object>& asset, const std::string& path) {
                auto typed = std::dynamic_pointer_cast<T>(asset);
                if (asset && !typed)
                    return false;
                *static_cast<AssetRef<T>*>(p) = AssetRef<T>(std::move(typed), path);
                return true;
            };
            f.assetPath = [](const void* p) -> const std::string& {
                return static_cast<const AssetRef<T>*>(p)->Path();
            };
            f.setPendingAsset = [](void* p, std::shared_ptr<PendingAsset>&& pending,
                                   const std::string& path) {
                *static_cast<AssetRef<T>*>(p) = AssetRef<T>(std::move(pending), path);
            };
            return f;
        }();
        return t;
    }
};

// One entry of a Reflect list as a walk sees it. `ptr` is null for a state getter, whose value is
// lent through `read`; the name lives as long as the type's Reflect text does (a literal).
struct FieldEntry {
    std::string_view name;
    void* ptr = nullptr;
    const FieldType* type = nullptr;
    FieldRole role = FieldRole::SERIALIZED;
    Reflector::StateReader read = {};
};

// The entries an object or a record lists, in their order: the one field walk every reader, writer
// and finder of fields starts from (the record form, which reads as it visits, aside).
enum class FieldSelection { ALL, SERIALIZED };
std::vector<FieldEntry> CollectFields(Object& object, FieldSelection which = FieldSelection::ALL);
std::vector<FieldEntry> CollectRecordFields(void* record, const FieldType& type,
                                            FieldSelection which = FieldSelection::ALL);
// The serialized field of that name on the object; an entry with a null ptr when there is none.
FieldEntry FindSerializedField(Object& object, std::string_view name);

// Walks every field of an object or record, nested ones included, calling fn(name, ptr, type, role)
// for each leaf and list element. Used by the reference remapper and content checks.
void ForEachField(Object& object, const std::function<void(void*, const FieldType&)>& fn);
void ForEachFieldIn(void* value, const FieldType& type,
                    const std::function<void(void*, const FieldType&)>& fn);

// Copies every serialized field of src into dst, which must be of the same type.
void CopySerializedFields(Object& dst, Object& src);

// A field as float channels, the form animations drive and dumps write vectors and colours in: how
// many channels a field of this kind has (0: none) and whether they switch rather than blend
// (integers and booleans).
int ChannelsOf(FieldKind kind, bool* discrete = nullptr);
// Copies the field's channels to `out`, or sets them from `values`: integers round to the nearest,
// a boolean is on from one half. A field without channels is left alone.
void ReadChannels(const void* field, const FieldType& type, float* out);
void WriteChannels(void* field, const FieldType& type, const float* values);

// A colour's text form, "#RRGGBB" or "#RRGGBBAA" (opaque when the alpha is left out), as content
// and rich text write it; false when malformed, and `out` is then left alone.
bool ParseHexColor(std::string_view text, Color& out);

} // namespace sb
