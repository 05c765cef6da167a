/*
 * Builds small WAV files byte by byte in memory and checks what DecodeWav makes of them: the
 * samples, channel count and rate, or the exact error text. Wav assembles a whole file from a few
 * header fields, and U16 and U32 write its numbers. The tests start from such a file and then
 * damage, cut or extend it. The last test goes the other way, from a clip through EncodeWav and
 * back, and then loads the same bytes through a content database.
 */
#include "engine/audio/WavFile.h"
#include "engine/audio/AudioTypes.h"
#include "tests/engine/audio/TempContent.h"

#include <gmock/gmock.h>

#include <cstring>

namespace sb::testing {
namespace {

// Appends the low byte first, the order RIFF uses, so 0x4000 becomes the bytes 00 40. Bits above
// the sixteenth are dropped.
void U16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void U32(std::string& s, unsigned v) {
    U16(s, v & 0xFFFF);
    U16(s, v >> 16);
}

// A WAV file put together by hand, so the decoder is checked against the format rather than
// against our own encoder.
std::string Wav(unsigned tag, unsigned channels, unsigned rate, unsigned bits, const std::string& data,
                const std::string& extraChunk = "") {
    std::string fmt;
    U16(fmt, tag);
    U16(fmt, channels);
    U32(fmt, rate);
    // Bytes per second, then bytes per frame below: 22050 Hz mono at 16 bits gives 44100 and 2.
    U32(fmt, rate * channels * bits / 8);
    U16(fmt, channels * bits / 8);
    U16(fmt, bits);
    std::string body = "WAVE";
    // The extra chunk sits ahead of the format chunk, so a decoder has to step over it before it
    // knows anything about the samples.
    body += extraChunk;
    body += "fmt ";
    U32(body, static_cast<unsigned>(fmt.size()));
    body += fmt;
    body += "data";
    U32(body, static_cast<unsigned>(data.size()));
    body += data;
    std::string out = "RIFF";
    // The RIFF size counts from "WAVE" onwards and leaves out the eight bytes of the tag and the
    // size itself.
    U32(out, static_cast<unsigned>(body.size()));
    return out + body;
}

TEST(WavFile, DecodesEverySampleFormatToFloats) {
    struct Case {
        const char* what;
        unsigned tag, channels, bits;
        std::string data;
        std::vector<float> expected;
    };
    std::string pcm16, pcm24, pcm32, f32, pcm8;
    U16(pcm16, 0x4000);                                                      // 0.5
    U16(pcm16, 0x8000);                                                      // -1
    // The explicit length keeps the zero bytes, which would otherwise end the string at once. Low
    // byte first, the three bytes read 0x400000, and divided by 0x800000 that is 0.5.
    pcm24 = std::string("\x00\x00\x40", 3) + std::string("\x00\x00\xC0", 3); // 0.5, -0.5
    U32(pcm32, 0x20000000u);                                                 // 0.25
    U32(pcm32, 0xE0000000u);                                                 // -0.25
    const float values[2] = {0.75f, -0.125f};
    // Copies the floats as they lie in memory, which matches the file's order on a little-endian
    // machine.
    f32.assign(reinterpret_cast<const char*>(values), sizeof values);
    // 8-bit WAV samples are unsigned around 128: (192 - 128) / 128 is 0.5 and (64 - 128) / 128 is
    // -0.5.
    pcm8 = std::string("\xC0\x40", 2); // 0.5, -0.5
    // The stereo case reuses the 16-bit bytes as one frame of two channels, so the expected list
    // is the same and shows that channels stay interleaved.
    const Case cases[] = {
        {"16-bit", 1, 1, 16, pcm16, {0.5f, -1.0f}},   {"24-bit", 1, 1, 24, pcm24, {0.5f, -0.5f}},
        {"32-bit", 1, 1, 32, pcm32, {0.25f, -0.25f}}, {"float", 3, 1, 32, f32, {0.75f, -0.125f}},
        {"8-bit", 1, 1, 8, pcm8, {0.5f, -0.5f}},      {"stereo", 1, 2, 16, pcm16, {0.5f, -1.0f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = DecodeWav(Wav(c.tag, c.channels, 22050, c.bits, c.data), "x", error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->Channels(), static_cast<int>(c.channels)) << c.what;
        EXPECT_EQ(clip->Frequency(), 22050) << c.what;
        // Exact comparison works because the chosen values are sums of powers of two, which floats
        // hold without rounding.
        EXPECT_EQ(clip->Data(), c.expected) << c.what;
    }
}

TEST(WavFile, SkipsUnknownChunksAndKeepsWhatATruncatedFileHas) {
    std::string data;
    for (int i = 0; i < 4; ++i)
        U16(data, 0x4000);
    std::string list = "LIST";
    // The size says 3 although four bytes follow, since RIFF pads odd chunks without counting the
    // pad. A decoder that forgot it would look for the next tag one byte early.
    U32(list, 3);
    list += std::string("abc\0", 4); // odd size, padded
    std::string error;
    auto clip = DecodeWav(Wav(1, 1, 8000, 16, data, list), "x", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Samples(), 4u);

    std::string file = Wav(1, 1, 8000, 16, data);
    // The header still promises 8 data bytes but 5 are left, which makes two whole samples and one
    // stray byte to drop.
    file.resize(file.size() - 3); // one and a half samples lost
    clip = DecodeWav(file, "x", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Samples(), 2u);
}

TEST(WavFile, RefusesWhatItCannotRead) {
    std::string two;
    U16(two, 0);
    U16(two, 0);
    std::string noData = Wav(1, 1, 8000, 16, two);
    // Replacing the tag with one of equal length keeps the sizes right, so the samples become just
    // another unknown chunk.
    noData.replace(noData.find("data"), 4, "junk");
    std::string shortFmt = "RIFF____WAVEfmt ";
    U32(shortFmt, 4);
    shortFmt += "abcd";
    struct Case {
        std::string bytes;
        const char* message;
    };
    // The expected text also fixes which complaint wins: the format 2 case has 4-bit samples too,
    // yet the format is what must be named. 16 bits is fine for PCM but not for float, so the
    // width is judged together with the tag.
    const Case cases[] = {
        {"", "not a RIFF/WAVE file"},
        {std::string("RIFF\x10\0\0\0AVI LIST", 16), "not a RIFF/WAVE file"},
        {Wav(2, 1, 8000, 4, two), "format 2 is not supported (only PCM and float)"},
        {Wav(1, 9, 8000, 16, two), "9 channels is not supported (1 to 8)"},
        {Wav(1, 1, 10, 16, two), "a sample rate of 10 Hz is not supported"},
        {Wav(1, 1, 8000, 12, two), "12-bit samples are not supported"},
        {Wav(3, 1, 8000, 16, two), "16-bit samples are not supported"},
        {noData, "the file has no data chunk"},
        {shortFmt, "the format chunk is too short"},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "the file has no format chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, "x", error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

TEST(WavFile, EncodedClipsReadBackAndLoadAsContent) {
    RegisterAudioTypes();
    // Six floats over two channels make three frames, and Samples() counts frames.
    auto clip = AudioClip::Create("tone", 2, 16000, {0.5f, -0.5f, 0.25f, 1.0f, -1.0f, 0.0f});
    const std::string bytes = EncodeWav(*clip);
    std::string error;
    auto back = DecodeWav(bytes, "tone", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->Samples(), 3u);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->Frequency(), 16000);
    // The tolerance is one step of a 16-bit sample, the room needed for rounding on the way
    // through integers.
    for (std::size_t i = 0; i < clip->Data().size(); ++i)
        EXPECT_NEAR(back->Data()[i], clip->Data()[i], 1.0f / 32767.0f);

    TempContent content;
    RegisterAudioLoaders(*content.db);
    content.Write("audio/tone.wav", bytes);
    auto loaded = content.db->Load<AudioClip>("audio/tone");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name(), "tone");
    EXPECT_EQ(loaded->Samples(), 3u);

    // Four bytes pass for the start of a RIFF tag but hold no header. The loader's message must
    // put the file's path, extension included, before the decoder's own text.
    content.Write("audio/broken.wav", "RIFF");
    EXPECT_FALSE(content.db->LoadAsset("audio/broken", typeid(AudioClip), &AudioClip::StaticType(), error));
    EXPECT_EQ(error, "audio/broken.wav: not a RIFF/WAVE file");
}

} // namespace
} // namespace sb::testing
