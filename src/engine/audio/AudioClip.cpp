/*
 * Converts between WAV bytes and float samples and controls writes to the clip's sample buffer.
 * FromWav walks the chunks to find the format and the data, validates both after the walk, then
 * builds a silent clip and fills it; ToWav writes a 44-byte header followed by 16-bit samples. The
 * silent constructor delegates to the synthesising one, which checks the sizes while building the
 * buffer. Lengths are given in frames but stored as interleaved samples, hence the multiplications
 * by the channel count.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    // The top byte is made unsigned before its shift, since as an int it could be shifted into the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why) {
    Log::Error("Audio clip " + name + " is not a readable WAV file: " + why);
    return nullptr;
}

}  // namespace

namespace {

// Runs in the initialiser of data_, so bad arguments throw before the buffer is built. The checks
// come before the casts, as a negative count would turn into a huge size.
std::size_t SampleCount(int frames, int channels, int frequency) {
    if (frames < 0 || channels <= 0 || frequency <= 0)
        throw std::invalid_argument("an audio clip needs frames >= 0, channels and frequency > 0");
    return static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
}

}  // namespace

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : AudioClip(std::move(name), frames, channels, frequency, {}) {}

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency,
                     GeneratedBuffer::Generator synthesis)
    : name_(std::move(name)),
      frames_(frames),
      channels_(channels),
      frequency_(frequency),
      data_(SampleCount(frames, channels, frequency), std::move(synthesis)) {}

bool AudioClip::Synthesise(int frames) const {
    return data_.Generate(static_cast<std::size_t>(std::max(frames, 0)) *
                          static_cast<std::size_t>(channels_));
}

bool AudioClip::SetData(std::span<const float> samples, int offsetFrames) {
    if (offsetFrames < 0) return false;
    std::size_t start = static_cast<std::size_t>(offsetFrames) * channels_;
    // Taking data() makes any pending samples first, so later synthesis cannot overwrite the copy.
    // At offset 100 in a stereo clip, writing starts at sample 200.
    std::vector<float>& out = data();
    if (start + samples.size() > out.size()) return false;
    std::copy(samples.begin(), samples.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return Fail(name, "no RIFF/WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        std::size_t size = U32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return Fail(name, "short fmt chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            // The extensible format keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk body.
            if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);  // a truncated file keeps what it has
        }
        if (size > available) break;
        // Chunks are padded to an even length: one at 12 with size 5 has its body at 20 and the
        // next chunk at 26.
        pos = body + size + (size & 1);
    }
    if (format == 0) return Fail(name, "no fmt chunk");
    if (!data) return Fail(name, "no data chunk");
    bool isFloat = format == 3 && bits == 32;
    bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isPcm) return Fail(name, "unsupported sample format");
    if (channels <= 0 || channels > 8) return Fail(name, "unsupported channel count");
    if (rate <= 0 || rate > 384000) return Fail(name, "unsupported sample rate");
    std::size_t bytesPerFrame = static_cast<std::size_t>(bits / 8) * channels;
    // A trailing partial frame is dropped: 1002 bytes of 16-bit stereo, at 4 bytes a frame, give
    // 250 frames.
    int frames = static_cast<int>(dataSize / bytesPerFrame);
    auto clip = std::make_shared<AudioClip>(std::move(name), frames, channels, rate);
    auto& out = clip->data();
    const std::size_t n = static_cast<std::size_t>(frames) * channels;
    const std::size_t step = bits / 8;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* s = data + i * step;
        float v = 0.0f;
        if (isFloat) {
            std::uint32_t u = U32(s);
            std::memcpy(&v, &u, 4);
            // The clamp below would let NaN through and turn infinity into full scale, so both
            // become silence here.
            if (!std::isfinite(v)) v = 0.0f;
        } else if (bits == 8) {
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(U16(s)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes fill the upper 24 bits so that the sign lands in bit 31 and the
            // shift by 8 extends it: FF FF FF becomes -256, then -1.
            std::int32_t x = (s[0] << 8) | (s[1] << 16) | (static_cast<std::int32_t>(s[2]) << 24);
            v = static_cast<float>(x >> 8) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<std::int32_t>(U32(s))) / 2147483648.0f;
        }
        out[i] = std::clamp(v, -1.0f, 1.0f);
    }
    return clip;
}

std::vector<std::uint8_t> AudioClip::ToWav() const {
    std::vector<std::uint8_t> out;
    const std::vector<float>& samples = data();
    out.reserve(44 + samples.size() * 2);
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // Leaves out the 8 bytes of tag and size at the start: 200 samples take 400 data bytes, so
    // this holds 436.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels_));
    put32(static_cast<std::uint32_t>(frequency_));
    put32(static_cast<std::uint32_t>(frequency_ * channels_ * 2));
    put16(static_cast<std::uint16_t>(channels_ * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    // Scaling by 32767 keeps a full-scale 1 inside the signed 16-bit range; -1 becomes -32767.
    for (float v : samples)
        put16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return out;
}

}  // namespace eng
