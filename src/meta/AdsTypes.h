/*
 * Defines how an ad ended and the callback type that carries this result to the caller.
 */
#pragma once

#include "engine/base/Reflect.h"

#include <cstdint>
#include <functional>

namespace sb::Ads {

enum class AdResult : std::int32_t { Finished = 0, Skipped = 1, Failed = 2 };
using AdCallback = std::function<void(AdResult)>;

} // namespace sb::Ads

namespace sb {
template <>
const EnumInfo& EnumInfoOf<Ads::AdResult>();
}
