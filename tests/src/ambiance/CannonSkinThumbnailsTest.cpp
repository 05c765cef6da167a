#include "src/ambiance/CannonSkinThumbnails.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "src/ambiance/AmbianceComponents.h"
#include "src/ambiance/SkinPictures.h"
#include "src/ambiance/SkinSwatches.h"
#include "src/meta/AppController.h"
#include "src/meta/MetaDef.h"
#include "tests/support/SceneFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace sb::testing {
namespace {

// A device as far as the game can tell: it keeps what each picture was asked to show and answers
// with a flat picture of a colour of its own.
class PictureDevice final : public RenderBackend {
public:
    struct Picture {
        std::vector<Color> colours; // of the materials drawn
        std::int64_t culled = 0;
        int width = 0, height = 0;
    };
    void Execute(const RenderFrame&) override {}
    const RenderStats& LastStats() const override { return stats_; }
    bool CanRenderToPixels() const override { return true; }
    bool RenderToPixels(const RenderFrame& frame, int width, int height,
                        std::vector<std::uint8_t>& rgba) override {
        Picture p;
        p.width = width;
        p.height = height;
        p.culled = frame.stats.culledObjects;
        for (const RenderView& v : frame.views)
            for (const DrawCommand& d : v.draws)
                for (std::uint32_t i = 0; i < d.count; ++i)
                    p.colours.push_back(d.material->color);
        pictures.push_back(p);
        rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 200);
        return true;
    }
    std::vector<Picture> pictures;

private:
    RenderStats stats_;
};

std::shared_ptr<Material> Paint(const Color& c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

bool Has(const std::vector<Color>& colours, const Color& c) {
    for (const Color& x : colours)
        if (x.r == c.r && x.g == c.g && x.b == c.b)
            return true;
    return false;
}

const Color Wood{0.5f, 0.3f, 0.1f, 1};

// Skins over a small cannon (a painted barrel on an unpainted base) and a ball template, listed by a
// meta definition the component reads through its app controller.
class CannonSkinThumbnailsTest : public SceneFixture {
protected:
    CannonSkinThumbnailsTest() {
        SceneObject* workshop = scene->CreateObject("Workshop");
        workshop->SetActive(false);
        SceneObject* cannon = scene->CreateObject("Cannon", workshop);
        Part(*scene->CreateObject("Base", cannon), PrimitiveType::CUBE, Wood);
        SceneObject* barrel = scene->CreateObject("Barrel", cannon);
        barrel->SetLocalPosition({0, 0.8f, 0.5f});
        Part(*barrel, PrimitiveType::CYLINDER, {1, 1, 1, 1});
        barrel->AddComponent<AmbianceCannon>();
        cannonTemplate = std::shared_ptr<SceneObject>(CloneDetached(*cannon));
        SceneObject* ball = scene->CreateObject("Ball", workshop);
        ball->SetLocalScale(Vec3(0.5f));
        Part(*ball, PrimitiveType::SPHERE, {1, 1, 1, 1});
        ball->AddComponent<AmbianceBallMat>();
        ballTemplate = std::shared_ptr<SceneObject>(CloneDetached(*ball));

        for (int i = 0; i < 3; ++i)
            meta->cannonSkins.push_back(
                Skin("canon_" + std::to_string(i), {0.1f * i, 0.2f, 0.9f, 1}, {0.9f, 0.1f * i, 0.3f, 1}));
        meta->cannonSkinsLess = {meta->cannonSkins[1], Skin("canon_less", {0, 1, 0, 1}, {1, 1, 0, 1})};

        SceneObject* appObj = scene->CreateObject("App");
        appObj->SetActive(false); // only its meta definition is read
        app = appObj->AddComponent<AppController>();
        app->metaDef = AssetRef<MetaDef>(meta, "defs/meta");
    }
    static void Part(SceneObject& o, PrimitiveType mesh, const Color& c) {
        auto* r = o.AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Primitive(mesh));
        r->SetSharedMaterial(Paint(c));
    }
    AssetRef<CannonSkinDef> Skin(const std::string& name, const Color& cannon, const Color& balls) {
        auto skin = std::make_shared<CannonSkinDef>();
        skin->SetName(name);
        skin->prefab = AssetRef<SceneObject>(cannonTemplate, "templates/cannon");
        skin->cannonColor = cannon;
        skin->ballsColor = balls;
        return AssetRef<CannonSkinDef>(skin, "defs/skins/" + name);
    }
    CannonSkinThumbnails* Thumbnails() {
        auto* t = scene->CreateObject("Thumbnails")->AddComponent<CannonSkinThumbnails>();
        t->app = Ref<AppController>(app);
        t->ballTemplate = AssetRef<SceneObject>(ballTemplate, "templates/ball");
        t->ballPositions = {{1, 0.25f, 0}, {-1, 0.25f, 0}};
        return t;
    }
    std::vector<AssetRef<CannonSkinDef>> AllSkins() const {
        return {meta->cannonSkins[0], meta->cannonSkins[1], meta->cannonSkins[2], meta->cannonSkinsLess[1]};
    }
    RenderSystem& Renderer() { return scene->System<RenderSystem>(); }
    SkinPictures& Pictures() { return SkinPictures::Of(*scene); }

    std::shared_ptr<SceneObject> cannonTemplate, ballTemplate;
    std::shared_ptr<MetaDef> meta = std::make_shared<MetaDef>();
    AppController* app = nullptr;
    std::shared_ptr<PictureDevice> device = std::make_shared<PictureDevice>();
};

