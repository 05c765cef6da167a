/*
 * Turns the registered scene components into a RenderFrame and hands it to a backend. Components
 * enter and leave plain pointer lists through Add, Remove and OnComponentDestroyed. BuildFrame
 * runs BuildView once per camera, which culls, sorts and batches mesh renderers together with
 * particle and trail geometry, then adds the shadow pass. All views of a frame append to the same
 * instance and vertex arrays, and draws refer to them by absolute index, so those arrays are
 * cleared once per frame and not per view. The item lists and particle scratch arrays are members
 * reused by each build, so two builds must not overlap.
 */
#include "engine/render/RenderSystem.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace sb {

namespace {

// The largest size_t, so the bounds checks in Add and Remove turn it down before it is ever used
// as an index.
constexpr std::size_t NotRegistered = static_cast<std::size_t>(-1);
const Color DefaultAmbient{0.21f, 0.23f, 0.26f, 1};

// The share of the view's height a box spans: its bounding sphere's diameter over the view's height
// at its distance (or the view's height itself for an orthographic view).
float ScreenSize(const Bounds& world, const RenderView& view) {
    // Extents are half sizes, so their length is the radius of the sphere around the box. Both
    // branches multiply it by the projection's vertical scale: with a 60 degree vertical field of
    // view the scale is about 1.732, and a radius of 1 at distance 10 gives about 0.17 of the
    // view's height.
    const float radius = glm::length(world.extents);
    const float scale = view.projection[1][1];
    // An orthographic matrix has 1 in this corner and a perspective one has 0. With a half height
    // of 5 the scale is 0.2, so a radius of 1 spans 0.2 at any distance.
    if (view.projection[3][3] != 0.0f) // orthographic
        return radius * scale;
    // The floor keeps the division finite when the camera sits at the centre of the box.
    const float distance = std::max(glm::distance(world.center, view.cameraPosition), 1e-3f);
    return radius * scale / distance;
}
// How far behind the shadowed region casters may stand and still throw a shadow into it.
constexpr float ShadowCasterReach = 200.0f;
// Depth of the slabs see-through things are sorted in, back to front (world units from the eye).
constexpr float TransparentSlab = 2.0f;

// One list for the whole process, shared by every RenderSystem. It is never empty, and a name's
// position in it is its drawing order.
std::vector<std::string>& SortingLayers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}

// The six planes of a view, taken straight from its view-projection matrix. A point is inside when
// -w <= x, y, z <= w in clip space, and each of those inequalities is one plane whose normal
// points inwards.
struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& m) {
        // glm indexes by column first, so a row has to be gathered across the four columns.
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vec4& p : planes)
            p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    // Tests the box against one plane at a time and rejects it only when it lies wholly behind
    // one. A box near a corner of the view can pass although it is outside, which costs a draw but
    // never drops a visible object.
    bool Intersects(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            // How far the box extends along the plane's normal. With normal (1, 0, 0) and extents
            // (2, 1, 1) it is 2, so a centre 1.5 behind the plane still leaves 0.5 in front and
            // the box is kept.
            const float reach = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + reach < 0)
                return false;
        }
        return true;
    }
};

// Keeps registration order and ignores a second Add. The order matters to the callers: the first
// light and the first settings are the active ones, and cameras of equal depth draw in this order.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a scale
// of (2, 1, 1) gives normals a factor of (0.5, 1, 1). The result is not of unit length.
InstanceData MakeInstance(const Mat4& model) {
    return {model, glm::transpose(glm::inverse(glm::mat3(model)))};
}

} // namespace

// One candidate draw before batching. Mesh items fill mesh and model and leave first and count at
// 0; particle and trail items do the reverse. The model is only pointed at and is read later in
// the same build, when the instances are written. Shadow casters set nothing but mesh and model.
struct RenderSystem::Item {
    DrawKind kind = DrawKind::MESH;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const ShaderInfo* shader = nullptr;
    const Mat4* model = nullptr;
    int queue = 0;
    int layer = 0;
    int order = 0;
    float distance = 0;
    InstanceId id = 0;
    std::uint32_t first = 0, count = 0; // dynamic vertices
    bool receiveShadows = true;
};

// Systems are made for a scene; this one needs nothing of it beyond the calls it receives.
RenderSystem::RenderSystem(Scene&) {}

