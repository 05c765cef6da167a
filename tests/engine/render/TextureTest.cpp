/*
 * Tests the texture's pixel layout, its PNG round trip, and how it refuses bad sizes, paths and
 * data. Refusals show as a false or empty result or an unchanged texture.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sb {
namespace {

TEST(TextureTest, PixelsKeepTheBottomRowFirst) {
    auto t = Texture::Create(2, 2, {0, 0, 0, 1});
    t->SetPixel(0, 1, {1, 1, 1, 1}); // top-left
    // Four bytes a pixel: (row 1 * width 2 + column 0) * 4 = 8.
    EXPECT_EQ(t->Pixels()[8], 255);  // third pixel in memory: row 1, column 0
    EXPECT_EQ(t->GetPixel(0, 1), Color(1, 1, 1, 1));
}

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
    auto t = Texture::Checker(5, 3, 1, {1, 0, 0, 1}, {0, 0.5f, 1, 0.25f});
    // The process id keeps test processes running side by side from sharing a file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("sb-texture-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(WritePng(file, t->Width(), t->Height(), t->Pixels()));
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    std::string error;
    auto back = Texture::DecodePng(bytes.str(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    // Compares stored bytes, so rounding 0.5 and 0.25 to eight bits does not matter.
    EXPECT_EQ(back->Pixels(), t->Pixels());
}

TEST(TextureTest, WrongSizesAreRefused) {
    auto t = Texture::Create(2, 2);
    const std::uint64_t version = t->Version();
    // A 4 x 4 image needs 64 bytes; ten leave size and version untouched.
    t->SetPixels(4, 4, std::vector<std::uint8_t>(10));
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Version(), version);
    t->SetPixel(7, 7, {0, 0, 0, 1}); // outside: ignored
    EXPECT_EQ(t->GetPixel(7, 7), Color(0, 0, 0, 0));
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", 2, 2, t->Pixels()));
    // Nine pixels need 36 bytes, but only 16 are given.
    EXPECT_FALSE(WritePng("/tmp/never.png", 3, 3, t->Pixels()));
}

TEST(TextureTest, GarbageIsNotAnImage) {
    std::string error;
    // The first four bytes match a real PNG, so the decoder must look further.
    EXPECT_FALSE(Texture::DecodePng("\x89PNG but not really", error));
    EXPECT_NE(error.find("not a readable image"), std::string::npos);
}

} // namespace
} // namespace sb
