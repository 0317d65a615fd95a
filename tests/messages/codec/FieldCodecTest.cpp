/*
 * Checks the field and element codecs against exact bytes written as hex. Written encodes a list
 * and compares its length with the calculated size, ReadAll decodes hex back into a list, and the
 * last test sends single values through each element codec.
 */
#include "messages/codec/FieldCodec.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/json/HexText.h"

namespace runmat {
namespace {

template <class T>
std::string Written(const FieldMeta<T>& meta, const std::vector<T>& values) {
    std::string out;
    {
        // The inner scope destroys both streams before out is read; until then buffered bytes may
        // be missing or the string may be too long.
        google::protobuf::io::StringOutputStream stream(&out);
        CodedOutputStream coded(&stream);
        FieldCodec::WriteTo(coded, meta, values);
    }
    EXPECT_EQ(out.size(), FieldCodec::CalculateSize(meta, values));
    return HexText::Format(
        std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

template <class T>
std::vector<T> ReadAll(const FieldMeta<T>& meta, std::string_view hex) {
    const Bytes bytes = HexText::Parse(hex);
    CodedInputStream input(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<T> values;
    // ReadTag gives 0 at the end of the input, which ends the loop; so does a tag of another
    // field.
    while (input.ReadTag() == meta.MakeTag()) {
        FieldCodec::ReadInto(input, meta, [&](T&& v) { values.push_back(v); });
    }
    return values;
}

// A tag is the field number times 8 plus the wire type: 28 * 8 + 0 = 0xE0, and 0xE2 for the packed
// form. Both exceed 127, so they take two bytes, such as E0 01.
constexpr FieldMeta<std::int32_t> kUnpacked(false, 28, WireType::Varint, kInt32Codec);
constexpr FieldMeta<std::int32_t> kPacked(true, 28, WireType::LengthDelimited, kInt32Codec);
constexpr FieldMeta<float> kPackedFloats(true, 3, WireType::LengthDelimited, kFloatCodec);
constexpr FieldMeta<std::int32_t> kFieldZero(false, 0, WireType::LengthDelimited, kSInt32Codec);

TEST(FieldCodec, WritesOneTagPerElementUnpacked) {
    EXPECT_EQ(kUnpacked.MakeTag(), 0xE0u);
    // 300 is 2 * 128 + 44, so the low seven bits come first with the continuation bit, AC, then
    // 02.
    EXPECT_EQ(Written(kUnpacked, {1, 300}), "E0 01 01 E0 01 AC 02");
    EXPECT_EQ(Written(kUnpacked, {}), "");
    EXPECT_EQ(ReadAll(kUnpacked, "E0 01 01 E0 01 AC 02"), (std::vector<std::int32_t>{1, 300}));
}

TEST(FieldCodec, WritesAndReadsThePackedForm) {
    EXPECT_EQ(Written(kPacked, {1, 300}), "E2 01 03 01 AC 02");
    EXPECT_EQ(ReadAll(kPacked, "E2 01 03 01 AC 02"), (std::vector<std::int32_t>{1, 300}));
    EXPECT_EQ(ReadAll(kPacked, "E2 01 00"), (std::vector<std::int32_t>{}));
    // The length promises five bytes but only one follows.
    EXPECT_THROW(ReadAll(kPacked, "E2 01 05 01"), InvalidProtocolBufferException);
    // Counts the elements alone, three times four bytes, without tag or length.
    EXPECT_EQ(FieldCodec::CalculatePackedDataSize(std::vector<float>{1, 2, 3}, kFloatCodec), 12u);
    EXPECT_EQ(Written(kPackedFloats, {1.0f}), "1A 04 00 00 80 3F");
}

TEST(FieldCodec, UsesTheWireTypeAloneAsTheTagOfFieldZero) {
    EXPECT_EQ(kFieldZero.MakeTag(), 0x02u);
}

TEST(ElementCodecs, RoundTripTheirValues) {
    auto roundTrip = [](const auto& codec, auto value) {
        std::string out;
        {
            google::protobuf::io::StringOutputStream stream(&out);
            CodedOutputStream coded(&stream);
            codec.WriteMessage(coded, value);
        }
        EXPECT_EQ(out.size(), codec.MessageSize(value));
        // A FixedSize of 0 marks a codec whose length depends on the value.
        if (codec.FixedSize() != 0) {
            EXPECT_EQ(out.size(), codec.FixedSize());
        }
        CodedInputStream input(reinterpret_cast<const std::uint8_t*>(out.data()),
                               static_cast<int>(out.size()));
        EXPECT_EQ(codec.ReadValue(input), value);
        return out.size();
    };
    // A negative int32 is sign-extended to 64 bits, which need ten groups of seven.
    EXPECT_EQ(roundTrip(kInt32Codec, -1), 10u);
    EXPECT_EQ(roundTrip(kInt64Codec, std::int64_t{-5}), 10u);
    EXPECT_EQ(roundTrip(kUInt32Codec, 0xFFFFFFFFu), 5u);
    EXPECT_EQ(roundTrip(kUInt64Codec, std::uint64_t{1} << 63), 10u);
    EXPECT_EQ(roundTrip(kSInt32Codec, -1), 1u);
    // Zigzag maps -64 to 127, the largest value that fits one byte.
    EXPECT_EQ(roundTrip(kSInt64Codec, std::int64_t{-64}), 1u);
    EXPECT_EQ(roundTrip(kFixed32Codec, 7u), 4u);
    EXPECT_EQ(roundTrip(kFixed64Codec, std::uint64_t{7}), 8u);
    EXPECT_EQ(roundTrip(kSFixed32Codec, -7), 4u);
    EXPECT_EQ(roundTrip(kSFixed64Codec, std::int64_t{-7}), 8u);
    EXPECT_EQ(roundTrip(kBoolCodec, true), 1u);
    EXPECT_EQ(roundTrip(kFloatCodec, 2.5f), 4u);
    EXPECT_EQ(roundTrip(kDoubleCodec, -2.5), 8u);
    // One length byte plus six of text, as é takes two in UTF-8.
    EXPECT_EQ(roundTrip(kStringCodec, std::string("héllo")), 7u);
    EXPECT_EQ(roundTrip(kBytesCodec, Bytes{0, 255}), 3u);
    enum class Colour : std::int32_t { Red = 0, Blue = 5 };
    EXPECT_EQ(roundTrip(kEnumCodec<Colour>, Colour::Blue), 1u);
}

}  // namespace
}  // namespace runmat