// Renderers can outlive the system, so those still listed are marked unregistered and do not keep
// a slot number of a list that is gone.
RenderSystem::~RenderSystem() {
    for (MeshRenderer* r : renderers_)
        r->registryIndex_ = NotRegistered;
}

// A null backend is allowed and turns Render into a no-op.
void RenderSystem::SetBackend(std::shared_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
}

void RenderSystem::SetTextureBackend(std::shared_ptr<RenderBackend> backend) {
    textureBackend_ = std::move(backend);
}

// Replaces the names for all systems. An empty list becomes a lone "Default", which keeps index 0
// valid for SortingLayerIndex.
void RenderSystem::SetSortingLayers(std::vector<std::string> names) {
    if (names.empty())
        names.push_back("Default");
    SortingLayers() = std::move(names);
}

// Unknown names fall back to layer 0, and the first of two equal names wins.
int RenderSystem::SortingLayerIndex(const std::string& name) {
    const auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

// --- registry

void RenderSystem::Add(MeshRenderer& r) {
    // The slot has to hold this very renderer, since an index alone could be left over from
    // another list. A repeated Add therefore changes nothing.
    if (r.registryIndex_ < renderers_.size() && renderers_[r.registryIndex_] == &r)
        return;
    r.registryIndex_ = renderers_.size();
    renderers_.push_back(&r);
}

// Removes in constant time by moving the last renderer into the freed slot, so the list does not
// keep its order; the sorts in BuildView decide the drawing order instead. A renderer that is not
// in the list is left alone.
void RenderSystem::Remove(MeshRenderer& r) {
    const std::size_t i = r.registryIndex_;
    if (i >= renderers_.size() || renderers_[i] != &r)
        return;
    renderers_[i] = renderers_.back();
    renderers_[i]->registryIndex_ = i;
    renderers_.pop_back();
    // This has to come last: when the removed renderer is itself the last one, the lines above
    // have just written its old slot back into it.
    r.registryIndex_ = NotRegistered;
}

void RenderSystem::Add(Camera& c) {
    AddOnce(cameras_, &c);
}
void RenderSystem::Remove(Camera& c) {
    std::erase(cameras_, &c);
}
void RenderSystem::Add(DirectionalLight& l) {
    AddOnce(lights_, &l);
}
void RenderSystem::Remove(DirectionalLight& l) {
    std::erase(lights_, &l);
}
void RenderSystem::Add(RenderSettings& s) {
    AddOnce(settings_, &s);
}
void RenderSystem::Remove(RenderSettings& s) {
    std::erase(settings_, &s);
}
void RenderSystem::Add(ParticleSystem& p) {
    AddOnce(particles_, &p);
}
void RenderSystem::Remove(ParticleSystem& p) {
    std::erase(particles_, &p);
}
void RenderSystem::Add(TrailRenderer& t) {
    AddOnce(trails_, &t);
}
void RenderSystem::Remove(TrailRenderer& t) {
    std::erase(trails_, &t);
}

// The casts need the component's full type, so this must be called before its derived destructor
// has run. Afterwards they would yield null and the dead pointer would stay in its list.
// Components that were never registered pass through harmlessly.
void RenderSystem::OnComponentDestroyed(Component& c) {
    if (auto* r = dynamic_cast<MeshRenderer*>(&c))
        Remove(*r);
    else if (auto* cam = dynamic_cast<Camera*>(&c))
        Remove(*cam);
    else if (auto* l = dynamic_cast<DirectionalLight*>(&c))
        Remove(*l);
    else if (auto* s = dynamic_cast<RenderSettings*>(&c))
        Remove(*s);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&c))
        Remove(*p);
    else if (auto* t = dynamic_cast<TrailRenderer*>(&c))
        Remove(*t);
}

// The earliest registered settings win; when they are removed, the next in line take over.
RenderSettings* RenderSystem::ActiveSettings() const {
    return settings_.empty() ? nullptr : settings_.front();
}

DirectionalLight* RenderSystem::ActiveLight() const {
    return lights_.empty() ? nullptr : lights_.front();
}

// Callers dereference the result unchecked, so a shader named "Lit" has to be registered.
const ShaderInfo* RenderSystem::ShaderFor(const Material& material) {
    if (const ShaderInfo* s = material.Shader())
        return s;
    // insert reports true only the first time an id is added, so a material is logged once and not
    // on every frame.
    if (reported_.insert(material.GetInstanceID()).second)
        Log::Error(fmt::format("Material {} uses the unknown shader '{}': drawn as Lit", material.Name(),
                               material.shader));
    return Shaders::Find("Lit");
}

