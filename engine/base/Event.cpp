/*
 * Keeps one process-wide table of callable methods, keyed by type and name, and calls them on
 * objects by name. Call is the lenient route, used by content-wired events: it passes one argument
 * on without checking it and logs an unknown name. CallWith is the strict route: it checks the
 * arguments against the recorded parameters first and hands the reason for a refusal back to its
 * caller. Both find the method through FindMethod, starting from the target's runtime type. The
 * table has no lock.
 */
#include "engine/base/Event.h"

#include <cmath>
#include <map>

namespace sb {

namespace {
std::map<std::pair<const TypeInfo*, std::string>, Methods::Method, std::less<>>& Table() {
    // Built on first use, so registration works even from another file's static initialiser. Map
    // nodes do not move, so pointers handed out by FindMethod survive later additions.
    static std::map<std::pair<const TypeInfo*, std::string>, Methods::Method, std::less<>> table;
    return table;
}

std::string Shown(const MethodArg& arg) {
    if (const auto* b = std::get_if<bool>(&arg))
        return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&arg))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&arg))
        return fmt::format("{}", *d);
    if (const auto* s = std::get_if<std::string>(&arg))
        return fmt::format("\"{}\"", *s);
    return "nothing";
}

// Whether the argument is a value of the parameter's type, as it is (no rounding, no wrapping).
bool Fits(const MethodParam& p, const MethodArg& arg) {
    switch (p.kind) {
    case MethodParam::Kind::BOOL:
        return std::holds_alternative<bool>(arg);
    case MethodParam::Kind::STRING:
        return std::holds_alternative<std::string>(arg);
    case MethodParam::Kind::NUMBER:
        return std::holds_alternative<std::int64_t>(arg) || std::holds_alternative<double>(arg);
    case MethodParam::Kind::INTEGER:
        // Integers may arrive as doubles, so a whole double passes too. For an int8 (-128 to 127),
        // 127 and 127.0 fit, while 128, 3.5 and NaN do not.
        if (const auto* i = std::get_if<std::int64_t>(&arg))
            return *i >= p.min && *i <= p.max;
        if (const auto* d = std::get_if<double>(&arg))
            return std::isfinite(*d) && std::trunc(*d) == *d && *d >= static_cast<double>(p.min) &&
                   *d <= static_cast<double>(p.max);
        return false;
    }
    return false;
}
} // namespace

// Leaves params empty, which is how CallWith recognises a hand-written invoker.
void Methods::Add(const TypeInfo& type, std::string name, Invoker invoker) {
    Method m;
    m.invoke = std::move(invoker);
    Add(type, std::move(name), std::move(m));
}

void Methods::Add(const TypeInfo& type, std::string name, Method method) {
    // Registering the same type and name again replaces the earlier method.
    Table()[{&type, std::move(name)}] = std::move(method);
}

const Methods::Method* Methods::FindMethod(const TypeInfo& type, std::string_view name) {
    auto& table = Table();
    // Nearest type first, so a name registered on a derived type hides the same name on its base.
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = table.find(std::pair<const TypeInfo*, std::string>{t, std::string(name)});
        if (it != table.end())
            return &it->second;
    }
    return nullptr;
}

const Methods::Invoker* Methods::Find(const TypeInfo& type, std::string_view name) {
    const Method* m = FindMethod(type, name);
    return m ? &m->invoke : nullptr;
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

std::string Methods::Describe(const std::vector<MethodParam>& params) {
    std::string out = "(";
    for (std::size_t i = 0; i < params.size(); ++i)
        out += (i ? ", " : "") + std::string(params[i].typeName);
    return out + ")";
}

std::string Methods::CheckArguments(const std::vector<MethodParam>& params,
                                    const std::vector<MethodArg>& args) {
    // The count must be settled first: the loop below indexes args by the parameters' positions.
    if (args.size() != params.size())
        return fmt::format("takes {} argument{} {}, not {}", params.size(), params.size() == 1 ? "" : "s",
                           Describe(params), args.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (Fits(params[i], args[i]))
            continue;
        const MethodParam& p = params[i];
        const bool number =
            std::holds_alternative<std::int64_t>(args[i]) || std::holds_alternative<double>(args[i]);
        // A number that fails an integer parameter gets the range in its message: 300 for a uint8
        // gives "argument 1 must be a whole number from 0 to 255 (uint8), not 300".
        if (p.kind == MethodParam::Kind::INTEGER && number)
            return fmt::format("argument {} must be a whole number from {} to {} ({}), not {}", i + 1, p.min,
                               p.max, p.typeName, Shown(args[i]));
        const char* wanted = p.kind == MethodParam::Kind::BOOL     ? "true or false"
                             : p.kind == MethodParam::Kind::STRING ? "a string"
                                                                   : "a number";
        return fmt::format("argument {} must be {} ({}), not {}", i + 1, wanted, p.typeName, Shown(args[i]));
    }
    return {};
}

bool Methods::CallWith(Object& target, std::string_view name, const std::vector<MethodArg>& args,
                       std::string& error) {
    const Method* m = FindMethod(target.GetType(), name);
    if (!m) {
        error = fmt::format("{} has no method '{}'", target.GetType().name, name);
        return false;
    }
    // A method with params must have call set as well, as Register does, because this branch never
    // uses invoke.
    if (m->params) {
        if (std::string why = CheckArguments(*m->params, args); !why.empty()) {
            error = fmt::format("{}.{} {}", target.GetType().name, name, why);
            return false;
        }
        m->call(target, args);
        return true;
    }
    // Written by hand: it reads at most the one argument content would give.
    if (args.size() > 1) {
        error =
            fmt::format("{}.{} takes at most 1 argument, not {}", target.GetType().name, name, args.size());
        return false;
    }
    // With no argument given, the invoker receives monostate, the same as an event that carries
    // nothing.
    m->invoke(target, args.empty() ? MethodArg{} : args.front());
    return true;
}

void PersistentCalls::Invoke(const MethodArg& eventArg) const {
    // Copy: a listener may rewire the event it is called from.
    const std::vector<PersistentCall> snapshot = calls;
    for (const PersistentCall& call : snapshot) {
        // Resolved anew for each call, since an earlier listener in this loop may have destroyed a
        // later one's target.
        Object* target = call.target.Get();
        if (!target)
            continue; // destroyed since it was wired
        const bool hasConstant = !std::holds_alternative<std::monostate>(call.argument);
        // The result is ignored on purpose: an unregistered name is logged by Call and the
        // remaining listeners still run.
        Methods::Call(*target, call.method, hasConstant ? call.argument : eventArg);
    }
}

} // namespace sb
