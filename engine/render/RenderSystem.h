#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace sb {

class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Texture;
class TrailRenderer;

// The scene's renderer: after LateUpdate it gathers the enabled cameras, lights, mesh renderers,
// particles and trails, culls and sorts them, batches equal mesh and material pairs into instanced
// draws, and hands the frame to its backend. Created on first use by any render component;
// builds no frame until a driver gives it a backend (a device, or the headless one that counts).
class RenderSystem final : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;

    void Render() override;
    void OnComponentDestroyed(Component& c) override;

    // Called at the end of every frame's build, in the order added.
    void AddContributor(FrameContributor& contributor) { contributors_.push_back(&contributor); }

    // With none (the start), Render builds nothing: no one would consume the frame.
    void SetBackend(std::shared_ptr<RenderBackend> backend);
    RenderBackend* Backend() const { return backend_.get(); }

    // Draws the pictures asked of RenderToTexture; without one set, the frame backend does. Lets a
    // headless run (frames counted, not drawn) still make pictures on an offscreen device.
    void SetTextureBackend(std::shared_ptr<RenderBackend> backend);
    const std::shared_ptr<RenderBackend>& TextureBackend() const {
        return textureBackend_ ? textureBackend_ : backend_;
    }
    bool CanRenderToTexture() const { return TextureBackend() && TextureBackend()->CanRenderToPixels(); }

    // Builds what the cameras see without drawing it, with or without a backend.
    void BuildFrame(RenderFrame& frame);
    // Builds one camera's view of this scene (the camera enabled or not) for a picture of
    // width x height, without the interface.
    void BuildCameraFrame(const Camera& camera, int width, int height, RenderFrame& frame);
    // Draws one camera's view of this scene into `target`, which becomes width x height RGBA (the
    // background is the camera's clear, its colour's alpha kept, so 0 gives a transparent picture).
    // `supersample` (1 to 4) draws that many times larger and averages down, for smooth edges.
    // False, `target` untouched, when no backend here can draw pixels or the size is out of range.
    bool RenderToTexture(const Camera& camera, Texture& target, int width, int height, int supersample = 1);
    // The last frame Render handed to the backend.
    const RenderFrame& LastFrame() const { return frame_; }
    const RenderStats& LastStats() const { return frame_.stats; }

    RenderSettings* ActiveSettings() const;
    DirectionalLight* ActiveLight() const;
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    std::size_t RendererCount() const { return renderers_.size(); }

    // Transparent objects sort by these layer names first (unknown names count as the first).
    static void SetSortingLayers(std::vector<std::string> names);
    static int SortingLayerIndex(const std::string& name);

    // --- registration by the components themselves
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(DirectionalLight& l);
    void Remove(DirectionalLight& l);
    void Add(RenderSettings& s);
    void Remove(RenderSettings& s);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(TrailRenderer& t);
    void Remove(TrailRenderer& t);

private:
    struct Item;
    void BuildView(const Camera& camera, int width, int height, RenderFrame& frame, RenderView& view);
    void BuildShadows(const Camera& camera, const DirectionalLight& light, RenderFrame& frame,
                      RenderView& view);
    void AddParticles(const ParticleSystem& system, const Camera& camera, RenderFrame& frame);
    void AddTrail(const TrailRenderer& trail, const Camera& camera, RenderFrame& frame);
    const ShaderInfo* ShaderFor(const Material& material);

    std::shared_ptr<RenderBackend> backend_;
    std::shared_ptr<RenderBackend> textureBackend_;
    RenderFrame frame_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<FrameContributor*> contributors_;
    std::unordered_set<InstanceId> reported_;
    std::vector<Item> opaque_, transparent_, casters_;
    std::vector<std::uint32_t> order_;
    std::vector<Vec3> scratchPositions_;
};

} // namespace sb