// --- frame

void RenderSystem::Render() {
    // Without a backend nothing would read the frame: headless runs skip the whole build.
    if (!backend_)
        return;
    // frame_ is kept between calls so that its arrays hold on to their capacity.
    BuildFrame(frame_);
    backend_->Execute(frame_);
}

void RenderSystem::BuildFrame(RenderFrame& frame) {
    frame.instances.clear();
    frame.vertices.clear();
    frame.stats = {};
    // Sorts a copy, because cameras_ has to keep registration order for the stable sort to settle
    // equal depths the same way each frame. Lower depths are drawn first.
    std::vector<Camera*> cams = cameras_;
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Sized before the loop because BuildView holds a reference to its element. Views kept from
    // the last frame come back with old contents, so BuildView has to reset them.
    frame.views.resize(cams.size());
    for (std::size_t i = 0; i < cams.size(); ++i)
        BuildView(*cams[i], Screen::Width(), Screen::Height(), frame, frame.views[i]);
    frame.canvas.Clear();
    for (FrameContributor* c : contributors_)
        c->Contribute(frame);
    // Counted last, so that what the contributors added to the canvas is included.
    frame.stats = CountFrame(frame);
}

// Builds a frame of exactly one view at the given size. The contributors are not asked, so the
// canvas stays empty and the picture has no interface.
void RenderSystem::BuildCameraFrame(const Camera& camera, int width, int height, RenderFrame& frame) {
    frame.instances.clear();
    frame.vertices.clear();
    frame.canvas.Clear();
    frame.stats = {};
    frame.views.resize(1);
    BuildView(camera, width, height, frame, frame.views[0]);
    frame.stats = CountFrame(frame);
}

namespace {

// Averages each n x n block into one pixel, colours weighted by their alpha so a transparent
// background does not darken the edges.
std::vector<std::uint8_t> Downsample(const std::vector<std::uint8_t>& big, int width, int height, int n) {
    // Zero-filled, so a block whose alpha is 0 throughout stays fully transparent black without
    // dividing by zero below.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::size_t bigRow = static_cast<std::size_t>(width) * static_cast<std::size_t>(n);
    const float count = static_cast<float>(n * n);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx) {
                    const std::size_t at = (static_cast<std::size_t>(y * n + dy) * bigRow +
                                            static_cast<std::size_t>(x * n + dx)) *
                                           4;
                    // With n = 2, one opaque red pixel and three fully transparent black ones sum
                    // to r = 255 * 255 and a = 255. The result is red 255 with alpha 255 / 4,
                    // rounded to 64; a plain average would have darkened the red to 64 as well.
                    const float w = big[at + 3];
                    r += big[at] * w;
                    g += big[at + 1] * w;
                    b += big[at + 2] * w;
                    a += w;
                }
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   4];
            if (a > 0) {
                // A weighted mean of bytes cannot exceed 255, so the rounded value fits.
                p[0] = static_cast<std::uint8_t>(std::lround(r / a));
                p[1] = static_cast<std::uint8_t>(std::lround(g / a));
                p[2] = static_cast<std::uint8_t>(std::lround(b / a));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(a / count));
        }
    return out;
}

} // namespace

// Draws the camera at n times the size and averages it down. Every early exit comes before the
// target is touched, so a failure there leaves its old pixels in place.
bool RenderSystem::RenderToTexture(const Camera& camera, Texture& target, int width, int height,
                                   int supersample) {
    const std::shared_ptr<RenderBackend>& backend = TextureBackend();
    const int n = std::clamp(supersample, 1, 4);
    // Dividing the limit by n, and not multiplying the size, keeps a huge width or height from
    // overflowing before it is compared. Past this check the enlarged picture is within MaxSize
    // too.
    if (!backend || !backend->CanRenderToPixels() || width <= 0 || height <= 0 ||
        width > Texture::MaxSize / n || height > Texture::MaxSize / n)
        return false;
    // A local frame, so taking a picture does not disturb frame_.
    RenderFrame frame;
    BuildCameraFrame(camera, width * n, height * n, frame);
    std::vector<std::uint8_t> rgba;
    if (!backend->RenderToPixels(frame, width * n, height * n, rgba))
        return false;
    target.SetPixels(width, height, n == 1 ? std::move(rgba) : Downsample(rgba, width, height, n));
    // Success is read from the target's own size after the upload.
    return target.Width() == width && target.Height() == height;
}

