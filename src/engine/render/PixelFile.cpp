/*
 * Turns images into a checked byte layout and back, and writes that layout to disk. Save compares
 * the pixel count with the size, then Encode lays out header and pixels, and the result replaces
 * the target by rename. Decode runs the other way and copies pixels only after length, magic,
 * version, size and checksum have all passed. Both directions share the byte helpers, the offsets
 * and FileChecksum, so a layout change has to reach both.
 */
#include "engine/render/PixelFile.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace eng {

namespace {

constexpr char kMagic[4] = {'R', 'M', 'P', 'X'};
constexpr std::uint32_t kVersion = 1;

// magic, version, width, height, border (4 floats), then the checksum of
// everything before it and of the pixels after it.
constexpr std::size_t kChecksumAt = 4 + 4 + 4 + 4 + 16;
// 32 bytes of fields plus the 4-byte checksum make 36, so a 2x2 image takes 36 + 16 = 52 bytes.
constexpr std::size_t kHeaderBytes = kChecksumAt + 4;

// FNV-1a over 32-bit words: cheap next to the read, and any damaged byte
// changes it.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes, std::uint32_t h = 2166136261u) {
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes.data() + i, 4);
        h = (h ^ word) * 16777619u;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

// The header's hash seeds the pixels' hash, which makes one running checksum without joining the
// buffers. The checksum field itself is left out, so Encode can compute the value before storing
// it.
std::uint32_t FileChecksum(std::span<const std::uint8_t> header,
                           std::span<const std::uint8_t> pixels) {
    return Checksum(pixels, Checksum(header.first(kChecksumAt)));
}

// Shifting writes the low byte first whatever the host's byte order: 0x01020304 is stored as 04 03
// 02 01. GetU32 reverses this.
void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutFloat(std::uint8_t* p, float v) {
    std::uint32_t bits;
    // Copying the bits keeps the float exact through a round trip.
    std::memcpy(&bits, &v, 4);
    PutU32(p, bits);
}

float GetFloat(const std::uint8_t* p) {
    const std::uint32_t bits = GetU32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

std::optional<PixelImage> Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return std::nullopt;
}

}  // namespace

// Does not compare rgba with width and height; a mismatch yields bytes that Decode rejects.
std::vector<std::uint8_t> PixelFile::Encode(const PixelImage& image) {
    std::vector<std::uint8_t> out(kHeaderBytes + image.rgba.size());
    std::uint8_t* p = out.data();
    std::memcpy(p, kMagic, 4);
    PutU32(p + 4, kVersion);
    PutU32(p + 8, static_cast<std::uint32_t>(image.width));
    PutU32(p + 12, static_cast<std::uint32_t>(image.height));
    for (int i = 0; i < 4; ++i)
        PutFloat(p + 16 + 4 * i, image.border[i]);
    if (!image.rgba.empty()) std::memcpy(p + kHeaderBytes, image.rgba.data(), image.rgba.size());
    // Comes after every header field is written, because the checksum covers them.
    PutU32(p + kChecksumAt, FileChecksum(out, image.rgba));
    return out;
}

std::optional<PixelImage> PixelFile::Decode(std::span<const std::uint8_t> bytes,
                                            std::string* error) {
    // Must come first: the header reads below use fixed offsets within these 36 bytes.
    if (bytes.size() < kHeaderBytes) return Fail(error, "too short for a baked image");
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, kMagic, 4) != 0) return Fail(error, "not a baked image");
    if (GetU32(p + 4) != kVersion)
        return Fail(error, "baked image version " + std::to_string(GetU32(p + 4)) + ", expected " +
                               std::to_string(kVersion));
    const std::uint32_t width = GetU32(p + 8), height = GetU32(p + 12);
    // Bounding the sides before multiplying keeps the product at most 4096 * 4096 * 4 = 67108864
    // and makes the casts to int lossless.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return Fail(error, "baked image size " + std::to_string(width) + "x" +
                               std::to_string(height) + " is out of range");
    const std::size_t pixelBytes = std::size_t{width} * height * 4;
    // Equality, not a minimum, so extra bytes after the pixels are refused as well as missing
    // ones.
    if (bytes.size() != kHeaderBytes + pixelBytes)
        return Fail(error, "baked image holds " + std::to_string(bytes.size() - kHeaderBytes) +
                               " pixel bytes, its header says " + std::to_string(pixelBytes));
    const auto pixels = bytes.subspan(kHeaderBytes);
    if (FileChecksum(bytes, pixels) != GetU32(p + kChecksumAt))
        return Fail(error, "baked image checksum mismatch");
    PixelImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    for (int i = 0; i < 4; ++i)
        image.border[i] = GetFloat(p + 16 + 4 * i);
    image.rgba.assign(pixels.begin(), pixels.end());
    return image;
}

bool PixelFile::Save(const std::filesystem::path& path, const PixelImage& image,
                     std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = path.string() + ": " + what;
        return false;
    };
    // The sign tests run first, so the casts to size_t see only positive sides.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return fail("the pixels do not match the image size");
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail(ec.message());
    const std::vector<std::uint8_t> bytes = Encode(image);
    std::filesystem::path temp = path;
    // += appends to the file name, a/b.bin becoming a/b.bin.part, so the temporary file sits in
    // the target's own directory.
    temp += ".part";
    {
        // The block ends the stream's life, closing the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return fail("cannot be written");
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) return fail(ec.message());
    return true;
}

}  // namespace eng
