/*
 * Converts between WAV bytes and AudioClip, and registers a content loader for clips stored as
 * .wav. DecodeWav walks the chunks, lets ReadFormat vet the format, and only then turns the data
 * bytes into floats through DecodeSample. ReadFormat's checks are what make the later division and
 * sample indexing valid, so loosening them affects DecodeWav too. EncodeWav writes one fixed
 * 16-bit layout whatever the clip was read from.
 */
#include "engine/audio/WavFile.h"

#include "engine/assets/ContentDatabase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace sb {

namespace {

// Builds the value byte by byte, lowest first, so neither host byte order nor alignment matters:
// 44 AC 00 00 in hex is 44100. The casts keep a high top byte from being shifted into the sign of
// an int.
std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

enum class Encoding { NONE, PCM, FLOAT };

// Filled by ReadFormat; the values may be relied on only after it returned true.
struct Format {
    Encoding encoding = Encoding::NONE;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Reads tag, channels and rate from offsets 0, 2 and 4, block size and bits from 12 and 14. The
// byte rate at 8 is skipped because it follows from the others. On failure, f may be partly
// filled.
bool ReadFormat(const unsigned char* p, std::size_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "the format chunk is too short";
        return false;
    }
    std::uint16_t tag = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.sampleRate = ReadU32(p + 4);
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (tag == 0xFFFE) { // extensible: the real tag opens the sub-format GUID
        if (size < 40) {
            error = "the extensible format chunk is too short";
            return false;
        }
        tag = ReadU16(p + 24);
    }
    if (tag == 1)
        f.encoding = Encoding::PCM;
    else if (tag == 3)
        f.encoding = Encoding::FLOAT;
    else {
        error = fmt::format("format {} is not supported (only PCM and float)", tag);
        return false;
    }
    if (f.channels < 1 || f.channels > 8) {
        error = fmt::format("{} channels is not supported (1 to 8)", f.channels);
        return false;
    }
    if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        error = fmt::format("a sample rate of {} Hz is not supported", f.sampleRate);
        return false;
    }
    const bool bitsOk = f.encoding == Encoding::PCM
                            ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                            : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) {
        error = fmt::format("{}-bit samples are not supported", f.bits);
        return false;
    }
    // 16-bit stereo must have blocks of 2 * 16 / 8 = 4 bytes. This also ensures that blockAlign is
    // not 0 when DecodeWav divides by it, and that samples lie packed without padding.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "the block size does not match the channels and sample size";
        return false;
    }
    return true;
}

// Reads one sample at p, which must have bits / 8 readable bytes. Integers are divided by half
// their range, so the lowest value becomes exactly -1 and the highest falls just short of 1.
float DecodeSample(const unsigned char* p, const Format& f) {
    if (f.encoding == Encoding::FLOAT) {
        if (f.bits == 32) {
            const std::uint32_t u = ReadU32(p);
            float v;
            std::memcpy(&v, &u, sizeof v);
            // NaN would pass through the clamp in DecodeWav unchanged, so samples that aren't
            // finite become silence.
            return std::isfinite(v) ? v : 0.0f;
        }
        const std::uint64_t u =
            static_cast<std::uint64_t>(ReadU32(p)) | static_cast<std::uint64_t>(ReadU32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &u, sizeof v);
        return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
    }
    switch (f.bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes about
        // 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
        std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                                   static_cast<std::uint32_t>(p[1]) << 8 |
                                                   static_cast<std::uint32_t>(p[2]) << 16);
        // Extends the sign from bit 23: 0xFFFFFF is 16777215, minus 16777216 gives -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v) / 8388608.0f;
    }
    // Only 32-bit PCM gets here, since ReadFormat refuses other sizes.
    default:
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(ReadU32(p))) / 2147483648.0);
    }
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

// Sets error only when it returns null. Samples are decoded after the walk, so the format chunk
// may also follow the data chunk.
std::shared_ptr<AudioClip> DecodeWav(const std::string& bytes, std::string name, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const unsigned char* chunk = data + at;
        const std::size_t chunkSize = ReadU32(chunk + 4);
        // The loop condition guarantees at + 8 <= size, so this can't wrap below zero.
        const std::size_t available = size - at - 8;
        const std::size_t bodySize = chunkSize < available ? chunkSize : available;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(chunk + 8, bodySize, format, error))
                return nullptr;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !samples) {
            samples = chunk + 8;
            sampleBytes = bodySize; // a truncated file keeps what it has
        }
        // A chunk that reaches or claims to pass the end is the last one; stopping here also keeps
        // at within the file.
        if (chunkSize >= available)
            break;
        // A chunk of 3 bytes advances by 8 + 3 + 1 = 12.
        at += 8 + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "the file has no format chunk";
        return nullptr;
    }
    if (!samples) {
        error = "the file has no data chunk";
        return nullptr;
    }
    // Rounding down drops an incomplete last frame: 10 bytes in blocks of 4 give 2 frames.
    const std::size_t frames = sampleBytes / static_cast<std::size_t>(format.blockAlign);
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bits / 8);
    std::vector<float> out(frames * static_cast<std::size_t>(format.channels));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::clamp(DecodeSample(samples + i * bytesPerSample, format), -1.0f, 1.0f);
    return AudioClip::Create(std::move(name), format.channels, static_cast<int>(format.sampleRate),
                             std::move(out));
}

// The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
// chunk's head. 16-bit data has an even size, so no padding byte is needed.
std::string EncodeWav(const AudioClip& clip) {
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.Frequency());
    const auto dataBytes = static_cast<std::uint32_t>(clip.Data().size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : clip.Data()) {
        // Scaling by 32767 keeps +1 inside the 16-bit range. DecodeSample divides by 32768, so
        // full scale reads back as about 0.99997.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

// The path comes without its extension, and its last part becomes the clip's name. A file that
// doesn't decode throws a ContentError naming the file and the reason.
void RegisterAudioLoaders(ContentDatabase& db) {
    db.RegisterLoader(typeid(AudioClip), ".wav", [](ContentDatabase& content, const std::string& path) {
        const std::string bytes = content.ReadText(path + ".wav");
        std::string error;
        auto clip = DecodeWav(bytes, std::filesystem::path(path).filename().string(), error);
        if (!clip)
            throw ContentError(fmt::format("{}.wav: {}", path, error));
        return std::static_pointer_cast<Object>(clip);
    });
}

} // namespace sb
