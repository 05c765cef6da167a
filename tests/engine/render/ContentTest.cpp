// Render assets and components as content names them.
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sb {
namespace {

namespace fs = std::filesystem;

// Writes small JSON and PNG files into a temporary content tree and checks what the content
// database builds from them, from single materials to templates with components. The fixture
// registers the render types, opens the database on an existing directory and then adds the
// loaders. A test writes its files with Write and loads them by path without extension; failure
// tests check the error text. The last test skips the fixture and loads the game's real content.
class RenderContentTest : public testing::Test {
protected:
    void SetUp() override {
        // Called again for each test that shares the process, so registration has to tolerate
        // repeats.
        RegisterRenderTypes();
        // The process id keeps parallel test runs apart. Tests in one process reuse the directory,
        // so leftovers are removed before it is filled.
        root = fs::temp_directory_path() / ("sb-render-content-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "materials");
        fs::create_directories(root / "textures");
        db = std::make_unique<ContentDatabase>(root);
        RegisterRenderLoaders(*db);
    }
    void TearDown() override {
        // The database is released first so that it does not outlive the directory it was opened
        // on.
        db.reset();
        fs::remove_all(root);
    }
    // Takes a path relative to the root, extension included, and makes missing folders such as
    // meshes or templates. The temporary stream closes at the end of its statement, so the text is
    // written out before a load follows.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }
    fs::path root;
    std::unique_ptr<ContentDatabase> db;
};

TEST_F(RenderContentTest, AMaterialFileNamesItsShaderAndProperties) {
    Write("materials/sky.json", R"({"type": "Material", "shader": "Sky", "renderQueue": 1001,
        "colors": [{"name": "_SkyColor1", "value": "#FF0000"}],
        "floats": [{"name": "_Exponent1", "value": 2.5}]})");
    auto sky = db->Load<Material>("materials/sky");
    ASSERT_TRUE(sky);
    // The JSON gives no name; it comes from the last part of the path.
    EXPECT_EQ(sky->Name(), "sky");
    EXPECT_EQ(sky->GetColor("_SkyColor1"), Color(1, 0, 0, 1));
    EXPECT_EQ(sky->GetFloat("_Exponent1"), 2.5f);
    EXPECT_EQ(sky->RenderQueueValue(), 1001);
}

TEST_F(RenderContentTest, AMaterialWithAnUnknownShaderFailsToLoad) {
    Write("materials/odd.json", R"({"type": "Material", "shader": "Glossy"})");
    std::string error;
    // LoadAsset is called directly because it hands back the error text.
    EXPECT_FALSE(db->LoadAsset("materials/odd", typeid(Material), &Material::StaticType(), error));
    EXPECT_EQ(error, "materials/odd.json: /: unknown shader 'Glossy'");
}

TEST_F(RenderContentTest, PngFilesAreTexturesAndMaterialsUseThem) {
    // An uneven size and two different opposite corners make a flipped or transposed image show
    // up, and the half alpha a lost alpha channel.
    auto t = Texture::Create(3, 2, {0, 0, 1, 1});
    t->SetPixel(0, 0, {1, 0, 0, 1});    // bottom-left
    t->SetPixel(2, 1, {0, 1, 0, 0.5f}); // top-right
    ASSERT_TRUE(WritePng((root / "textures/flag.png").string(), t->Width(), t->Height(), t->Pixels()));
    Write("materials/flag.json", R"({"type": "Material", "mainTexture": "textures/flag",
        "textures": [{"name": "_EmissionMap", "value": "textures/flag"}]})");
    auto m = db->Load<Material>("materials/flag");
    ASSERT_TRUE(m);
    auto loaded = m->GetMainTexture();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded, m->GetTexture("_EmissionMap")); // one texture, loaded once
    EXPECT_EQ(loaded->Name(), "flag");
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    // PNG stores the top row first while (0, 0) is the bottom-left pixel here, so writer and
    // reader must agree on the row order for the buffers to match.
    EXPECT_EQ(loaded->Pixels(), t->Pixels());
    EXPECT_EQ(loaded->GetPixel(0, 0), Color(1, 0, 0, 1));
}