// Fills one view from scratch, since it may hold last frame's data. The matrices and the light
// come first because culling, level of detail, sorting and BuildShadows all read them from the
// view.
void RenderSystem::BuildView(const Camera& camera, int width, int height, RenderFrame& frame,
                             RenderView& view) {
    view.shadowDraws.clear();
    view.draws.clear();
    // At least one pixel each way, so the aspect ratio below never divides by zero.
    view.width = std::max(width, 1);
    view.height = std::max(height, 1);
    view.view = camera.ViewMatrix();
    view.projection =
        camera.ProjectionMatrix(static_cast<float>(view.width) / static_cast<float>(view.height));
    view.viewProjection = view.projection * view.view;
    view.cameraPosition = camera.Owner().Position();

    const RenderSettings* settings = ActiveSettings();
    view.clear = camera.clearFlags;
    view.clearColor = camera.backgroundColor;
    view.sky = nullptr;
    if (view.clear == CameraClear::SKYBOX) {
        const Material* sky = settings ? settings->skyMaterial.Get() : nullptr;
        if (sky)
            view.sky = sky;
        else
            view.clear = CameraClear::SOLID_COLOR; // nothing to draw behind: the background colour
    }
    const Color flat = settings ? settings->ambientColor : DefaultAmbient;
    // An alpha above 0 marks the sky and ground colours as set; otherwise each falls back to the
    // flat ambient colour on its own.
    view.ambient = settings && settings->ambientSkyColor.a > 0 ? settings->ambientSkyColor : flat;
    view.ambientGround = settings && settings->ambientGroundColor.a > 0 ? settings->ambientGroundColor : flat;
    view.exposure = settings ? std::max(settings->exposure, 0.0f) : 1.0f;
    view.grade = settings ? settings->gradeColor : Color{1, 1, 1, 1};
    const DirectionalLight* light = ActiveLight();
    // Without a light, the direction and colour keep whatever the reused view held, so they mean
    // something only while hasLight is true. The shadow fields depend on view.shadows in the same
    // way.
    view.hasLight = light != nullptr;
    view.shadows = false;
    if (light) {
        view.lightDirection = glm::normalize(light->Direction());
        const float k = std::max(light->intensity, 0.0f);
        view.lightColor = {light->color.r * k, light->color.g * k, light->color.b * k, 1};
    }

    // Mesh renderers: cull, then sort opaque by material and mesh (batches) and transparent back to front.
    const Frustum frustum(view.viewProjection);
    opaque_.clear();
    transparent_.clear();
    const bool allLayers = camera.hiddenLayers.empty();
    for (const MeshRenderer* r : renderers_) {
        const Mesh* mesh = r->mesh.Get();
        const Material* material = r->sharedMaterial.Get();
        if (!mesh || !material || mesh->TriangleCount() == 0)
            continue;
        const SceneObject& owner = r->Owner();
        // Hidden layers are skipped before the frustum test and so do not count as culled.
        if (!allLayers && !camera.IsLayerVisible(owner.Layer()))
            continue;
        const Mat4& model = owner.LocalToWorld();
        const Bounds world = mesh->LocalBounds().Transformed(model);
        if (!frustum.Intersects(world)) {
            ++frame.stats.culledObjects;
            continue;
        }
        // The full mesh's box decides, both here and for culling, so swapping the mesh cannot
        // change the decision. With a threshold of 0.1, a radius of 1 seen at distance 20 through
        // a 60 degree view measures about 0.087 and takes the simpler mesh.
        if (r->lodMesh && r->lodScreenSize > 0 && r->lodMesh->TriangleCount() > 0 &&
            ScreenSize(world, view) < r->lodScreenSize)
            mesh = r->lodMesh.Get();
        const ShaderInfo* shader = ShaderFor(*material);
        if (shader->program == "sky") {
            if (reported_.insert(material->GetInstanceID()).second)
                Log::Error(
                    fmt::format("Material {} uses the sky shader on a mesh: not drawn", material->Name()));
            continue;
        }
        Item item;
        item.mesh = mesh;
        item.material = material;
        item.shader = shader;
        item.model = &model;
        item.queue = material->RenderQueueValue();
        item.id = r->GetInstanceID();
        item.receiveShadows = r->receiveShadows;
        // Sorting layer, order and distance are worked out only for blended materials; the opaque
        // sort ignores them.
        if (shader->blend == BlendMode::OPAQUE) {
            opaque_.push_back(item);
        } else {
            item.layer = SortingLayerIndex(r->sortingLayerName);
            item.order = r->sortingOrder;
            item.distance = glm::distance(world.center, view.cameraPosition);
            transparent_.push_back(item);
        }
    }
    // Particles and trails are not culled against the frustum. They join the transparent list
    // whatever their blend mode, with layer and order left at 0, so they sort with renderers of
    // the first sorting layer and order 0.
    for (const ParticleSystem* p : particles_)
        if ((allLayers || camera.IsLayerVisible(p->Owner().Layer())) && p->material && !p->particles_.empty())
            AddParticles(*p, camera, frame);
    for (const TrailRenderer* t : trails_)
        if ((allLayers || camera.IsLayerVisible(t->Owner().Layer())) && t->material)
            AddTrail(*t, camera, frame);

    // Groups equal state so that emit finds long runs; distance plays no part. Ids are compared
    // and not addresses, which keeps the order the same from run to run when the ids are.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.material != b.material)
            return a.material->GetInstanceID() < b.material->GetInstanceID();
        if (a.mesh != b.mesh)
            return a.mesh->GetInstanceID() < b.mesh->GetInstanceID();
        return a.receiveShadows > b.receiveShadows;
    });
    // Back to front by slabs of depth; within a slab, alike draws side by side so that they batch
    // (debris of many panes and the sparks of many hits were a draw each), and back to front among
    // them. What a slab mixes up is only the order of unlike, overlapping see-through things in it.
    const auto slab = [](const Item& i) {
        // Distances 5.0 and 5.9 both fall in slab 2, while 6.1 falls in slab 3 and is drawn before
        // them. Fixed slabs keep the comparison consistent; a test such as "less than 2 apart"
        // would not be transitive, which std::sort requires.
        return static_cast<int>(std::floor(i.distance / TransparentSlab));
    };
    std::sort(transparent_.begin(), transparent_.end(), [&](const Item& a, const Item& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (const int sa = slab(a), sb = slab(b); sa != sb)
            return sa > sb;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.material != b.material)
            return a.material->GetInstanceID() < b.material->GetInstanceID();
        // Particle and trail items have no mesh and count as id 0.
        if (a.mesh != b.mesh)
            return (a.mesh ? a.mesh->GetInstanceID() : 0) < (b.mesh ? b.mesh->GetInstanceID() : 0);
        if (a.receiveShadows != b.receiveShadows)
            return a.receiveShadows > b.receiveShadows;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        // std::sort does not keep equal items in order, so the id settles ties and stops them from
        // swapping between frames.
        return a.id < b.id;
    });

    // Consecutive items of one mesh and material become one instanced draw.
    auto emit = [&](const std::vector<Item>& items) {
        for (std::size_t i = 0; i < items.size();) {
            const Item& head = items[i];
            if (head.kind == DrawKind::DYNAMIC) {
                // Neighbours of one material are one draw: their world-space vertices, in order.
                std::size_t j = i + 1;
                std::uint32_t total = head.count;
                while (j < items.size() && items[j].kind == DrawKind::DYNAMIC &&
                       items[j].material == head.material && items[j].shader == head.shader) {
                    total += items[j].count;
                    ++j;
                }
                std::uint32_t first = head.first;
                // A single item can use its vertices where they lie. Several may be scattered, so
                // they are copied in draw order to the end: runs of 6 at 0 and at 12 in an array
                // of 18 become one draw with first 18 and count 12. The originals stay but this
                // view no longer refers to them.
                if (j - i > 1) {
                    first = static_cast<std::uint32_t>(frame.vertices.size());
                    frame.vertices.reserve(frame.vertices.size() + total);
                    for (std::size_t k = i; k < j; ++k)
                        for (std::uint32_t v = 0; v < items[k].count; ++v)
                            frame.vertices.push_back(frame.vertices[items[k].first + v]);
                }
                view.draws.push_back(
                    {DrawKind::DYNAMIC, nullptr, head.material, head.shader, first, total, false});
                i = j;
                continue;
            }
            const auto first = static_cast<std::uint32_t>(frame.instances.size());
            std::size_t j = i;
            // Starts at the head itself, which always matches, so each pass takes at least one
            // item and the outer loop moves on.
            while (j < items.size() && items[j].kind == DrawKind::MESH && items[j].mesh == head.mesh &&
                   items[j].material == head.material && items[j].receiveShadows == head.receiveShadows) {
                frame.instances.push_back(MakeInstance(*items[j].model));
                ++j;
            }
            view.draws.push_back({DrawKind::MESH, head.mesh, head.material, head.shader, first,
                                  static_cast<std::uint32_t>(j - i), head.receiveShadows});
            // Counted per view: a renderer seen by two cameras adds two.
            frame.stats.visibleObjects += static_cast<std::int64_t>(j - i);
            i = j;
        }
    };
    emit(opaque_);
    emit(transparent_);

    // Runs after the view's matrices and light direction are set, and appends its instances behind
    // those of the visible draws.
    if (light && light->shadows != LightShadows::NONE && light->intensity > 0 && light->shadowStrength > 0)
        BuildShadows(camera, *light, frame, view);
}

