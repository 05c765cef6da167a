/*
 * Builds two kinds of geometry in code: a rounded cube, from a grid of angles bent onto a
 * superellipsoid, and random cracks, from flat ribbons chained outwards from one point. Both fill
 * local vertex and index lists, check each triangle's winding against the stored normals, and then
 * move the lists into a new mesh through SetGeometry.
 */
#include "engine/render/MeshShapes.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sb {

namespace {

// A negative base with a fractional exponent gives NaN, so the power works on the magnitude and
// the sign is put back: -0.25 with exponent 0.5 gives -0.5.
float SignedPow(float v, float e) {
    return std::copysign(std::pow(std::abs(v), e), v);
}

} // namespace

std::shared_ptr<Mesh> MakeRoundedCube(float roundness, float detail) {
    // A superellipsoid: |x|^n + |y|^n + |z|^n = r^n, with n falling from a near cube to 2 (a sphere).
    roundness = std::clamp(roundness, 0.0f, 1.0f);
    // Roundness 0 gives n = 20, 0.5 gives 11 and 1 gives 2. The exponent e = 2 / n then runs from
    // 0.1 to 1, where the powers change nothing and the plain sphere formula is left.
    const float n = 2.0f + (1.0f - roundness) * 18.0f;
    const float e = 2.0f / n;
    // The floors keep a recognisable shape at low detail: 0.25 gives 8 slices, but 6 stacks
    // instead of 4.
    const int slices = std::max(8, static_cast<int>(32 * detail));
    const int stacks = std::max(6, static_cast<int>(16 * detail));
    std::vector<Vertex> vertices;
    for (int st = 0; st <= stacks; ++st) {
        const float v = static_cast<float>(st) / stacks;
        const float phi = (v - 0.5f) * math::Pi; // -pi/2 .. pi/2
        // Both loops include their end value, so detail 1 makes 17 * 33 = 561 vertices. The extra
        // column carries u = 1, which keeps the last slice from running back to u = 0.
        for (int sl = 0; sl <= slices; ++sl) {
            const float u = static_cast<float>(sl) / slices;
            const float theta = u * 2.0f * math::Pi;
            const float cp = std::cos(phi), sp = std::sin(phi);
            const float ct = std::cos(theta), s = std::sin(theta);
            const Vec3 p{SignedPow(cp, e) * SignedPow(ct, e), SignedPow(sp, e),
                         SignedPow(cp, e) * SignedPow(s, e)};
            const Vec3 pos = p * 0.5f;
            // The gradient of the implicit surface points out of it.
            Vec3 g{SignedPow(p.x, n - 1), SignedPow(p.y, n - 1), SignedPow(p.z, n - 1)};
            const float len = glm::length(g);
            // A gradient too short to divide by is replaced by straight up or down, depending on
            // the hemisphere.
            g = len > 1e-6f ? g / len : Vec3{0, sp >= 0 ? 1.0f : -1.0f, 0};
            vertices.push_back({pos, g, {u, v}});
        }
    }
    std::vector<std::uint32_t> indices;
    // Each row holds slices + 1 vertices: with 32 slices, stack 2 and slice 5 is vertex 71.
    const auto at = [&](int st, int sl) { return static_cast<std::uint32_t>(st * (slices + 1) + sl); };
    // The indices come in by value, so swapping b and c turns this triangle only. Slivers go
    // first, as their cross product is too small to tell a side.
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = vertices[a].position;
        const Vec3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        if (glm::dot(face, face) < 1e-14f)
            return; // collapsed at a pole
        // Wound as the primitives are: the edges' cross product along the normal.
        if (glm::dot(face, vertices[a].normal + vertices[b].normal + vertices[c].normal) < 0)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    for (int st = 0; st < stacks; ++st)
        for (int sl = 0; sl < slices; ++sl) {
            triangle(at(st, sl), at(st, sl + 1), at(st + 1, sl + 1));
            triangle(at(st, sl), at(st + 1, sl + 1), at(st + 1, sl));
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> MakeCracks(std::uint32_t seed, int branches, float width) {
    // The product wraps modulo 2^32. An odd multiplier keeps different seeds different, and the
    // added 1 turns seed 0 into 1.
    HashRandom rng(seed * 2654435761u + 1u);
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const Vec3 facing{0, 0, -1};
    const auto ribbon = [&](Vec2 a, Vec2 b, float w) {
        const Vec2 d = b - a;
        const float len = glm::length(d);
        // A piece this short has no usable direction, and dividing by its length would blow up.
        if (len < 1e-5f)
            return;
        // Half the width to each side of the line: from (0, 0) to (0.1, 0) with w = 0.02, side is
        // (0, 0.01) and the ribbon spans y from -0.01 to 0.01.
        const Vec2 side = Vec2{-d.y, d.x} / len * (w * 0.5f);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const Vec2& p : {a - side, a + side, b + side, b - side})
            vertices.push_back({{p.x, p.y, 0}, facing, {p.x + 0.5f, p.y + 0.5f}});
        // Wound as the primitives are: the edges' cross product along the normal.
        const Vec3 face = glm::cross(vertices[base + 1].position - vertices[base].position,
                                     vertices[base + 2].position - vertices[base].position);
        if (glm::dot(face, facing) > 0)
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    const Vec2 origin{rng.Range(-0.15f, 0.15f), rng.Range(-0.15f, 0.15f)};
    // The margin of 0.02 leaves room for half a ribbon's width; the default width needs 0.0125.
    const auto inside = [](Vec2 p) { return std::abs(p.x) <= 0.48f && std::abs(p.y) <= 0.48f; };
    for (int b = 0; b < branches; ++b) {
        // Each branch starts within the middle of its own sector, so branches spread around the
        // origin: with 4 of them, branch 1 starts between 108 and 162 degrees.
        float angle =
            (static_cast<float>(b) + rng.Range(0.2f, 0.8f)) / static_cast<float>(branches) * 2.0f * math::Pi;
        Vec2 p = origin;
        float w = width;
        for (int step = 0; step < 6; ++step) {
            angle += rng.Range(-0.6f, 0.6f);
            const Vec2 next = p + Vec2{std::cos(angle), std::sin(angle)} * rng.Range(0.06f, 0.13f);
            // A step that would leave the square ends the branch; the pieces already laid stay.
            if (!inside(next))
                break;
            ribbon(p, next, w);
            // A short twig now and then makes it read as a crack, not a star.
            if (step > 0 && rng.Next() < 0.35f) {
                const float twig = angle + (rng.Next() < 0.5f ? -1.0f : 1.0f) * rng.Range(0.5f, 1.1f);
                const Vec2 end = next + Vec2{std::cos(twig), std::sin(twig)} * rng.Range(0.04f, 0.08f);
                if (inside(end))
                    ribbon(next, end, w * 0.6f);
            }
            p = next;
            // Each piece is thinner than the one before: a sixth piece has about 44% of the
            // starting width.
            w *= 0.85f;
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    return mesh;
}

} // namespace sb
