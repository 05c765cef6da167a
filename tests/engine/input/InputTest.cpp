/*
 * Feeds pointer events to the shared Input object and checks what touch 0 and mouse button 0
 * report. Each case feeds events, begins a frame, feeds more events and begins the frame under
 * test, so the result depends on what BeginFrame makes of everything that came since the one
 * before.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

class InputTest : public ::testing::Test {
protected:
    // The object outlives each test, so it is reset on both sides to keep a held button from
    // leaking into another test.
    InputTest() { input.Reset(); }
    ~InputTest() override { input.Reset(); }
    Input& input = Input::Get();
};

TEST_F(InputTest, EventsBetweenTwoFramesLeaveTheTouchAndTheButtonAgreeing) {
    struct Step {
        enum { DOWN, MOVE, UP } kind;
        float x;
    };
    struct Case {
        const char* what;
        std::vector<Step> held;    // events before the first frame, finger 0 then held
        std::vector<Step> between; // events between the two frames
        bool button;
        int touches;
        TouchPhase phase;
        float x;
    };
    // A frame reports one phase per touch. A move after a new press still gives BEGAN, but at the
    // moved position 35; a press released in the same frame gives ENDED with the button up.
    const Case cases[] = {
        {"a release and a new press",
         {{Step::DOWN, 10}},
         {{Step::UP, 20}, {Step::DOWN, 30}},
         true,
         1,
         TouchPhase::BEGAN,
         30},
        {"a release, a press and a move",
         {{Step::DOWN, 10}},
         {{Step::UP, 20}, {Step::DOWN, 30}, {Step::MOVE, 35}},
         true,
         1,
         TouchPhase::BEGAN,
         35},
        {"a press and a release", {}, {{Step::DOWN, 5}, {Step::UP, 6}}, false, 1, TouchPhase::ENDED, 6},
        {"a release", {{Step::DOWN, 10}}, {{Step::UP, 20}}, false, 1, TouchPhase::ENDED, 20},
        {"a move", {{Step::DOWN, 10}}, {{Step::MOVE, 12}}, true, 1, TouchPhase::MOVED, 12},
        {"nothing", {{Step::DOWN, 10}}, {}, true, 1, TouchPhase::STATIONARY, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.Reset();
        auto feed = [&](const std::vector<Step>& steps) {
            for (const Step& s : steps) {
                const Vec2 p{s.x, 0};
                if (s.kind == Step::DOWN)
                    input.PointerDown(p);
                else if (s.kind == Step::MOVE)
                    input.PointerMove(p);
                else
                    input.PointerUp(p);
            }
        };
        feed(c.held);
        // Takes in the first press, so that a finger merely held reads as STATIONARY in the next
        // frame and not as BEGAN again.
        input.BeginFrame();
        feed(c.between);
        input.BeginFrame();
        EXPECT_EQ(input.GetMouseButton(0), c.button);
        ASSERT_EQ(input.TouchCount(), c.touches);
        EXPECT_EQ(input.GetTouch(0).phase, c.phase);
        EXPECT_EQ(input.GetTouch(0).position.x, c.x);
        // In these cases the new press follows a release within the same frame, so both edges must
        // be reported although the button ends up held.
        if (c.phase == TouchPhase::BEGAN) {
            EXPECT_TRUE(input.GetMouseButtonDown(0));
            EXPECT_TRUE(input.GetMouseButtonUp(0));
        }
    }
}

} // namespace
} // namespace sb
