/*
 * Builds one cell of a jittered grid over a unit cube as a closed mesh of flat-shaded triangles.
 * Build checks the cut, computes the cell's eight corners, then splits each of the six faces into
 * two triangles. Corner offsets come from a hash of the seed and the grid indices alone, so pieces
 * built separately with the same cells, jitter and seed agree on the corners they share.
 */
#include "engine/render/FragmentMesh.h"

#include <array>
#include <cmath>

namespace sb {

namespace {

// A repeatable fraction in [-1, 1] for a corner and an axis.
float Noise(std::int32_t seed, int i, int j, int k, int axis) {
    std::uint32_t h = static_cast<std::uint32_t>(seed) * 0x9E3779B1u;
    for (int v : {i, j, k, axis}) {
        h ^= static_cast<std::uint32_t>(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    // The low 24 bits fit a float exactly; 0 maps to -1 and 0xFFFFFF to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

bool WholeAtLeastOne(float v) {
    // NaN fails the first comparison and is rejected.
    return v >= 1 && std::floor(v) == v && v <= 64;
}

} // namespace

void FragmentMesh::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("cells", cells);
    r.Field("cell", cell);
    r.Field("jitter", jitter);
    r.Field("seed", seed);
}

bool FragmentMesh::OnLoaded(std::string& error) {
    return Build(error);
}

Vec3 FragmentMesh::CellCenter(const Vec3& cells, const Vec3& cell) {
    // With 2 cells along an axis, cell 0 is centred at 0.5 / 2 - 0.5 = -0.25 and cell 1 at 0.25.
    return (cell + Vec3(0.5f)) / cells - Vec3(0.5f);
}

bool FragmentMesh::Build(std::string& error) {
    // Must come before the division by cells below.
    if (!WholeAtLeastOne(cells.x) || !WholeAtLeastOne(cells.y) || !WholeAtLeastOne(cells.z)) {
        error = "cells must be whole numbers from 1 to 64";
        return false;
    }
    for (int a = 0; a < 3; ++a)
        if (cell[a] < 0 || cell[a] >= cells[a] || std::floor(cell[a]) != cell[a]) {
            error = "cell must name one of the cells";
            return false;
        }
    const Vec3 size = Vec3(1.0f) / cells;
    // Staying under half a cell keeps neighbouring corners in order: if both move 0.45 towards
    // each other, a tenth of a cell is left between them.
    const float j = jitter < 0 ? 0.0f : (jitter > 0.45f ? 0.45f : jitter);
    // A grid corner, moved inside the cube; corners on the cube's faces stay on them.
    auto corner = [&](int i, int jj, int k) {
        const int idx[3] = {i, jj, k};
        Vec3 p;
        for (int a = 0; a < 3; ++a) {
            p[a] = static_cast<float>(idx[a]) * size[a] - 0.5f;
            // Decided per axis: a corner on the x = -0.5 face keeps its x but may still slide in y
            // and z.
            const bool onFace = idx[a] == 0 || idx[a] == static_cast<int>(cells[a]);
            if (!onFace)
                p[a] += Noise(seed, i, jj, k, a) * j * size[a];
        }
        return p;
    };
    const int ci = static_cast<int>(cell.x), cj = static_cast<int>(cell.y), ck = static_cast<int>(cell.z);
    std::array<Vec3, 8> c;
    // The bits of n choose the corner: n = 5 is binary 101, so one step in x, none in y and one in
    // z.
    for (int n = 0; n < 8; ++n)
        c[static_cast<std::size_t>(n)] = corner(ci + (n & 1), cj + ((n >> 1) & 1), ck + ((n >> 2) & 1));
    const Vec3 centre = CellCenter(cells, cell);
    Vec3 mid(0);
    for (const Vec3& p : c)
        mid += p;
    // The mean of the moved corners, used only to tell outward from inward; centre is the unmoved
    // middle and serves as the mesh's origin.
    mid /= 8.0f;

    // The six faces as corner quads (bit 0: x, bit 1: y, bit 2: z).
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    auto triangle = [&](const Vec3& a, Vec3 b, Vec3 d) {
        Vec3 n = glm::cross(b - a, d - a);
        const float len = glm::length(n);
        // Skips slivers with no usable normal, whose length would be a near-zero divisor.
        if (len < 1e-9f)
            return;
        n /= len;
        // A normal pointing towards mid is inward. Swapping two corners reverses the winding to
        // match the flipped normal, so the face table need not list corners in a consistent turn.
        if (glm::dot(n, (a + b + d) / 3.0f - mid) < 0) {
            std::swap(b, d);
            n = -n;
        }
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // Planar UVs from the dominant axis, so a texture runs across the pieces as over the cube.
        const Vec3 an = glm::abs(n);
        auto uv = [&](const Vec3& p) {
            if (an.x >= an.y && an.x >= an.z)
                return Vec2(p.z + 0.5f, p.y + 0.5f);
            if (an.y >= an.z)
                return Vec2(p.x + 0.5f, p.z + 0.5f);
            return Vec2(p.x + 0.5f, p.y + 0.5f);
        };
        // Positions are relative to the cell's centre, but UVs use the cube-space point so the
        // texture continues from piece to piece.
        for (const Vec3& p : {a, b, d})
            vertices.push_back({p - centre, n, uv(p)});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    };
    for (const auto& f : faces) {
        const Vec3& p0 = c[static_cast<std::size_t>(f[0])];
        const Vec3& p1 = c[static_cast<std::size_t>(f[1])];
        const Vec3& p2 = c[static_cast<std::size_t>(f[2])];
        const Vec3& p3 = c[static_cast<std::size_t>(f[3])];
        // Moved corners may not lie in one plane, so the diagonal matters. Opposite faces in the
        // table split along matching diagonals (0-6 and 1-7 in x), so touching pieces meet without
        // gaps.
        triangle(p0, p1, p2);
        triangle(p0, p2, p3);
    }
    // Reached only after every check has passed, so a failed Build leaves the existing geometry as
    // it was.
    SetGeometry(std::move(vertices), std::move(indices));
    return true;
}

} // namespace sb
