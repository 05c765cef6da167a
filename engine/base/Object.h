#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace sb {

class Object;
class Reflector;

using InstanceId = std::int64_t;

// What every Ref<T> to an object shares: cleared when the object is destroyed, so references
// read as none afterwards instead of dangling.
struct LifeToken {
    Object* object = nullptr;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::unique_ptr<Object> (*create)() = nullptr; // null for abstract types
    const std::type_info* cppType = nullptr;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other)
                return true;
        return false;
    }

    template <class T, class Base>
    static TypeInfo Make(const char* name) {
        TypeInfo info;
        info.name = name;
        if constexpr (!std::is_same_v<T, Base>)
            info.base = &Base::StaticType();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
        info.cppType = &typeid(T);
        return info;
    }
};

// Declares the run-time type of a class derived from Object. Put it first in the class body.
#define SB_OBJECT(Class, Base)                                                                               \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    static const ::sb::TypeInfo& StaticType() {                                                              \
        static const ::sb::TypeInfo info = ::sb::TypeInfo::Make<Class, Base>(#Class);                        \
        return info;                                                                                         \
    }                                                                                                        \
    const ::sb::TypeInfo& GetType() const override {                                                         \
        return StaticType();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:

// The root of everything that has an identity: scene objects, components, assets.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    InstanceId GetInstanceID() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Serialized fields, in design order. Overrides call Super::Reflect first.
    virtual void Reflect(Reflector&) {}

    // The object itself, or something it owns (a scene object's component), that passes the test.
    // Lets a reference authored as a path find the component its field asks for.
    virtual Object* FindTyped(bool (*accepts)(const Object*)) { return accepts(this) ? this : nullptr; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsAlive() const { return life_->object != nullptr; }

protected:
    // References read as none from here on, even while the object still finishes its teardown.
    void ReleaseReferences() { life_->object = nullptr; }

private:
    InstanceId id_;
    std::string name_;
    std::shared_ptr<LifeToken> life_;
};

// A checked reference: reads as none once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? static_cast<const Object*>(target)->Life() : nullptr) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    void Reset() { life_.reset(); }

private:
    std::shared_ptr<LifeToken> life_;
};

} // namespace sb