TEST_F(RenderContentTest, AFileThatIsNotAnImageFailsWithItsName) {
    Write("textures/broken.png", "definitely not a png");
    std::string error;
    EXPECT_FALSE(db->LoadAsset("textures/broken", typeid(Texture), &Texture::StaticType(), error));
    EXPECT_NE(error.find("textures/broken.png: not a readable image"), std::string::npos) << error;
}

TEST_F(RenderContentTest, MeshPathsShareOneMesh) {
    Write("meshes/box.json", R"({"type": "Mesh", "primitive": "CUBE"})");
    Write("templates/two.json", R"({"name": "Two", "children": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "meshes/box", "sharedMaterial": "materials/m"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "meshes/box", "sharedMaterial": "materials/m"}]}]})");
    Write("materials/m.json", R"({"type": "Material"})");
    std::string error;
    auto two = db->LoadTemplate("templates/two", error);
    ASSERT_TRUE(two) << error;
    auto* a = two->Find("A")->GetComponent<MeshRenderer>();
    auto* b = two->Find("B")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a->mesh);
    // Both components name the same path, and equal pointers show it was resolved to one object.
    EXPECT_EQ(a->mesh.Get(), b->mesh.Get());
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_EQ(a->mesh->TriangleCount(), 12u);
    EXPECT_EQ(a->mesh.Path(), "meshes/box");
}

TEST_F(RenderContentTest, CameraAndLightFieldsLoadFromContent) {
    // Enums are written by name. hiddenLayers lists what the camera leaves out, so BG ends up not
    // visible.
    Write("templates/rig.json", R"({"name": "Rig", "children": [
        {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": "SOLID_COLOR",
                                        "backgroundColor": "#102030", "hiddenLayers": ["BG"]}]},
        {"name": "Sun", "components": [{"type": "DirectionalLight", "intensity": 1.5, "shadows": "HARD"}]}]})");
    std::string error;
    auto rig = db->LoadTemplate("templates/rig", error);
    ASSERT_TRUE(rig) << error;
    auto* cam = rig->Find("Cam")->GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_EQ(cam->clearFlags, CameraClear::SOLID_COLOR);
    EXPECT_FALSE(cam->IsLayerVisible("BG"));
    auto* sun = rig->Find("Sun")->GetComponent<DirectionalLight>();
    EXPECT_EQ(sun->intensity, 1.5f);
    EXPECT_EQ(sun->shadows, LightShadows::HARD);
}

// The game's own content: every mesh and material under content/ loads.
TEST(GameRenderContentTest, TheGamesMeshesAndMaterialsLoad) {
    RegisterRenderTypes();
    ContentDatabase game(SB_CONTENT_DIR);
    RegisterRenderLoaders(game);
    for (const std::string& path : game.List("meshes")) {
        std::string error;
        // The cast gives null for a failed load and for an asset of another type alike. ASSERT
        // stops there because the mesh is used next; the materials below use EXPECT, so one bad
        // file does not hide the others.
        auto mesh =
            std::dynamic_pointer_cast<Mesh>(game.LoadAsset(path, typeid(Mesh), &Mesh::StaticType(), error));
        ASSERT_TRUE(mesh) << error;
        EXPECT_GT(mesh->TriangleCount(), 0u) << path;
    }
    for (const std::string& path : game.List("materials")) {
        std::string error;
        EXPECT_TRUE(game.LoadAsset(path, typeid(Material), &Material::StaticType(), error)) << error;
    }
    std::string error;
    EXPECT_TRUE(game.LoadTemplate("templates/scenery/lane", error)) << error;
}

} // namespace
} // namespace sb