// Headless, nothing is drawn and nothing pretends to be: the book has no picture for the skins. Once a
// device is there, one skin a frame gets its picture, from both skin lists, each skin once; the
// pictures go to the scene's book and the definitions stay as authored.
TEST_F(CannonSkinThumbnailsTest, SkinsGetTheirPicturesOneAFrameOnceADeviceCanDraw) {
    CannonSkinThumbnails* thumbnails = Thumbnails();
    Step(5);
    for (const AssetRef<CannonSkinDef>& skin : AllSkins())
        EXPECT_FALSE(Pictures().Find(skin)) << skin->Name();
    EXPECT_EQ(thumbnails->PendingCount(), 4u);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0u);

    Renderer().SetTextureBackend(device);
    for (std::size_t frame = 1; frame <= 4; ++frame) {
        Step();
        EXPECT_EQ(device->pictures.size(), frame);
        EXPECT_EQ(thumbnails->PendingCount(), 4 - frame);
    }
    Step(3);
    EXPECT_EQ(device->pictures.size(), 4u) << "each skin is drawn once";
    for (const AssetRef<CannonSkinDef>& skin : AllSkins()) {
        EXPECT_FALSE(skin->thumbnail) << skin->Name() << ": the definition is never written";
        const AssetRef<Texture> picture = Pictures().Find(skin);
        ASSERT_TRUE(picture) << skin->Name();
        EXPECT_EQ(Pictures().PictureOf(skin), picture) << "a screen shows the render, not a swatch";
        EXPECT_EQ(picture->Width(), 160);
        EXPECT_EQ(picture->Height(), 160);
        EXPECT_EQ(picture->Pixels().front(), 200) << "the device's picture, not a made-up one";
    }
    EXPECT_EQ(Pictures().RegisteredCount(), 4u);
    const std::vector<std::string> infos = log.Messages(LogLevel::INFO);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].rfind("4 cannon skin thumbnails drawn in ", 0), 0u) << infos[0];
}

// The launch's frame draws no thumbnail, even with a device from the start: no screen shows one
// before the title's first tap. The next frame starts on them.
TEST_F(CannonSkinThumbnailsTest, TheFirstFrameDrawsNoThumbnail) {
    Renderer().SetTextureBackend(device);
    CannonSkinThumbnails* thumbnails = Thumbnails();
    Step();
    EXPECT_TRUE(device->pictures.empty());
    EXPECT_EQ(thumbnails->PendingCount(), 4u);
    Step();
    EXPECT_EQ(device->pictures.size(), 1u);
    EXPECT_EQ(thumbnails->PendingCount(), 3u);
}

