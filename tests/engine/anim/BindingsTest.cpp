/*
 * Checks how animation tracks reach a component's fields. FindField looks a name up in what the
 * component reflects and gives the field's address, type, channel count and whether it is
 * discrete; WriteChannels and ReadChannels then work on that address with plain floats. Gauge
 * supplies the fields, and both tests begin with FindField.
 */
#include "engine/anim/AnimationBindings.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace sb::testing {
namespace {

// A component with one field of every kind an animation can drive, and some it cannot.
class Gauge : public Component {
    SB_OBJECT(Gauge, Component)
public:
    float level = 0;
    double precise = 0;
    std::int32_t count = 0;
    std::int64_t big = 0;
    bool lit = false;
    Vec2 size{0, 0};
    Vec3 offset{0, 0, 0};
    Vec4 weights{0, 0, 0, 0};
    Color tint{0, 0, 0, 0};
    std::string label;
    // Reflected as state and not as a field, so FindField must refuse it although it is a float
    // like level.
    float shown = 0;

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("level", level);
        r.Field("precise", precise);
        r.Field("count", count);
        r.Field("big", big);
        r.Field("lit", lit);
        r.Field("size", size);
        r.Field("offset", offset);
        r.Field("weights", weights);
        r.Field("tint", tint);
        r.Field("label", label);
        r.State("shown", shown);
    }
};

using Bindings = SceneFixture;

// What each field kind binds as, what a write of channel values leaves in the field, and what is read
// back from it, to the bit.
TEST_F(Bindings, EveryAnimatableFieldKindWritesAndReadsItsChannelsExactly) {
    struct Case {
        const char* field;
        int channels;
        bool discrete;
        float written[4];
        float read[4];
    };
    // Integers round to the nearest, with halves going away from zero: 2.5 gives 3 and -2.5 gives
    // -3, while -7.4 gives -7. A bool is true from 0.5 up, so 0.49 reads back as 0. The other
    // kinds must give back what was written.
    const Case cases[] = {
        {"level", 1, false, {0.1f}, {0.1f}},
        {"precise", 1, false, {1e-7f}, {1e-7f}},
        {"count", 1, true, {2.5f}, {3}},
        {"count", 1, true, {-2.5f}, {-3}},
        {"big", 1, true, {-7.4f}, {-7}},
        {"lit", 1, true, {0.5f}, {1}},
        {"lit", 1, true, {0.49f}, {0}},
        {"size", 2, false, {1.5f, -2}, {1.5f, -2}},
        {"offset", 3, false, {0.25f, 1e30f, -0.0f}, {0.25f, 1e30f, -0.0f}},
        {"weights", 4, false, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"tint", 4, false, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}},
    };
    auto* gauge = scene->CreateObject("Gauge")->AddComponent<Gauge>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        void* field = nullptr;
        const FieldType* type = nullptr;
        int channels = 0;
        bool discrete = true;
        ASSERT_TRUE(AnimationBindings::FindField(*gauge, c.field, field, type, channels, discrete));
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(discrete, c.discrete);
        WriteChannels(field, *type, c.written);
        float read[4] = {9, 9, 9, 9};
        ReadChannels(field, *type, read);
        // Bits are compared because -0.0f == 0.0f holds for floats, so a lost sign in offset would
        // go unnoticed.
        for (int i = 0; i < c.channels; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read[i]), std::bit_cast<std::uint32_t>(c.read[i]))
                << "channel " << i << ": " << read[i];
        for (int i = c.channels; i < 4; ++i)
            EXPECT_EQ(read[i], 9.0f) << "channel " << i << " is left alone";
    }
    // The cases share one gauge, so count still holds its last write, -2.5 rounded: the writes
    // went into the component itself.
    EXPECT_EQ(gauge->count, -3);
    EXPECT_EQ(gauge->tint.a, 0.8f);
}

TEST_F(Bindings, TextsStateAndUnknownNamesAreNotAnimatable) {
    auto* gauge = scene->CreateObject("Gauge")->AddComponent<Gauge>();
    for (const char* name : {"label", "shown", "nothing", ""}) {
        SCOPED_TRACE(name);
        void* field = nullptr;
        const FieldType* type = nullptr;
        int channels = 0;
        bool discrete = false;
        EXPECT_FALSE(AnimationBindings::FindField(*gauge, name, field, type, channels, discrete));
    }
}

} // namespace
} // namespace sb::testing
