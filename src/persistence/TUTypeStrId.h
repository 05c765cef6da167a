#pragma once

#include "engine/base/Reflect.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

namespace sb::Inventory {

// An inventory key: a category of the enumeration E plus a text id. Keys are values, so a missing
// key is written std::optional<TUTypeStrId>: two missing keys compare equal, and a missing key
// differs from every present one.
template <class E>
requires std::is_enum_v<E>
struct TUTypeStrId {
    E type{};
    std::string id;

    TUTypeStrId() = default;
    TUTypeStrId(E type_, std::string id_) : type(type_), id(std::move(id_)) {}

    void Reflect(Reflector& r) {
        r.Field("type", type);
        r.Field("id", id);
    }

    friend bool operator==(const TUTypeStrId&, const TUTypeStrId&) = default;

    std::size_t Hash() const {
        const std::size_t a =
            std::hash<std::underlying_type_t<E>>{}(static_cast<std::underlying_type_t<E>>(type));
        const std::size_t b = std::hash<std::string>{}(id);
        return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};

} // namespace sb::Inventory

template <class E>
struct std::hash<sb::Inventory::TUTypeStrId<E>> {
    std::size_t operator()(const sb::Inventory::TUTypeStrId<E>& key) const { return key.Hash(); }
};