// Each picture shows its own skin: the painted parts in the skin's cannon colour, its balls in its
// ball colour, the other parts in their own material, the whole cannon in view; and the studio stays
// out of the game's scene.
TEST_F(CannonSkinThumbnailsTest, EachPictureShowsItsSkinsPaintsWholeAndApart) {
    Renderer().SetTextureBackend(device);
    Thumbnails()->skinsPerFrame = 4;
    const std::size_t renderersBefore = Renderer().RendererCount();
    Step(2); // the launch's frame draws none
    ASSERT_EQ(device->pictures.size(), 4u);
    const std::vector<AssetRef<CannonSkinDef>> skins = AllSkins();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const PictureDevice::Picture& p = device->pictures[i];
        EXPECT_EQ(p.colours.size(), 4u) << "base, barrel and two balls";
        EXPECT_TRUE(Has(p.colours, skins[i]->cannonColor)) << skins[i]->Name();
        EXPECT_TRUE(Has(p.colours, skins[i]->ballsColor)) << skins[i]->Name();
        EXPECT_TRUE(Has(p.colours, Wood)) << skins[i]->Name();
        EXPECT_EQ(p.culled, 0) << "the whole cannon is framed";
        EXPECT_EQ(p.width, p.height);
        EXPECT_GE(p.width, 160);
        for (std::size_t j = 0; j < skins.size(); ++j) {
            if (j != i) {
                EXPECT_FALSE(Has(p.colours, skins[j]->cannonColor)) << "one skin a picture";
            }
        }
    }
    EXPECT_EQ(Renderer().RendererCount(), renderersBefore);
    EXPECT_EQ(cannonTemplate->Children().size(), 2u) << "the template is read, never changed";
}

// An authored picture is kept; a skin with nothing to draw is said so and keeps none.
TEST_F(CannonSkinThumbnailsTest, AnAuthoredPictureIsKeptAndASkinWithoutACannonIsReported) {
    auto authored = Texture::Create(8, 8);
    meta->cannonSkins[0]->thumbnail = AssetRef<Texture>(authored, "textures/classic");
    meta->cannonSkins[2]->prefab = {};
    Renderer().SetTextureBackend(device);
    Thumbnails()->skinsPerFrame = 4;
    Step(2); // the launch's frame draws none
    EXPECT_EQ(meta->cannonSkins[0]->thumbnail.Get(), authored.get());
    EXPECT_EQ(Pictures().Find(meta->cannonSkins[0]).Get(), authored.get());
    EXPECT_FALSE(Pictures().Find(meta->cannonSkins[2]));
    EXPECT_TRUE(Pictures().PictureOf(meta->cannonSkins[2])) << "its swatch stands in";
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING,
                     "No thumbnail for the cannon skin canon_2: it has no cannon template with anything "
                     "to draw"));
    EXPECT_TRUE(Pictures().Find(meta->cannonSkins[1]));
    EXPECT_FALSE(meta->cannonSkins[1]->thumbnail);
    EXPECT_EQ(device->pictures.size(), 2u);
}

// The pictures belong to the scene's run: another scene over the same definitions starts with an
// empty book and draws its own, and the first scene's pictures stay its own.
TEST_F(CannonSkinThumbnailsTest, AnotherSceneOverTheSameSkinsSeesNoneOfThePictures) {
    Renderer().SetTextureBackend(device);
    Thumbnails()->skinsPerFrame = 4;
    Step(2); // the launch's frame draws none
    const AssetRef<CannonSkinDef> skin = meta->cannonSkins[0];
    const AssetRef<Texture> first = Pictures().Find(skin);
    ASSERT_TRUE(first);

    Scene next;
    EXPECT_FALSE(SkinPictures::Of(next).Find(skin));
    const AssetRef<Texture> swatch = SkinPictures::Of(next).PictureOf(skin);
    ASSERT_TRUE(swatch);
    EXPECT_NE(swatch, first);
    EXPECT_EQ(swatch->Width(), SkinSwatches::Size) << "the swatch, until that scene draws its own";
    EXPECT_EQ(Pictures().Find(skin), first);
    EXPECT_FALSE(skin->thumbnail);
}

} // namespace
} // namespace sb::testing