// Fits an orthographic light box around the shadowed part of the view, then collects and batches
// the meshes that can throw a shadow into it. If there are none, view.shadows stays false as
// BuildView left it.
void RenderSystem::BuildShadows(const Camera& camera, const DirectionalLight& light, RenderFrame& frame,
                                RenderView& view) {
    // A sphere around the part of the view that gets shadows keeps the light's box the same size
    // whichever way the camera turns; snapping it to whole shadow texels keeps edges from crawling.
    const float nearDepth = std::max(camera.nearClipPlane, 1e-3f);
    // Shadows end at the light's shadow distance or the far plane, whichever is nearer. The extra
    // 0.1 keeps the region from collapsing when that lies in front of the near plane.
    const float farDepth = std::max(std::min(camera.farClipPlane, light.shadowDistance), nearDepth + 0.1f);
    // The corners come from the view's own matrices: a picture need not have the screen's shape.
    const Mat4 toWorld = glm::inverse(view.viewProjection);
    Vec3 corners[8];
    int n = 0;
    for (float d : {nearDepth, farDepth}) {
        // Finds the clip-space depth of eye distance d by projecting a point straight ahead; views
        // are left-handed, so ahead is +z. The corners at that depth are then taken back to world
        // space, where the division by w undoes the perspective.
        const Vec4 clip = view.projection * Vec4(0, 0, d, 1);
        const float z = clip.z / clip.w;
        for (float y : {-1.0f, 1.0f})
            for (float x : {-1.0f, 1.0f}) {
                const Vec4 w = toWorld * Vec4(x, y, z, 1);
                corners[n++] = Vec3(w) / w.w;
            }
    }
    Vec3 centre{0, 0, 0};
    for (const Vec3& c : corners)
        centre += c / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners)
        radius = std::max(radius, glm::distance(c, centre));
    // Rounding up to whole units hides tiny floating-point changes in the radius as the camera
    // moves, which would otherwise change the texel size and defeat the snapping.
    radius = std::ceil(radius);

    const Vec3 dir = view.lightDirection;
    // For a light pointing almost straight up or down, the y axis would be nearly parallel to the
    // view direction and lookAt could not form a basis.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // Looks from the world origin and not from the region's centre, so the texel grid stays fixed
    // in the world while the camera moves.
    const Mat4 lightView = glm::lookAtLH(Vec3{0, 0, 0}, dir, up);
    Vec3 c = Vec3(lightView * Vec4(centre, 1));
    // A radius of 32 gives 64 / 2048 = 0.03125 units per texel, and a centre at x = 10.04 snaps
    // down to 321 texels, which is 10.03125.
    const float texel = 2.0f * radius / static_cast<float>(ShadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Light travels along +z here, so casters between the light and the region have smaller z and
    // only the near side is extended.
    const float zNear = c.z - radius - ShadowCasterReach, zFar = c.z + radius;
    const Mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, zNear, zFar);
    view.lightViewProjection = projection * lightView;

    casters_.clear();
    const bool allLayers = camera.hiddenLayers.empty();
    // Goes through all renderers again and not just the visible ones, since an object outside the
    // view can still throw its shadow into it.
    for (const MeshRenderer* r : renderers_) {
        const Mesh* mesh = r->mesh.Get();
        const Material* material = r->sharedMaterial.Get();
        if (!r->castShadows || !mesh || !material || mesh->TriangleCount() == 0)
            continue;
        const ShaderInfo* shader = material->Shader();
        if (!shader || !shader->castsShadows)
            continue;
        if (!allLayers && !camera.IsLayerVisible(r->Owner().Layer()))
            continue;
        const Mat4& model = r->Owner().LocalToWorld();
        // Size is measured from the camera and on the full mesh, as in BuildView, so the shadow
        // comes from the same level of detail as the drawn object.
        if (r->shadowMinScreenSize > 0 || (r->lodMesh && r->lodScreenSize > 0)) {
            const float size = ScreenSize(mesh->LocalBounds().Transformed(model), view);
            if (size < r->shadowMinScreenSize)
                continue;
            if (r->lodMesh && r->lodMesh->TriangleCount() > 0 && size < r->lodScreenSize)
                mesh = r->lodMesh.Get();
        }
        // Measured in light space, where the shadow box is aligned with the axes and six
        // comparisons are enough.
        const Bounds ls = mesh->LocalBounds().Transformed(lightView * model);
        const Vec3 lo = ls.Min(), hi = ls.Max();
        if (hi.x < c.x - radius || lo.x > c.x + radius || hi.y < c.y - radius || lo.y > c.y + radius ||
            hi.z < zNear || lo.z > zFar)
            continue;
        Item item;
        item.mesh = mesh;
        item.model = &model;
        casters_.push_back(item);
    }
    if (casters_.empty())
        return;
    // Shadow draws carry no material, so the mesh alone decides what can be batched.
    std::sort(casters_.begin(), casters_.end(),
              [](const Item& a, const Item& b) { return a.mesh->GetInstanceID() < b.mesh->GetInstanceID(); });
    for (std::size_t i = 0; i < casters_.size();) {
        const auto first = static_cast<std::uint32_t>(frame.instances.size());
        std::size_t j = i;
        while (j < casters_.size() && casters_[j].mesh == casters_[i].mesh) {
            frame.instances.push_back(MakeInstance(*casters_[j].model));
            ++j;
        }
        view.shadowDraws.push_back({DrawKind::MESH, casters_[i].mesh, nullptr, nullptr, first,
                                    static_cast<std::uint32_t>(j - i), false});
        i = j;
    }
    view.shadows = true;
    view.softShadows = light.shadows == LightShadows::SOFT;
    view.shadowStrength = math::Clamp01(light.shadowStrength);
}

