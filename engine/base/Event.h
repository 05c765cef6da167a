#pragma once

#include "engine/base/Graveyard.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sb {

// The constant argument a content-wired listener may carry, or the event's own argument.
using MethodArg = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// What a registered method takes, so a caller that names it from outside (a script) is told when its
// arguments do not fit rather than having them bent into shape.
struct MethodParam {
    enum class Kind { BOOL, INTEGER, NUMBER, STRING };
    Kind kind = Kind::NUMBER;
    const char* typeName = "";
    // Integers only: the values the parameter's type holds.
    std::int64_t min = 0, max = 0;
};

// Methods that content may wire (button clicks, animation events), registered by type and name.
class Methods {
public:
    // Content calls with one constant or event argument (or none).
    using Invoker = std::function<void(Object&, const MethodArg&)>;
    // Outside callers give every argument, already checked against the parameters.
    using Caller = std::function<void(Object&, const std::vector<MethodArg>&)>;

    struct Method {
        Invoker invoke;
        // Known when registered from a member function; a hand-written invoker takes at most one
        // argument of any kind, as content gives it.
        std::optional<std::vector<MethodParam>> params;
        Caller call;
    };

    static void Add(const TypeInfo& type, std::string name, Invoker invoker);
    static void Add(const TypeInfo& type, std::string name, Method method);
    // Looks on the type, then on its bases.
    static const Invoker* Find(const TypeInfo& type, std::string_view name);
    static const Method* FindMethod(const TypeInfo& type, std::string_view name);
    // Calls the method on the object; logs an error and does nothing when it is not registered.
    static bool Call(Object& target, std::string_view name, const MethodArg& arg = {});
    // Calls it with exactly these arguments: false, with the reason, when it is not registered or
    // the arguments are not what it takes (count, kind, an integer's range). Nothing is logged.
    static bool CallWith(Object& target, std::string_view name, const std::vector<MethodArg>& args,
                         std::string& error);
    // Why the arguments do not fit the parameters; empty when they do.
    static std::string CheckArguments(const std::vector<MethodParam>& params,
                                      const std::vector<MethodArg>& args);
    // How a parameter list reads in a message: "(int32, string)".
    static std::string Describe(const std::vector<MethodParam>& params);

    // The method may be one of a base class of T: T is what content names. Giving A picks one of
    // overloaded methods.
    template <class T, class... A, class C>
    static void Register(std::string name, void (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>, "the method belongs to T or one of its bases");
        Method m;
        m.params = std::vector<MethodParam>{ParamOf<std::remove_cvref_t<A>>()...};
        m.invoke = [method, name](Object& o, const MethodArg& arg) {
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                (static_cast<T&>(o).*method)();
            } else if constexpr (sizeof...(A) == 1) {
                (static_cast<T&>(o).*method)(Convert<std::remove_cvref_t<A>>(arg)...);
            } else {
                (void)arg;
                Log::Error(
                    fmt::format("Method {} takes {} arguments: content cannot call it", name, sizeof...(A)),
                    &o);
            }
        };
        m.call = [method](Object& o, const std::vector<MethodArg>& args) {
            CallUnpacked(static_cast<T&>(o), method, args, std::index_sequence_for<A...>{});
        };
        Add(T::StaticType(), std::move(name), std::move(m));
    }

    template <class A>
    static MethodParam ParamOf() {
        using P = MethodParam;
        if constexpr (std::is_same_v<A, bool>) {
            return {P::Kind::BOOL, "bool"};
        } else if constexpr (std::is_integral_v<A>) {
            // Past int64 an unsigned value is out of reach of a script's numbers anyway.
            const auto max = std::numeric_limits<A>::max();
            const std::int64_t top = static_cast<std::uint64_t>(max) > static_cast<std::uint64_t>(INT64_MAX)
                                         ? INT64_MAX
                                         : static_cast<std::int64_t>(max);
            const char* name = std::is_signed_v<A> ? (sizeof(A) == 8   ? "int64"
                                                      : sizeof(A) == 4 ? "int32"
                                                      : sizeof(A) == 2 ? "int16"
                                                                       : "int8")
                                                   : (sizeof(A) == 8   ? "uint64"
                                                      : sizeof(A) == 4 ? "uint32"
                                                      : sizeof(A) == 2 ? "uint16"
                                                                       : "uint8");
            return {P::Kind::INTEGER, name, static_cast<std::int64_t>(std::numeric_limits<A>::min()), top};
        } else if constexpr (std::is_floating_point_v<A>) {
            return {P::Kind::NUMBER, sizeof(A) == 4 ? "float" : "double"};
        } else {
            static_assert(std::is_same_v<A, std::string>, "wired methods take bool, a number or a string");
            return {P::Kind::STRING, "string"};
        }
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

private:
    template <class T, class C, class... A, std::size_t... I>
    static void CallUnpacked(T& target, void (C::*method)(A...), const std::vector<MethodArg>& args,
                             std::index_sequence<I...>) {
        (target.*method)(Convert<std::remove_cvref_t<A>>(args[I])...);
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
