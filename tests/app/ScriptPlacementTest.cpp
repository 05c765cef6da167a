// Dumps say where an object is on the screenshot, and pointer commands take those numbers as they are.
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "src/core/CoreController.h"
#include "tests/app/AppFixture.h"

#include <fmt/format.h>

namespace sb::testing {
namespace {

class ScriptPlacement : public GameTest {};

// Gives the first dump of the type, as a pointer into the caller's vector, which must outlive it.
// When there is none it records a failure and returns null, so callers still have to stop on null
// themselves.
const Json* DumpOf(const std::vector<Json>& dumps, const std::string& type) {
    for (const Json& d : dumps)
        if (d["type"] == type)
            return &d;
    ADD_FAILURE() << "no dump of " << type;
    return nullptr;
}

// One script line; the doubled braces are fmt's escape for single ones. Press(12.5, 40.5) gives
// {"do": "pointer_down", "x": 12.5, "y": 40.5}. The pointer stays down until a pointer_up or the
// fixture's input reset.
std::string Press(float x, float y) {
    return fmt::format("{{\"do\": \"pointer_down\", \"x\": {}, \"y\": {}}}\n", x, y);
}

TEST_F(ScriptPlacement, APressAtADumpedScreenPointLandsOnTheWorldTarget) {
    Load();
    const auto dumps = Play(R"({"at": 0.5, "do": "dump", "type": "HitTarget"})"
                            "\n");
    const Json* target = DumpOf(dumps, "HitTarget");
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->contains("worldPosition"));
    ASSERT_TRUE(target->contains("screenPoint"));
    // Finding the object by its dumped path checks that the path is usable, and gives a live
    // position to hold the dumped one against.
    SceneObject* object = game->GetScene().Find((*target)["path"].get<std::string>());
    ASSERT_TRUE(object);
    const Vec3 world = object->Position();
    EXPECT_NEAR((*target)["worldPosition"][0].get<float>(), world.x, 1e-4);
    EXPECT_NEAR((*target)["worldPosition"][1].get<float>(), world.y, 1e-4);
    EXPECT_NEAR((*target)["worldPosition"][2].get<float>(), world.z, 1e-4);

    // The dumped numbers go into the press untouched, since any conversion here would hide a
    // mismatch between dumps and pointer commands.
    const float x = (*target)["screenPoint"][0].get<float>();
    const float y = (*target)["screenPoint"][1].get<float>();
    EXPECT_GE(x, 0);
    EXPECT_LE(x, Screen::Width());
    EXPECT_GE(y, 0);
    EXPECT_LE(y, Screen::Height());
    Play(Press(x, y));
    // Through the camera, the pressed pixel looks at the target.
    Camera* camera = Camera::Main(game->GetScene());
    ASSERT_TRUE(camera);
    // The ray starts from the position Input holds after the press, not from x and y, so the
    // script's own mapping to input coordinates is under test as well.
    const Ray ray = camera->ScreenPointToRay(Input::Get().MousePosition());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(game->GetScene(), ray.origin, ray.direction, hit));
    ASSERT_TRUE(hit.object);
    // The collider that was hit may sit on a child of the target, so a descendant counts too.
    EXPECT_TRUE(hit.object.Get() == object || hit.object->IsChildOf(*object)) << hit.object->Path();
}

TEST_F(ScriptPlacement, APressAndReleaseInsideADumpedScreenRectTapsThatButton) {
    Load();
    const auto dumps = Play(R"({"at": 0.5, "do": "dump", "path": "UI/Menus/MainMenu/PlayArea"})"
                            "\n");
    ASSERT_EQ(dumps.size(), 1u);
    const Json& area = dumps[0];
    ASSERT_TRUE(area.contains("screenRect"));
    // The rectangle is left, top, right, bottom, with y growing downwards, as the check that top
    // is less than bottom requires.
    const float left = area["screenRect"][0].get<float>(), top = area["screenRect"][1].get<float>();
    const float right = area["screenRect"][2].get<float>(), bottom = area["screenRect"][3].get<float>();
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    // Its point is the rectangle's centre, where a tap lands.
    EXPECT_FLOAT_EQ(area["screenPoint"][0].get<float>(), (left + right) / 2);
    EXPECT_FLOAT_EQ(area["screenPoint"][1].get<float>(), (top + bottom) / 2);

    // Near the top of the rectangle, not its centre: a flipped y would land near its bottom.
    const float x = (left + right) / 2, y = top + (bottom - top) * 0.2f;
    // With top at 100 and bottom at 600 this presses at y = 200, while the centre would be 350.
    Play(Press(x, y));
    CanvasSystem* canvas = game->GetScene().FindSystem<CanvasSystem>();
    ASSERT_TRUE(canvas);
    // Looked up while the pointer is still down, so a miss shows here and not only as a tap that
    // did nothing.
    const auto hits = canvas->RaycastObjects(Input::Get().MousePosition());
    ASSERT_FALSE(hits.empty());
    SceneObject* object = game->GetScene().Find("UI/Menus/MainMenu/PlayArea");
    EXPECT_TRUE(hits.front() == object || hits.front()->IsChildOf(*object)) << hits.front()->Path();
    // Released at the point of the press to complete the tap; the half second gives the game time
    // to leave the warm-up.
    Play(fmt::format("{{\"do\": \"pointer_up\", \"x\": {}, \"y\": {}}}\n", x, y), 0.5);
    auto* core = game->GetScene().FindComponent<CoreController>();
    ASSERT_TRUE(core);
    EXPECT_NE(core->CurrentState(), GameState::WARMUP);
}

} // namespace
} // namespace sb::testing
