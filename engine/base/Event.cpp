/*
 * Keeps one table of callable methods, keyed by type and name, and runs content-wired calls
 * through it. PersistentCalls::Invoke resolves each target and hands it to Methods::Call, which
 * finds the invoker by the object's own type.
 */
#include "engine/base/Event.h"

#include <map>

namespace sb {

namespace {
std::map<std::pair<const TypeInfo*, std::string>, Methods::Invoker, std::less<>>& Table() {
    // Built on first use, so registration during static initialization works in any order.
    static std::map<std::pair<const TypeInfo*, std::string>, Methods::Invoker, std::less<>> table;
    return table;
}
} // namespace

void Methods::Add(const TypeInfo& type, std::string name, Invoker invoker) {
    Table()[{&type, std::move(name)}] = std::move(invoker);
}

const Methods::Invoker* Methods::Find(const TypeInfo& type, std::string_view name) {
    auto& table = Table();
    // Starts at the type itself, so its own registration wins over a base's method of the same
    // name.
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = table.find(std::pair<const TypeInfo*, std::string>{t, std::string(name)});
        if (it != table.end())
            return &it->second;
    }
    return nullptr;
}

bool Methods::Call(Object& target, std::string_view name, const MethodArg& arg) {
    const Invoker* invoker = Find(target.GetType(), name);
    if (!invoker) {
        Log::Error(fmt::format("No method {} registered on {}", name, target.GetType().name), &target);
        return false;
    }
    (*invoker)(target, arg);
    return true;
}

void PersistentCalls::Invoke(const MethodArg& eventArg) const {
    // Copy: a listener may rewire the event it is called from.
    const std::vector<PersistentCall> snapshot = calls;
    for (const PersistentCall& call : snapshot) {
        // Resolved just before each call, so a target destroyed by an earlier listener is skipped.
        Object* target = call.target.Get();
        if (!target)
            continue; // destroyed since it was wired
        // A constant authored in content replaces the event's argument.
        const bool hasConstant = !std::holds_alternative<std::monostate>(call.argument);
        Methods::Call(*target, call.method, hasConstant ? call.argument : eventArg);
    }
}

} // namespace sb
