#include "src/ambiance/CannonSkinThumbnails.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/ambiance/AmbianceComponents.h"
#include "src/ambiance/AmbianceController.h"
#include "src/ambiance/CannonSkinsSource.h"
#include "src/ambiance/SkinPictures.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace sb {

namespace {

// Pictures are drawn this many times larger and averaged down, so the cannon's edges are smooth.
constexpr int Supersample = 2;

// The skin's paints, made on first use from the ambiance controller's reference materials (or, without
// one, from the part's own material), as the controller paints its shared copies.
struct Paints {
    const CannonSkinDef& skin;
    std::shared_ptr<Material> cannon, balls;

    std::shared_ptr<Material> For(const SceneObject& part, const Material& own) {
        const AmbianceController* ambiance = AmbianceController::Instance();
        if (part.GetComponent<AmbianceCannon>()) {
            if (!cannon) {
                cannon = Material::Copy(ambiance && ambiance->cannonMatRef ? *ambiance->cannonMatRef : own);
                AmbianceController::PaintCannon(*cannon, skin);
            }
            return cannon;
        }
        // Extra balls keep their own look in play too.
        if (const auto* ball = part.GetComponent<AmbianceBallMat>(); ball && !ball->extra) {
            if (!balls) {
                balls = Material::Copy(ambiance && ambiance->ballMatRef ? *ambiance->ballMatRef : own);
                AmbianceController::PaintBall(*balls, skin.ballsColor, skin.ballsTexture.Shared());
            }
            return balls;
        }
        return nullptr;
    }
};

// Only the look is copied, object by object: transforms and mesh renderers. The behaviour of a
// cannon or a ball (controllers, animators, bodies, pooling) has no place in a picture and would wake
// up against the game's controllers.
SceneObject* CopyLook(const SceneObject& from, SceneObject* parent, Scene& studio, Paints& paints) {
    SceneObject* to = studio.CreateObject(from.Name(), parent);
    if (!to)
        return nullptr;
    to->SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    to->SetLocalScale(from.LocalScale());
    if (const auto* r = from.GetComponent<MeshRenderer>(); r && r->mesh && r->sharedMaterial) {
        auto* copy = to->AddComponent<MeshRenderer>();
        copy->mesh = r->mesh;
        copy->castShadows = false;
        copy->receiveShadows = false;
        if (std::shared_ptr<Material> paint = paints.For(from, *r->sharedMaterial))
            copy->SetSharedMaterial(std::move(paint));
        else
            copy->sharedMaterial = r->sharedMaterial;
    }
    for (const auto& child : from.Children())
        if (child->ActiveSelf())
            CopyLook(*child, to, studio, paints);
    return to;
}

} // namespace

void CannonSkinThumbnails::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("app", app);
    r.Field("ballTemplate", ballTemplate);
    r.Field("ballPositions", ballPositions);
    r.Field("size", size);
    r.Field("skinsPerFrame", skinsPerFrame);
    r.Field("background", background);
    r.Field("viewAngles", viewAngles);
    r.Field("fieldOfView", fieldOfView);
    r.Field("margin", margin);
    r.Field("keyLightAngles", keyLightAngles);
    r.Field("keyLightColor", keyLightColor);
    r.Field("keyLightIntensity", keyLightIntensity);
    r.Field("ambientColor", ambientColor);
    r.State("drawn", drawn_);
}

CannonSkinThumbnails::CannonSkinThumbnails() = default;
CannonSkinThumbnails::~CannonSkinThumbnails() = default;

std::vector<AssetRef<CannonSkinDef>> CannonSkinThumbnails::Skins() const {
    const auto* source = dynamic_cast<const CannonSkinsSource*>(app.Get());
    return source ? source->CannonSkinsToDraw() : std::vector<AssetRef<CannonSkinDef>>{};
}

void CannonSkinThumbnails::Start() {
    pending_.clear();
    next_ = 0;
    SkinPictures& pictures = SkinPictures::Of(*GetScene());
    for (const AssetRef<CannonSkinDef>& skin : Skins())
        if (!pictures.Find(skin)) // an authored picture is kept
            pending_.push_back(skin);
}

void CannonSkinThumbnails::Update() {
    // The launch's frame draws only what the title shows: no screen shows a thumbnail before a tap.
    if (!pastFirstFrame_) {
        pastFirstFrame_ = true;
        return;
    }
    if (next_ >= pending_.size() || !GetScene()->System<RenderSystem>().CanRenderToTexture())
        return;
    using Clock = std::chrono::steady_clock;
    SkinPictures& pictures = SkinPictures::Of(*GetScene());
    for (int i = 0; i < std::max(skinsPerFrame, 1) && next_ < pending_.size(); ++i) {
        const AssetRef<CannonSkinDef> skin = pending_[next_++];
        if (pictures.Find(skin))
            continue;
        const auto start = Clock::now();
        std::shared_ptr<Texture> picture = Render(*skin);
        spentSeconds_ += std::chrono::duration<double>(Clock::now() - start).count();
        if (!picture) {
            Log::Warning(fmt::format(
                "No thumbnail for the cannon skin {}: it has no cannon template with anything to draw",
                skin->Name()));
            continue;
        }
        // Named apart from the swatches, so a dump tells which picture a screen shows.
        pictures.Register(skin, AssetRef<Texture>(std::move(picture), "generated/renders/" + skin->Name()));
        ++drawn_;
    }
    if (next_ < pending_.size())
        return;
    if (drawn_ > 0)
        Log::Info(fmt::format("{} cannon skin thumbnails drawn in {:.1f} ms", drawn_, spentSeconds_ * 1000));
    // Every picture is in the book: the studio scene and its copies need not stay for the whole run.
    camera_ = nullptr;
    studio_.reset();
}

