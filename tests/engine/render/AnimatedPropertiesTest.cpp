/*
 * Checks that a renderer's colour can be animated through the registry without changing other
 * renderers that share its material. The property is found by type and name, prepare is called
 * before the first set, and get reads the value back.
 */
#include "engine/anim/AnimationBindings.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// Rendering hands its animatable colour to the animation registry; animation knows no renderer.
TEST(RenderAnimatedProperties, ARendererColourAnimatesOnItsOwnMaterialCopy) {
    // The lookup below depends on this registration.
    RegisterRenderTypes();
    const AnimatedProperty* color = AnimationBindings::Find(MeshRenderer::StaticType(), "color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->channels, 4);
    ASSERT_NE(color->prepare, nullptr);

    Scene scene;
    auto shared = std::make_shared<Material>();
    shared->SetMainColor({1, 1, 1, 1});
    auto* animated = scene.CreateObject("Animated")->AddComponent<MeshRenderer>();
    auto* neighbour = scene.CreateObject("Neighbour")->AddComponent<MeshRenderer>();
    animated->SetSharedMaterial(shared);
    neighbour->SetSharedMaterial(shared);

    PropertyMemo memo;
    color->prepare(*animated);
    const float red[4] = {1, 0, 0, 0.5f};
    color->set(*animated, red, memo);
    float read[4] = {};
    color->get(*animated, read, memo);
    EXPECT_EQ(read[0], 1);
    EXPECT_EQ(read[1], 0);
    EXPECT_EQ(read[3], 0.5f);
    // The renderer now has a material of its own; without that, the neighbour would turn red as
    // well.
    EXPECT_NE(animated->SharedMaterial(), shared.get());
    EXPECT_EQ(shared->GetMainColor().g, 1) << "the material shared with the neighbour keeps its colour";
    EXPECT_EQ(neighbour->SharedMaterial(), shared.get());

    auto* bare = scene.CreateObject("Bare")->AddComponent<MeshRenderer>();
    // The array still holds red's green of 0, so reading 1 shows that get really wrote white.
    color->get(*bare, read, memo);
    EXPECT_EQ(read[1], 1) << "no material reads as white";
    color->set(*bare, red, memo); // and writing to none is harmless
}

} // namespace
} // namespace sb
