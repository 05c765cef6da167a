#pragma once

#include "engine/base/Object.h"

#include <string_view>
#include <vector>

namespace sb {

// Types that content may name ("type": "HitTarget"). Modules register theirs explicitly at start-up.
namespace Types {

void Add(const TypeInfo& type);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();

template <class T>
void Register() {
    Add(T::StaticType());
}

} // namespace Types
} // namespace sb
