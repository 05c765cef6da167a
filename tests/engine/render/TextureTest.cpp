/*
 * Exercises a CPU-side texture: its pixel layout, its PNG encoding and decoding, its change
 * tracking and its deferred drawing. A version number ties the last two together: a backend
 * remembers the version it uploaded and later asks which region has changed since. Refused or
 * clipped-away edits must leave that number alone, or backends would upload for nothing. The
 * parameterized suite runs one body against several ways of looking at a texture, while the plain
 * tests each build their own.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace sb {
namespace {

TEST(TextureTest, PixelsKeepTheBottomRowFirst) {
    auto t = Texture::Create(2, 2, {0, 0, 0, 1});
    t->SetPixel(0, 1, {1, 1, 1, 1}); // top-left
    // Four bytes per pixel: row 1 times width 2 plus column 0 is pixel 2, which starts at byte 8.
    EXPECT_EQ(t->Pixels()[8], 255);  // third pixel in memory: row 1, column 0
    EXPECT_EQ(t->GetPixel(0, 1), Color(1, 1, 1, 1));
}

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
    // Unequal sides expose a swapped width and height, and the alpha of 0.25 exposes a lost alpha
    // channel.
    auto t = Texture::Checker(5, 3, 1, {1, 0, 0, 1}, {0, 0.5f, 1, 0.25f});
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("sb-texture-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(WritePng(file, t->Width(), t->Height(), t->Pixels()));
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The bytes are already in memory, so the file goes before the assertions that can leave the
    // test early.
    std::filesystem::remove(file);
    std::string error;
    auto back = Texture::DecodePng(bytes.str(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->Pixels(), t->Pixels());
}

TEST(TextureTest, WrongSizesAreRefused) {
    auto t = Texture::Create(2, 2);
    const std::uint64_t version = t->Version();
    // A 4 by 4 picture needs 64 bytes; with 10 the call must change neither the size nor the
    // version.
    t->SetPixels(4, 4, std::vector<std::uint8_t>(10));
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Version(), version);
    t->SetPixel(7, 7, {0, 0, 0, 1}); // outside: ignored
    EXPECT_EQ(t->GetPixel(7, 7), Color(0, 0, 0, 0));
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", 2, 2, t->Pixels()));
    // 3 by 3 needs 36 bytes and the texture holds 16.
    EXPECT_FALSE(WritePng("/tmp/never.png", 3, 3, t->Pixels()));
}

TEST(TextureTest, GarbageIsNotAnImage) {
    std::string error;
    EXPECT_FALSE(Texture::DecodePng("\x89PNG but not really", error));
    EXPECT_NE(error.find("not a readable image"), std::string::npos);
}

TEST(TextureTest, RegionChangesTellABackendWhatToSendAgain) {
    auto t = Texture::Create(64, 32);
    const std::uint64_t uploaded = t->Version();
    TextureRegion r;
    EXPECT_TRUE(t->ChangedSince(uploaded, r)) << "nothing changed";
    // Up to date is reported as true with an empty region; false is kept for changes that no
    // region can describe.
    EXPECT_EQ(r.w * r.h, 0);
    t->ApplyRegion({4, 2, 8, 6});
    t->ApplyRegion({30, 20, 10, 4});
    t->ApplyRegion({60, 30, 10, 10}); // clipped to the texture
    // The answer is one box around all three regions: x from 4 to 64 and y from 2 to 32.
    ASSERT_TRUE(t->ChangedSince(uploaded, r));
    EXPECT_EQ(r.x, 4);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.x + r.w, 64);
    EXPECT_EQ(r.y + r.h, 32);
    // Each applied region raises the version by one, so this is the state just before the clipped
    // region.
    const std::uint64_t later = t->Version() - 1;
    ASSERT_TRUE(t->ChangedSince(later, r)) << "one behind: the last region alone";
    EXPECT_EQ(r.x, 60);
    EXPECT_EQ(r.w, 4);
    const std::uint64_t before = t->Version();
    t->ApplyRegion({70, 40, 5, 5});
    EXPECT_EQ(t->Version(), before) << "a region outside changes nothing";

    t->Apply();
    EXPECT_FALSE(t->ChangedSince(uploaded, r)) << "a whole change sends everything";
    EXPECT_TRUE(t->ChangedSince(t->Version(), r));
    const std::uint64_t whole = t->Version();
    // The modulo keeps x inside the 64 columns, so each call counts as a change. A reader 100
    // versions behind gets false, one 10 behind still gets a region.
    for (int i = 0; i < 100; ++i)
        t->ApplyRegion({i % 64, 0, 1, 1});
    EXPECT_FALSE(t->ChangedSince(whole, r)) << "too far behind to remember";
    EXPECT_TRUE(t->ChangedSince(t->Version() - 10, r));
    t->SetPixels(2, 2, std::vector<std::uint8_t>(16, 0));
    EXPECT_FALSE(t->ChangedSince(t->Version() - 1, r)) << "new pixels are a whole change";
}

} // namespace
} // namespace sb

namespace sb {
namespace {

// A picture drawn on first use keeps its cost until something looks at it; whatever looks first,
// a backend checking the version or code reading a pixel, sees it drawn, and it is drawn once.
struct FirstUse {
    // Becomes the suffix of the generated test name, so it must be unique in the list and hold
    // only letters, digits or underscores.
    const char* name;
    std::function<void(Texture&)> look;
};

class DrawnOnFirstUse : public ::testing::TestWithParam<FirstUse> {};

TEST_P(DrawnOnFirstUse, DrawsOnceBeforeTheFirstLook) {
    int draws = 0;
    auto t = std::make_shared<Texture>();
    t->DrawOnFirstUse(4, 2, [&draws](Texture& self) {
        ++draws;
        // The drawing writes through the same public setter as other code, so that call must not
        // start the drawing again.
        self.SetPixels(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200));
    });
    EXPECT_EQ(t->Width(), 4) << "the size holds at once";
    EXPECT_EQ(t->Height(), 2);
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(t->Drawn());
    GetParam().look(*t);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(t->Drawn());
    EXPECT_EQ(t->Pixels()[0], 200);
    EXPECT_EQ(draws, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, DrawnOnFirstUse,
    ::testing::Values(FirstUse{"Version", [](Texture& t) { (void)t.Version(); }},
                      FirstUse{"Pixels", [](Texture& t) { EXPECT_EQ(t.Pixels()[5], 200); }},
                      FirstUse{"GetPixel",
                               [](Texture& t) { EXPECT_NEAR(t.GetPixel(3, 1).a, 200.0f / 255, 1e-6f); }},
                      FirstUse{"ChangedSince",
                               [](Texture& t) {
                                   TextureRegion r;
                                   (void)t.ChangedSince(0, r);
                               }},
                      FirstUse{"EditPixels", [](Texture& t) { EXPECT_EQ(t.EditPixels()[1], 200); }},
                      // A change made on top lands on the drawn picture, not under it.
                      FirstUse{"SetPixel",
                               [](Texture& t) {
                                   t.SetPixel(0, 0, {0, 0, 0, 0});
                                   // Byte 4 belongs to the next pixel and still shows the drawing,
                                   // while byte 0 shows the change.
                                   EXPECT_EQ(t.Pixels()[4], 200);
                                   EXPECT_EQ(t.Pixels()[0], 0);
                                   // Puts the first byte back to 200, which the shared test body
                                   // checks after the look.
                                   t.SetPixel(0, 0, {200 / 255.0f, 0, 0, 0});
                               }}),
    [](const ::testing::TestParamInfo<FirstUse>& info) { return std::string(info.param.name); });

TEST(TextureTest, PixelsSetBeforeTheFirstLookReplaceThePendingDrawing) {
    int draws = 0;
    auto t = std::make_shared<Texture>();
    t->DrawOnFirstUse(2, 2, [&draws](Texture&) { ++draws; });
    // Setting pixels drops the pending drawing along with its 2 by 2 size, so the read below must
    // not trigger it.
    t->SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t->GetPixel(0, 0), Color(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f));
    EXPECT_EQ(draws, 0);
}

} // namespace
} // namespace sb
