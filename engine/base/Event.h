#pragma once

#include "engine/base/Graveyard.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sb {

// The constant argument a content-wired listener may carry, or the event's own argument.
using MethodArg = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// Methods that content may wire (button clicks, animation events), registered by type and name.
class Methods {
public:
    using Invoker = std::function<void(Object&, const MethodArg&)>;

    static void Add(const TypeInfo& type, std::string name, Invoker invoker);
    // Looks on the type, then on its bases.
    static const Invoker* Find(const TypeInfo& type, std::string_view name);
    // Calls the method on the object; logs an error and does nothing when it is not registered.
    static bool Call(Object& target, std::string_view name, const MethodArg& arg = {});

    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add(T::StaticType(), std::move(name),
            [method](Object& o, const MethodArg&) { (static_cast<T&>(o).*method)(); });
    }
    template <class T, class A>
    static void Register(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        Add(T::StaticType(), std::move(name),
            [method](Object& o, const MethodArg& arg) { (static_cast<T&>(o).*method)(Convert<Arg>(arg)); });
    }

    template <class A>
    static A Convert(const MethodArg& arg) {
        if constexpr (std::is_same_v<A, bool>) {
            if (auto* b = std::get_if<bool>(&arg))
                return *b;
            if (auto* i = std::get_if<std::int64_t>(&arg))
                return *i != 0;
            return false;
        } else if constexpr (std::is_integral_v<A>) {
            if (auto* i = std::get_if<std::int64_t>(&arg))
                return static_cast<A>(*i);
            if (auto* d = std::get_if<double>(&arg))
                return static_cast<A>(*d);
            if (auto* b = std::get_if<bool>(&arg))
                return static_cast<A>(*b);
            return A{};
        } else if constexpr (std::is_floating_point_v<A>) {
            if (auto* d = std::get_if<double>(&arg))
                return static_cast<A>(*d);
            if (auto* i = std::get_if<std::int64_t>(&arg))
                return static_cast<A>(*i);
            return A{};
        } else {
            static_assert(std::is_same_v<A, std::string>, "wired methods take bool, a number or a string");
            if (auto* s = std::get_if<std::string>(&arg))
                return *s;
            return A{};
        }
    }
};

// A listener authored in content: a component and the name of one of its registered methods.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    MethodArg argument; // monostate: pass the event's own argument, if it has one
};

class PersistentCalls {
public:
    std::vector<PersistentCall> calls;
    void Invoke(const MethodArg& eventArg) const;
};

// A multicast event with up to three arguments. Listeners run in the order they were added, the
// content-wired ones first (they are added at load). Adding during a raise takes effect from the
// next raise; removing during a raise skips the removed listener if it has not run yet. A listener
// may destroy the event's owner: the raise holds the graveyard, so the event outlives its loop.
template <class... Args>
class GameEvent {
    static_assert(sizeof...(Args) <= 3, "a GameEvent carries at most three arguments");

public:
    using Listener = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    GameEvent() = default;
    // Copies carry the authored listeners only: code listeners belong to the original.
    GameEvent(const GameEvent& other) : persistent_(other.persistent_) {}
    GameEvent& operator=(const GameEvent& other) {
        persistent_ = other.persistent_;
        return *this;
    }

    Handle AddListener(Listener fn) {
        const Handle h = nextHandle_++;
        listeners_.push_back({h, std::move(fn)});
        return h;
    }
    void RemoveListener(Handle h) {
        for (auto& l : listeners_)
            if (l.handle == h && l.fn) {
                l.fn = nullptr;
                dirty_ = true;
                break;
            }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            l.fn = nullptr;
        dirty_ = true;
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t n = persistent_.calls.size();
        for (const auto& l : listeners_)
            n += l.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        const Graveyard::Hold hold; // first in, last out: after Depth has touched the event
        if constexpr (sizeof...(Args) == 1)
            persistent_.Invoke(ToArg(args...));
        else
            persistent_.Invoke(MethodArg{});
        // Restores the depth even when a listener throws, so removals are still compacted later.
        struct Depth {
            GameEvent& e;
            explicit Depth(GameEvent& ev) : e(ev) { ++e.depth_; }
            ~Depth() {
                --e.depth_;
                e.Compact();
            }
        } depth(*this);
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Copy: the listener may remove itself, which clears the stored function.
            if (listeners_[i].fn) {
                Listener fn = listeners_[i].fn;
                fn(args...);
            }
        }
    }

    PersistentCalls& Persistent() { return persistent_; }

private:
    template <class A>
    static MethodArg ToArg(const A& a) {
        if constexpr (std::is_same_v<A, bool>)
            return a;
        else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
            return static_cast<std::int64_t>(a);
        else if constexpr (std::is_floating_point_v<A>)
            return static_cast<double>(a);
        else if constexpr (std::is_convertible_v<A, std::string>)
            return std::string(a);
        else
            return MethodArg{};
    }

    void Compact() {
        if (depth_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
            dirty_ = false;
        }
    }

    struct Entry {
        Handle handle;
        Listener fn;
    };
    PersistentCalls persistent_;
    std::vector<Entry> listeners_;
    Handle nextHandle_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

template <class... Args>
struct FieldTraits<GameEvent<Args...>> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::EVENT;
            f.typeName = "event";
            f.copy = [](void* d, const void* s) {
                *static_cast<GameEvent<Args...>*>(d) = *static_cast<const GameEvent<Args...>*>(s);
            };
            f.calls = [](void* p) { return &static_cast<GameEvent<Args...>*>(p)->Persistent(); };
            return f;
        }();
        return t;
    }
};

} // namespace sb
