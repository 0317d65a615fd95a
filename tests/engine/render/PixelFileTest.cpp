/*
 * Checks the binary image format in memory and on disk. A small sample is encoded and decoded
 * again, then damaged in one way at a time to see that decoding fails with a fitting reason. The
 * last test saves the sample into a temporary folder and compares the file with the encoded bytes.
 */
#include "engine/render/PixelFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace eng {
namespace {

PixelImage Sample() {
    PixelImage image;
    image.width = 3;
    image.height = 2;
    image.border = Vec4(1.0f, 2.5f, 0.0f, 4.0f);
    // The values run from 0 to 23 * 11 = 253 without wrapping, so no two bytes are equal and a
    // swapped row or channel shows.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        image.rgba.push_back(static_cast<std::uint8_t>(i * 11));
    return image;
}

TEST(PixelFile, DecodesWhatItEncodes) {
    const PixelImage image = Sample();
    std::string error;
    const auto decoded = PixelFile::Decode(PixelFile::Encode(image), &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->border, image.border);
    EXPECT_EQ(decoded->rgba, image.rgba);
}

TEST(PixelFile, RejectsDamagedBytesWithAReason) {
    using Bytes = std::vector<std::uint8_t>;
    // The reasons also fix the order of the checks: version, size range and pixel count are
    // reported before the checksum, which these changes would upset too. The offsets follow the
    // header, with the width at byte 8, the height at 12 and the border from 16. Byte 15 is the
    // height's high byte, so 0x7f there makes it huge.
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short"},
        {"cut in the header", [](Bytes& b) { b.resize(20); }, "too short"},
        {"cut in the pixels", [](Bytes& b) { b.pop_back(); }, "pixel bytes"},
        {"one byte too many", [](Bytes& b) { b.push_back(0); }, "pixel bytes"},
        {"another format", [](Bytes& b) { b[0] = 'P'; }, "not a baked image"},
        {"a later version", [](Bytes& b) { b[4] = 2; }, "version 2"},
        {"zero width", [](Bytes& b) { std::memset(b.data() + 8, 0, 4); }, "out of range"},
        {"huge height", [](Bytes& b) { b[15] = 0x7f; }, "out of range"},
        {"a changed pixel", [](Bytes& b) { b.back() ^= 1; }, "checksum"},
        {"a changed border", [](Bytes& b) { b[17] ^= 1; }, "checksum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Encoded anew for each case, so the damage doesn't add up.
        Bytes bytes = PixelFile::Encode(Sample());
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(PixelFile::Decode(bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PixelFile, SavesWholeFilesAndRefusesMismatchedPixels) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("runmat-pixelfile-" + std::to_string(::getpid()));
    // The nested folder doesn't exist yet, so Save has to create it.
    const auto path = dir / "nested" / "image.px";
    ASSERT_TRUE(PixelFile::Save(path, Sample()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, PixelFile::Encode(Sample()));
    // No partial file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));

    PixelImage wrong = Sample();
    // Leaves 23 bytes where 3 x 2 pixels need 24.
    wrong.rgba.pop_back();
    std::string error;
    EXPECT_FALSE(PixelFile::Save(dir / "wrong.px", wrong, &error));
    EXPECT_NE(error.find("do not match"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
