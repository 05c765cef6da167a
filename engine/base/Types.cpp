/*
 * Keeps a name-to-type table, created on first use, that Find searches and All lists in name
 * order. It stores addresses, so a type must outlive its entry, and adding a name again replaces
 * the earlier one.
 */
#include "engine/base/Types.h"

#include <map>
#include <string>

namespace sb::Types {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Table() {
    static std::map<std::string, const TypeInfo*, std::less<>> table;
    return table;
}
} // namespace

void Add(const TypeInfo& type) {
    Table()[type.name] = &type;
}

const TypeInfo* Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : Table())
        out.push_back(type);
    return out;
}

} // namespace sb::Types
