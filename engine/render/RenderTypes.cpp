#include "engine/render/RenderTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/render/Camera.h"
#include "engine/render/FragmentMesh.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace sb {

void RegisterRenderTypes() {
    Types::Register<Mesh>();
    Types::Register<FragmentMesh>();
    Types::Register<Texture>();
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
}

} // namespace sb
