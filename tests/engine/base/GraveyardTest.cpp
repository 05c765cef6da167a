/*
 * Checks when buried objects are destroyed: at once while no hold is open, otherwise when the
 * outermost hold ends. Each Tomb sets a caller's bool from its destructor, so a test reads the
 * moment of destruction from a local variable.
 */
#include "engine/base/Graveyard.h"

#include <gtest/gtest.h>

#include <functional>

namespace sb {
namespace {

// Tells when it goes, and may bury another object from its destructor.
class Tomb : public Object {
public:
    // The bool is kept by reference, so it must outlive the Tomb.
    explicit Tomb(bool& freed, std::function<void()> onFree = {})
        : freed_(freed), onFree_(std::move(onFree)) {}
    ~Tomb() override {
        freed_ = true;
        if (onFree_)
            onFree_();
    }

private:
    bool& freed_;
    std::function<void()> onFree_;
};

TEST(Graveyard, FreesWhenTheOutermostHoldEndsAndAtOnceWhenNothingHolds) {
    bool early = false;
    Graveyard::Bury(std::make_unique<Tomb>(early));
    EXPECT_TRUE(early) << "nothing held it";

    bool freed = false;
    {
        Graveyard::Hold outer;
        {
            Graveyard::Hold inner;
            Graveyard::Bury(std::make_unique<Tomb>(freed));
        }
        EXPECT_FALSE(freed) << "the outer hold may still reach it";
        EXPECT_EQ(Graveyard::Count(), 1u);
    }
    EXPECT_TRUE(freed);
    EXPECT_EQ(Graveyard::Count(), 0u);
    EXPECT_FALSE(Graveyard::Held());
}

TEST(Graveyard, WhatADestructorBuriesGoesInTheSameRelease) {
    bool first = false, second = false;
    {
        Graveyard::Hold hold;
        // The second Tomb is buried only while the first is being destroyed, so the release must
        // also free what is added while it is running.
        Graveyard::Bury(
            std::make_unique<Tomb>(first, [&] { Graveyard::Bury(std::make_unique<Tomb>(second)); }));
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(Graveyard::Count(), 0u);
}

} // namespace
} // namespace sb