// Writes one camera-facing quad per particle and adds the whole system as a single transparent
// item. The caller has already checked that there is a material and at least one particle.
void RenderSystem::AddParticles(const ParticleSystem& system, const Camera& camera, RenderFrame& frame) {
    const Material* material = system.material.Get();
    const ShaderInfo* shader = ShaderFor(*material);
    const Mat4 v = camera.ViewMatrix();
    // The rows of a view matrix's rotation are the camera's own axes in world space.
    const Vec3 right{v[0][0], v[1][0], v[2][0]};
    const Vec3 up{v[0][1], v[1][1], v[2][1]};
    const Vec3 eye = camera.Owner().Position();
    const auto& particles = system.particles_;

    // Sorting indices leaves the particles untouched; the world positions stay indexed by
    // particle, not by drawing order.
    order_.resize(particles.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::vector<Vec3>& world = scratchPositions_;
    world.resize(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i)
        world[i] = system.ToWorld(particles[i].position);
    // Alpha blending depends on order, so the farthest particle goes first. Other blend modes keep
    // the order the particles are stored in.
    if (shader->blend == BlendMode::ALPHA)
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return glm::distance(world[a], eye) > glm::distance(world[b], eye);
        });

    Item item;
    item.kind = DrawKind::DYNAMIC;
    item.material = material;
    item.shader = shader;
    item.queue = material->RenderQueueValue();
    item.distance = glm::distance(system.Owner().Position(), eye);
    item.id = system.GetInstanceID();
    item.first = static_cast<std::uint32_t>(frame.vertices.size());
    const float sizeScale = system.SizeScale();
    for (std::uint32_t i : order_) {
        const Particle& p = particles[i];
        const float age = math::Clamp01(p.Age01());
        // Half the edge length, since the corners reach out both ways from the centre. A start
        // size of 2 shrinking to a multiplier of 0 gives 2 * 0.5 * 0.5 = 0.5 at half its life, a
        // quad 1 unit wide at scale 1.
        const float size = p.startSize * math::Lerp(1.0f, system.endSizeMultiplier, age) * 0.5f * sizeScale;
        const Color tint = Color::Lerp({1, 1, 1, 1}, system.endColorMultiplier, age);
        const Vec4 color{p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b,
                         p.startColor.a * tint.a};
        const Vec3 c = world[i];
        const Vec3 r = right * size, u = up * size;
        const DynamicVertex a{c - r - u, {0, 0}, color}, b{c + r - u, {1, 0}, color},
            cc{c + r + u, {1, 1}, color}, d{c - r + u, {0, 1}, color};
        // Two triangles sharing the diagonal from a to cc, both clockwise as the camera sees them.
        // There is no index buffer, so each particle costs six vertices.
        frame.vertices.insert(frame.vertices.end(), {a, d, cc, a, cc, b});
    }
    item.count = static_cast<std::uint32_t>(frame.vertices.size()) - item.first;
    frame.stats.particles += static_cast<std::int64_t>(particles.size());
    transparent_.push_back(item);
}

