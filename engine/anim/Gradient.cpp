/*
 * Evaluates a colour gradient from two independent key lists. Evaluate turns the colour keys into
 * three-value keys and the alpha keys into one-value keys, runs both through the same Sample
 * template with the same time and mode, and joins the results into one colour. Keys may be stored
 * in any order, since each evaluation sorts its own copy.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>
#include <array>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<GradientMode>() {
    static const EnumInfo info{"GradientMode", {{"BLEND", 0}, {"FIXED", 1}}};
    return info;
}

void GradientColorKey::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("time", time);
}

void GradientAlphaKey::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("time", time);
}

void Gradient::Reflect(Reflector& r) {
    r.Field("colorKeys", colorKeys);
    r.Field("alphaKeys", alphaKeys);
    r.Field("mode", mode);
}

namespace {

// Keys of one kind as (time, value...) sorted by time; N values each.
template <std::size_t N>
using Keys = std::vector<std::pair<float, std::array<float, N>>>;

template <std::size_t N>
std::array<float, N> Sample(Keys<N> keys, float t, GradientMode mode, const std::array<float, N>& none) {
    if (keys.empty())
        return none;
    // Keys with equal times keep their stored order, which makes a hard step: a time just past
    // them blends from the last of them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (t <= keys.front().first)
        return keys.front().second;
    if (t >= keys.back().first)
        return keys.back().second;
    // Here t lies between the first and last key, so the search stops inside the list.
    std::size_t next = 1;
    while (keys[next].first < t)
        ++next;
    const auto& [t1, v1] = keys[next];
    if (mode == GradientMode::FIXED || t == t1)
        return v1;
    // Keys at 0.2 and 0.6 with t = 0.3 give u = 0.25; FIXED has already returned the value at 0.6.
    const auto& [t0, v0] = keys[next - 1];
    const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = v0[i] + (v1[i] - v0[i]) * u;
    return out;
}

} // namespace

Color Gradient::Evaluate(float time) const {
    Keys<3> colors;
    colors.reserve(colorKeys.size());
    for (const auto& k : colorKeys)
        colors.push_back({k.time, {k.color.r, k.color.g, k.color.b}});
    Keys<1> alphas;
    alphas.reserve(alphaKeys.size());
    for (const auto& k : alphaKeys)
        alphas.push_back({k.time, {k.alpha}});
    const auto rgb = Sample<3>(std::move(colors), time, mode, {1, 1, 1});
    const auto a = Sample<1>(std::move(alphas), time, mode, {1});
    return {rgb[0], rgb[1], rgb[2], a[0]};
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

} // namespace sb
