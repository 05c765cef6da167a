/*
 * Checks how a material answers for its values: a value set on it wins, then the default of its
 * shader, then a neutral result such as a null texture. Further tests cover copies, which own
 * their values but share textures, and a material shared by several renderers. The parameterised
 * tests pair a shader name with the expected property answer or render queue.
 */
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// Fills plain fields as well as named textures, a colour and a number, so a copy that misses one
// kind of value is noticed. Each call builds a new material, so tests do not affect each other.
std::shared_ptr<Material> Reference() {
    auto m = std::make_shared<Material>();
    m->SetName("targets");
    m->shader = "Lit";
    m->color = {1, 0, 0, 1};
    m->SetTexture("_MainTex", Texture::Create(2, 2));
    m->SetTexture("_EmissionMap", Texture::Create(2, 2, {0, 1, 0, 1}));
    m->SetColor("_EmissionColor", {0.5f, 0.5f, 0.5f, 1});
    // Set as a float here and read back with GetInt later: 8 comes out as 8.
    m->SetFloat("_StencilComp", 8);
    return m;
}

TEST(MaterialTest, CopyCarriesEveryValueButIsItsOwnMaterial) {
    auto ref = Reference();
    auto copy = Material::Copy(*ref);
    EXPECT_NE(copy, ref);
    EXPECT_NE(copy->GetInstanceID(), ref->GetInstanceID());
    EXPECT_EQ(copy->Name(), "targets");
    EXPECT_EQ(copy->shader, "Lit");
    EXPECT_EQ(copy->GetMainColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(copy->GetTexture("_EmissionMap"), ref->GetTexture("_EmissionMap")); // textures are shared
    EXPECT_EQ(copy->GetColor("_EmissionColor"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(copy->GetInt("_StencilComp"), 8);

    // Changes to the copy must leave the source as it was. The null pointer empties only the
    // copy's texture slot.
    copy->SetMainColor({0, 0, 1, 1});
    copy->SetColor("_EmissionColor", {0, 0, 0, 1});
    copy->SetTexture("_EmissionMap", std::shared_ptr<Texture>());
    EXPECT_EQ(ref->GetMainColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(ref->GetColor("_EmissionColor"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NE(ref->GetTexture("_EmissionMap"), nullptr);
}

// Themes recolour one shared copy; every renderer pointing at it sees the change at once.
TEST(MaterialTest, RecolouringASharedCopyRecoloursEveryRendererUsingIt) {
    Scene scene;
    auto ref = Reference();
    auto shared = Material::Copy(*ref);
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        auto* r = scene.CreateObject("box" + std::to_string(i))->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Primitive(PrimitiveType::CUBE));
        r->SetSharedMaterial(shared);
        renderers.push_back(r);
    }
    // The colour changes after all three renderers have been given the material, so one that took
    // its own copy on assignment would still be red.
    shared->SetMainColor({0, 1, 0, 1});
    for (MeshRenderer* r : renderers) {
        ASSERT_EQ(r->SharedMaterial(), shared.get());
        EXPECT_EQ(r->SharedMaterial()->GetMainColor(), Color(0, 1, 0, 1));
    }
    EXPECT_EQ(ref->GetMainColor(), Color(1, 0, 0, 1));
}

struct PropertyCase {
    const char* shader;
    const char* property;
    bool has;
};

class HasPropertyTest : public testing::TestWithParam<PropertyCase> {};

TEST_P(HasPropertyTest, AnswersFromTheShader) {
    Material m;
    m.shader = GetParam().shader;
    EXPECT_EQ(m.HasProperty(GetParam().property), GetParam().has);
}

INSTANTIATE_TEST_SUITE_P(Shaders, HasPropertyTest,
                         testing::Values(PropertyCase{"Sky", "_SkyColor1", true},
                                         PropertyCase{"Sky", "_SkyColor3", true},
                                         PropertyCase{"Sky", "_TintColor", false},
                                         PropertyCase{"Particles/Additive", "_TintColor", true},
                                         PropertyCase{"Particles/Alpha", "_TintColor", true},
                                         PropertyCase{"Lit", "_TintColor", false},
                                         PropertyCase{"Lit", "_EmissionMap", true},
                                         PropertyCase{"Unlit", "_EmissionMap", false}));

TEST(MaterialTest, ValuesSetOnAMaterialCountAsItsProperties) {
    Material m;
    m.shader = "Unlit";
    // Unlit does not declare this property; the later true therefore comes from the value that was
    // set.
    EXPECT_FALSE(m.HasProperty("_StencilComp"));
    m.SetInt("_StencilComp", 6);
    EXPECT_TRUE(m.HasProperty("_StencilComp"));
    EXPECT_EQ(m.GetInt("_StencilComp"), 6);
}

TEST(MaterialTest, UnsetPropertiesReadTheShaderDefaults) {
    Material sky;
    sky.shader = "Sky";
    EXPECT_EQ(sky.GetFloat("_Exponent1"), 1.0f);
    // The expected colour is read from the shader's own table, so changing that default does not
    // break the test.
    EXPECT_EQ(sky.GetColor("_SkyColor2"), Shaders::Find("Sky")->Find("_SkyColor2")->color);
    sky.SetColor("_SkyColor2", {1, 0, 1, 1});
    EXPECT_EQ(sky.GetColor("_SkyColor2"), Color(1, 0, 1, 1));
    // Unknown to both the material and its shader.
    EXPECT_EQ(sky.GetColor("_Nothing"), Color(0, 0, 0, 0));
    EXPECT_EQ(sky.GetTexture("_Nothing"), nullptr);
}

TEST(MaterialTest, MainColourAndTextureAreAlsoNamedProperties) {
    Material m;
    m.SetColor("_Color", {0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(m.GetMainColor(), Color(0.25f, 0.5f, 0.75f, 1));
    auto t = Texture::Create(1, 1);
    m.SetMainTexture(t);
    EXPECT_EQ(m.GetTexture("_MainTex"), t);
    // The named setters reach the dedicated fields. Nothing lands in the lists, so a main colour
    // or texture cannot exist twice with different values.
    EXPECT_TRUE(m.colors.empty());
    EXPECT_TRUE(m.textures.empty());
}

// An authored queue of -1 means the shader decides, so Lit gives 2000; a set value such as 3001
// replaces the shader's.
struct QueueCase {
    const char* shader;
    int authored;
    int expected;
};

class RenderQueueTest : public testing::TestWithParam<QueueCase> {};

TEST_P(RenderQueueTest, FollowsTheShaderUnlessSet) {
    Material m;
    m.shader = GetParam().shader;
    m.renderQueue = GetParam().authored;
    EXPECT_EQ(m.RenderQueueValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Queues, RenderQueueTest,
                         testing::Values(QueueCase{"Lit", -1, 2000}, QueueCase{"Lit/Transparent", -1, 3000},
                                         QueueCase{"Sky", -1, 1000},
                                         QueueCase{"Particles/Additive", -1, 3000},
                                         QueueCase{"Lit", 3001, 3001}));

} // namespace
} // namespace sb