// Builds a ribbon through the trail's sampled points that turns its flat side to the camera. The
// caller has checked the material.
void RenderSystem::AddTrail(const TrailRenderer& trail, const Camera& camera, RenderFrame& frame) {
    struct Node {
        Vec3 position;
        float age01;
    };
    const double now = trail.LastSampleTime();
    const float life = std::max(trail.time, 1e-4f);
    std::vector<Node> nodes;
    nodes.reserve(trail.Points().size() + 1);
    // Ages run from 0 at the last sample time to 1 at the end of the trail's life: with a life of
    // 2, a point 0.5 old gets 0.25.
    for (const auto& p : trail.Points())
        nodes.push_back({p.position, math::Clamp01(static_cast<float>(now - p.time) / life)});
    const Vec3 head = trail.Owner().Position();
    // Extends the ribbon to where the object is now, unless the newest point is already there; a
    // duplicate would make a segment without length.
    if (nodes.empty() || glm::distance(nodes.back().position, head) > 1e-4f)
        nodes.push_back({head, 0});
    // Returns before any vertex or item is added. From here on there are at least two nodes, so
    // the division by size - 1 below is sound.
    if (nodes.size() < 2)
        return;
    const Material* material = trail.material.Get();
    const Vec3 eye = camera.Owner().Position();
    Item item;
    item.kind = DrawKind::DYNAMIC;
    item.material = material;
    item.shader = ShaderFor(*material);
    item.queue = material->RenderQueueValue();
    item.distance = glm::distance(head, eye);
    item.id = trail.GetInstanceID();
    item.first = static_cast<std::uint32_t>(frame.vertices.size());
    std::vector<DynamicVertex> left(nodes.size()), right(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The direction at a node runs between its two neighbours, which smooths the bends. An end
        // node stands in for its own missing neighbour.
        const Vec3 ahead = nodes[std::min(i + 1, nodes.size() - 1)].position;
        const Vec3 behind = nodes[i == 0 ? 0 : i - 1].position;
        const Vec3 along = ahead - behind;
        // Perpendicular to both the path and the line of sight. It vanishes when the path points
        // straight at the eye or the neighbours coincide, and then a fixed axis avoids dividing by
        // zero.
        Vec3 side = glm::cross(along, eye - nodes[i].position);
        const float len = glm::length(side);
        side = len > 1e-6f ? side / len : Vec3{0, 1, 0};
        const float t = nodes[i].age01;
        const float half = 0.5f * math::Lerp(trail.startWidth, trail.endWidth, t);
        const Color c = Color::Lerp(trail.startColor, trail.endColor, t);
        // Texture position along the ribbon goes by node count and not by length: five nodes get
        // 0, 0.25, 0.5, 0.75 and 1.
        const float v = static_cast<float>(i) / static_cast<float>(nodes.size() - 1);
        left[i] = {nodes[i].position - side * half, {v, 0}, c.ToVec4()};
        right[i] = {nodes[i].position + side * half, {v, 1}, c.ToVec4()};
    }
    // Two triangles per segment, so four nodes make 18 vertices.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        frame.vertices.insert(frame.vertices.end(),
                              {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]});
    item.count = static_cast<std::uint32_t>(frame.vertices.size()) - item.first;
    transparent_.push_back(item);
}

} // namespace sb