void CannonSkinThumbnails::OnDestroy() {
    camera_ = nullptr;
    studio_.reset();
}

Scene& CannonSkinThumbnails::Studio() {
    if (studio_)
        return *studio_;
    studio_ = std::make_unique<Scene>(nullptr, "Thumbnails");
    camera_ = studio_->CreateObject("Camera")->AddComponent<Camera>();
    camera_->clearFlags = CameraClear::SOLID_COLOR;
    studio_->CreateObject("KeyLight")->AddComponent<DirectionalLight>()->shadows = LightShadows::NONE;
    studio_->CreateObject("Lighting")->AddComponent<RenderSettings>();
    return *studio_;
}

std::shared_ptr<Texture> CannonSkinThumbnails::Render(const CannonSkinDef& skin) {
    Scene* scene = GetScene();
    if (!scene || !skin.prefab || size <= 0)
        return nullptr;
    RenderSystem& screen = scene->System<RenderSystem>();
    if (!screen.CanRenderToTexture())
        return nullptr;
    Scene& studio = Studio();

    // The studio follows the fields each time, so a tweak shows on the next picture.
    camera_->backgroundColor = background;
    camera_->fieldOfView = std::clamp(fieldOfView, 5.0f, 120.0f);
    auto* light = studio.FindComponent<DirectionalLight>();
    light->Owner().SetEulerAngles(keyLightAngles);
    light->color = keyLightColor;
    light->intensity = keyLightIntensity;
    studio.FindComponent<RenderSettings>()->ambientColor = ambientColor;

    Paints paints{skin, nullptr, nullptr};
    SceneObject* look = studio.CreateObject("Look");
    SceneObject* cannon = CopyLook(*skin.prefab, look, studio, paints);
    // A few of the skin's balls lie by the cannon: they are part of its look.
    if (cannon && ballTemplate)
        for (const Vec3& at : ballPositions)
            if (SceneObject* ball = CopyLook(*ballTemplate, cannon, studio, paints))
                ball->SetLocalPosition(at);

    std::vector<MeshRenderer*> parts;
    look->GetComponentsInChildren(parts);
    if (parts.empty()) {
        studio.DestroyImmediate(look);
        return nullptr;
    }
    Vec3 lo = parts.front()->WorldBounds().Min(), hi = parts.front()->WorldBounds().Max();
    for (const MeshRenderer* part : parts) {
        const Bounds b = part->WorldBounds();
        lo = glm::min(lo, b.Min());
        hi = glm::max(hi, b.Max());
    }

    // The whole cannon fits the view whichever way it is turned: its bounding sphere touches the
    // picture's edges, with the margin around.
    const Vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
    SceneObject& eye = camera_->Owner();
    eye.SetEulerAngles(viewAngles);
    const Vec3 forward = eye.Rotation() * Vec3(0, 0, 1);
    const float halfFov = camera_->fieldOfView * 0.5f * math::Deg2Rad;
    const float distance = radius * std::max(margin, 0.1f) / std::sin(halfFov);
    eye.SetPosition(centre - forward * distance);
    camera_->nearClipPlane = std::max(distance - radius * 2, 0.01f);
    camera_->farClipPlane = distance + radius * 2;

    RenderSystem& renderer = studio.System<RenderSystem>();
    // Borrowed for this picture only: the studio must not keep the device alive past its owner.
    renderer.SetTextureBackend(screen.TextureBackend());
    auto picture = std::make_shared<Texture>();
    picture->SetName(skin.Name() + "_thumbnail");
    picture->wrapMode = TextureWrap::CLAMP;
    picture->filterMode = TextureFilter::BILINEAR;
    const bool drawn = renderer.RenderToTexture(*camera_, *picture, size, size, Supersample);
    renderer.SetTextureBackend(nullptr);
    studio.DestroyImmediate(look);
    return drawn ? picture : nullptr;
}

void CannonSkinThumbnails::WriteThumbnails() {
    const std::filesystem::path folder = Application::DataFolder() / "thumbnails";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error(fmt::format("Cannot make the folder {}: {}", folder.string(), error.message()));
        return;
    }
    Scene* scene = GetScene();
    if (!scene)
        return;
    SkinPictures& pictures = SkinPictures::Of(*scene);
    int written = 0, skins = 0;
    for (const AssetRef<CannonSkinDef>& skin : Skins()) {
        ++skins;
        const AssetRef<Texture> picture = pictures.Find(skin);
        const Texture* t = picture.Get();
        // Skin names are content file stems; anything that could leave the folder is skipped.
        const std::string name = skin->Name();
        if (!t || t->Width() <= 0 || name.empty() || name.find_first_of("/\\") != std::string::npos ||
            name == "." || name == "..")
            continue;
        const std::filesystem::path file = folder / (name + ".png");
        if (WritePng(file.string(), t->Width(), t->Height(), t->Pixels()))
            ++written;
        else
            Log::Error(fmt::format("Cannot write {}", file.string()));
    }
    Log::Info(fmt::format("{} of {} cannon skin thumbnails written to {}", written, skins, folder.string()));
}

} // namespace sb
