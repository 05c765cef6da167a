/*
 * Makes the render types known to the type registry, exposes a few particle and trail methods
 * under string names, and binds the "color" value that animations drive on a mesh renderer. That
 * binding is three callbacks over the renderer's shared material: one reads its main colour, one
 * writes it, and one swaps in a copy. The write reaches whatever material the renderer holds at
 * that moment, so the copy has to come first for other renderers to keep their colour.
 */
#include "engine/render/RenderTypes.h"

#include "engine/anim/AnimationBindings.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/render/Camera.h"
#include "engine/render/FragmentMesh.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace sb {

void RegisterRenderTypes() {
    Types::Register<Mesh>();
    Types::Register<FragmentMesh>();
    Types::Register<Texture>();
    Types::Register<ShapeTexture>();
    Types::Register<Material>();
    Types::Register<MeshRenderer>();
    Types::Register<Camera>();
    Types::Register<DirectionalLight>();
    Types::Register<RenderSettings>();
    Types::Register<ParticleSystem>();
    Types::Register<TrailRenderer>();
    Methods::Register<ParticleSystem>("Play", &ParticleSystem::Play);
    Methods::Register<ParticleSystem>("Clear", &ParticleSystem::Clear);
    Methods::Register<ParticleSystem>("Emit", &ParticleSystem::Emit);
    Methods::Register<TrailRenderer>("Clear", &TrailRenderer::Clear);
    RegisterRenderAnimatedProperties();
}

void RegisterRenderAnimatedProperties() {
    AnimationBindings::Register(MeshRenderer::StaticType(), "color",
                                {4, false,
                                 [](Object& o, float* out, PropertyMemo&) {
                                     const Material* m = static_cast<MeshRenderer&>(o).SharedMaterial();
                                     // A renderer without a material reads as opaque white, so the
                                     // four floats are filled in either case.
                                     const Color c = m ? m->GetMainColor() : Color{1, 1, 1, 1};
                                     out[0] = c.r;
                                     out[1] = c.g;
                                     out[2] = c.b;
                                     out[3] = c.a;
                                 },
                                 [](Object& o, const float* v, PropertyMemo&) {
                                     // With no material the value is dropped.
                                     if (Material* m = static_cast<MeshRenderer&>(o).SharedMaterial())
                                         m->SetMainColor({v[0], v[1], v[2], v[3]});
                                 },
                                 [](Object& o) {
                                     // Animating a colour must not recolour every object sharing the
                                     // material.
                                     auto& renderer = static_cast<MeshRenderer&>(o);
                                     // The copy takes the shared material's place in this
                                     // renderer, so later reads and writes through SharedMaterial
                                     // reach the copy, while other renderers still hold the old
                                     // one.
                                     if (const Material* shared = renderer.SharedMaterial())
                                         renderer.SetSharedMaterial(Material::Copy(*shared));
                                 }});
}

} // namespace sb
