/*
 * Builds one merged mesh from a decor shape's part when the component wakes, and gives it to the
 * mesh renderer on the same object.
 */
#include "src/ambiance/AmbianceDecorField.h"

#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace sb {

void AmbianceDecorField::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("shape", shape);
    r.Field("part", part);
    r.Field("seed", seed);
    r.Field("count", count);
    // The area is written as separate flat fields, so a new DecorArea member needs its own line
    // here.
    r.Field("nearZ", area.nearZ);
    r.Field("farZ", area.farZ);
    r.Field("minSlope", area.minSlope);
    r.Field("maxSlope", area.maxSlope);
    r.Field("apexZ", area.apexZ);
    r.Field("y", area.y);
    r.Field("riseY", area.riseY);
    r.Field("minScale", area.minScale);
    r.Field("maxScale", area.maxScale);
    r.Field("maxYaw", area.maxYaw);
}

void AmbianceDecorField::Awake() {
    Build();
}

bool AmbianceDecorField::Build() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Error("AmbianceDecorField " + Owner().Name() + " has no mesh renderer", this);
        return false;
    }
    // A count of zero or less gives a single default placement; the seed is reinterpreted as
    // unsigned, so -1 becomes 4294967295.
    std::vector<DecorPlacement> places = count > 0
                                             ? ScatterDecor(area, count, static_cast<std::uint32_t>(seed))
                                             : std::vector<DecorPlacement>(1);
    std::shared_ptr<Mesh> mesh = BuildDecorMesh(shape, part, places);
    if (!mesh) {
        Log::Error("Decor shape " + shape + " has no part " + part, this);
        // On failure the renderer keeps the mesh it had.
        return false;
    }
    renderer->SetMesh(std::move(mesh));
    return true;
}

} // namespace sb
