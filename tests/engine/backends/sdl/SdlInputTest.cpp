/*
 * Feeds hand-made SDL events to SdlInput and checks the state that Input then reports. The helpers
 * Mouse, Finger and KeyEvent each build one event and return Handle's answer, which is true when
 * the event was used. Events become visible to the queries after Input::BeginFrame, so the tests
 * call it between sending an event and checking the result. SetWindow comes first, since positions
 * are scaled by the ratio of drawable size to window size.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sb {
namespace {

// A 270 x 480 window drawn at twice its size (a high-density display).
class SdlInputTest : public testing::Test {
protected:
    void SetUp() override { sdl.SetWindow(270, 480, 540, 960); }

    bool Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events keep their coordinates in different
        // members, so the type decides which one is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return sdl.Handle(e, input);
    }
    // SDL gives finger positions as fractions of the window from the top-left, not as pixels.
    bool Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return sdl.Handle(e, input);
    }
    bool KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return sdl.Handle(e, input);
    }

    SdlInput sdl;
    Input input;
};

TEST_F(SdlInputTest, TheLeftButtonIsThePointerInScreenPixelsFromTheBottomLeft) {
    EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, 100, 30));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // The window is drawn at twice its size and y is turned over: x is 100 x 2 = 200 and y is 960
    // - 30 x 2 = 900.
    EXPECT_EQ(input.MousePosition(), Vec2(200, 900));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);

    Mouse(SDL_MOUSEMOTION, 110, 40);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::MOVED);
    // Ten window units right and ten down become 20 pixels right and, with y pointing up, -20.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(20, -20));

    Mouse(SDL_MOUSEBUTTONUP, 110, 40);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(SdlInputTest, OtherButtonsAndTouchMadeClicksAreIgnored) {
    EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // SDL also sends a mouse event for a touch, marked with this id. Accepting it would count the
    // same finger twice.
    EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTest, TheFirstTouchIsThePrimaryPointerLaterOnesAreFingers) {
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    // Fingers are renumbered from 0, so SDL's own ids 77 and 78 do not show through.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // Half of 540 is 270, and a quarter down from the top is 960 - 240 = 720.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 720));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    // The primary lifts; a new touch takes the free primary slot.
    Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    ASSERT_EQ(input.TouchCount(), 2);
    // Id 0 is free again and goes to the new touch, although it stands second in the list behind
    // the finger that stayed down. Position in the list and finger id are therefore not the same
    // thing.
    EXPECT_EQ(input.GetTouch(1).fingerId, 0);
    // A finger nobody put down is not followed.
    EXPECT_FALSE(Finger(SDL_FINGERMOTION, 1234, 0, 0));
}

TEST_F(SdlInputTest, KeysMapToTheGamesKeysAndRepeatsAreNotPresses) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    for (const Case c :
         {Case{SDLK_ESCAPE, Key::ESCAPE}, Case{SDLK_AC_BACK, Key::ESCAPE}, Case{SDLK_SPACE, Key::SPACE},
          Case{SDLK_RETURN, Key::RETURN}, Case{SDLK_LEFT, Key::LEFT}, Case{SDLK_DOWN, Key::DOWN}}) {
        EXPECT_TRUE(KeyEvent(SDL_KEYDOWN, c.sdl));
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyDown(c.key));
        // A repeat leaves the key held but must not count as a second press.
        KeyEvent(SDL_KEYDOWN, c.sdl, true);
        input.BeginFrame();
        EXPECT_FALSE(input.GetKeyDown(c.key));
        EXPECT_TRUE(input.GetKey(c.key));
        KeyEvent(SDL_KEYUP, c.sdl);
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyUp(c.key));
        EXPECT_FALSE(input.GetKey(c.key));
    }
    // A key with no mapping is reported as not handled.
    EXPECT_FALSE(KeyEvent(SDL_KEYDOWN, SDLK_q));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverythingHeld) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    input.BeginFrame();
    SDL_Event e{};
    // The releases for things held may never arrive once focus is gone, so this one event has to
    // end the mouse button, the key and the finger together.
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(sdl.Handle(e, input));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetKey(Key::SPACE));
    // A touch that was let go may still be listed for this frame, but then only with the phase
    // ENDED.
    for (const Touch& t : input.Touches())
        EXPECT_EQ(t.phase, TouchPhase::ENDED);
}

} // namespace
} // namespace sb
