// The concrete element codecs, one per element kind, each a constant object shared by every
// message class. Besides the virtual MessageCodec operations each codec offers the same
// operations as statics, which fields call directly (no virtual dispatch per element), and a
// WriteToArray that writes one element into a buffer the caller has sized.
// Kept together because each is a handful of lines over the coded streams.
#pragma once

#include <google/protobuf/io/coded_stream.h>

#include <bit>
#include <cstdint>
#include <string>

#include "messages/codec/InvalidProtocolBufferException.h"
#include "messages/codec/MessageCodec.h"
#include "messages/codec/WireArray.h"

namespace runmat {

// Implements the virtual operations of MessageCodec<T> with Codec's static Read/Write/Size.
template <class Codec, class T, WireType kWire, std::size_t kFixed = 0>
class StaticMessageCodec : public MessageCodec<T> {
  public:
    using Type = T;
    // The same facts the virtual interface reports, as compile-time constants for code that knows
    // the codec type. A kFixedSize of 0 means the size depends on the value.
    static constexpr WireType kWireType = kWire;
    static constexpr std::size_t kFixedSize = kFixed;

    constexpr StaticMessageCodec() : MessageCodec<T>(kWire) {}

    // Codec is the deriving class itself, so these overrides land in its statics without a further
    // virtual call. A codec has to supply Read, Write and Size with matching types, or its
    // override here does not compile.
    T ReadValue(CodedInputStream& input) const override { return Codec::Read(input); }
    std::size_t FixedSize() const override { return kFixed; }
    std::size_t MessageSize(const T& value) const override { return Codec::Size(value); }
    void WriteMessage(CodedOutputStream& output, const T& value) const override {
        Codec::Write(output, value);
    }
};

namespace wire {

// The stream reads a varint longer than 32 bits to its end and keeps the low 32 bits. False means
// that the input ended or that no final byte came within ten bytes.
inline std::uint32_t ReadVarint32(CodedInputStream& input) {
    std::uint32_t value = 0;
    if (!input.ReadVarint32(&value)) {
        InvalidProtocolBufferException::Throw(input, "malformed or truncated varint");
    }
    return value;
}

inline std::uint64_t ReadVarint64(CodedInputStream& input) {
    // Decoded here when the whole varint is in the buffer; the stream takes every other case,
    // errors included, so they read exactly as it reports them.
    const void* data = nullptr;
    int available = 0;
    // This only looks at what is already buffered: it neither consumes bytes nor fetches more.
    // With an empty buffer available is 0, the loop is skipped and the stream does the read.
    input.GetDirectBufferPointerInline(&data, &available);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Ten bytes of seven bits each are enough for 64 bits. In the tenth byte the shift is 63, so
    // only its lowest bit is kept.
    const int most = available < 10 ? available : 10;
    std::uint64_t decoded = 0;
    for (int i = 0; i < most; ++i) {
        // The low seven bits carry the value, least significant group first. The bytes AC 02 give
        // 0x2C, then 2 << 7, together 44 + 256 = 300.
        decoded |= static_cast<std::uint64_t>(bytes[i] & 0x7F) << (7 * i);
        // A clear top bit marks the last byte. The stream must then be moved on by hand, because
        // reading through the pointer left its position unchanged.
        if (bytes[i] < 0x80) {
            input.Skip(i + 1);
            return decoded;
        }
    }
    std::uint64_t value = 0;
    // Nothing has been skipped on this path, so the stream starts again at the varint's first byte
    // and the partly filled decoded is dropped.
    if (!input.ReadVarint64(&value)) {
        InvalidProtocolBufferException::Throw(input, "malformed or truncated varint");
    }
    return value;
}

// The bytes are taken as little-endian whatever the host's byte order, so 01 00 00 00 reads as 1.
inline std::uint32_t ReadFixed32(CodedInputStream& input) {
    std::uint32_t value = 0;
    if (!input.ReadLittleEndian32(&value)) {
        InvalidProtocolBufferException::Throw(input, "input ends inside a fixed32 value");
    }
    return value;
}

// The eight-byte counterpart of ReadFixed32; fewer than eight bytes left before the end or the
// current limit is an error.
inline std::uint64_t ReadFixed64(CodedInputStream& input) {
    std::uint64_t value = 0;
    if (!input.ReadLittleEndian64(&value)) {
        InvalidProtocolBufferException::Throw(input, "input ends inside a fixed64 value");
    }
    return value;
}

// Reads a length prefix; a negative or oversized length is an error.
inline int ReadLength(CodedInputStream& input) {
    int length = 0;
    if (!input.ReadVarintSizeAsInt(&length)) {
        InvalidProtocolBufferException::Throw(input, "malformed, truncated or negative length");
    }
    return length;
}

// Gives the bytes a length prefix takes: 127 needs one, 128 needs two. The widening lets one call
// serve platforms where size_t has 32 bits.
inline std::size_t VarintSize(std::size_t value) {
    return CodedOutputStream::VarintSize64(static_cast<std::uint64_t>(value));
}

}  // namespace wire

class Int32MessageCodec final
    : public StaticMessageCodec<Int32MessageCodec, std::int32_t, WireType::Varint> {
  public:
    // Read as a 64-bit varint truncated to 32 bits, so a ten-byte negative value reads back.
    static std::int32_t Read(CodedInputStream& in) {
        return static_cast<std::int32_t>(wire::ReadVarint64(in));
    }
    // Negative values are widened to 64 bits before they are written, so -1 becomes nine FF bytes
    // and a final 01, the same bytes WriteToArray produces.
    static void Write(CodedOutputStream& out, std::int32_t v) { out.WriteVarint32SignExtended(v); }
    static std::uint8_t* WriteToArray(std::int32_t v, std::uint8_t* target) {
        // Sign-extended: a negative value takes ten bytes.
        return WireArray::WriteVarint64(static_cast<std::uint64_t>(std::int64_t{v}), target);
    }
    // Must count the sign extension too, since callers size the buffer for WriteToArray from it:
    // 300 gives 2, but -1 gives 10.
    static std::size_t Size(std::int32_t v) {
        return CodedOutputStream::VarintSize32SignExtended(v);
    }
};

// Carries the two's complement bits in a plain varint. The casts to and from unsigned change no
// bits, so -1 travels as 2^64 - 1 and costs ten bytes; SInt64MessageCodec is the shorter form for
// negative values.
class Int64MessageCodec final
    : public StaticMessageCodec<Int64MessageCodec, std::int64_t, WireType::Varint> {
  public:
    static std::int64_t Read(CodedInputStream& in) {
        return static_cast<std::int64_t>(wire::ReadVarint64(in));
    }
    static void Write(CodedOutputStream& out, std::int64_t v) {
        out.WriteVarint64(static_cast<std::uint64_t>(v));
    }
    static std::uint8_t* WriteToArray(std::int64_t v, std::uint8_t* target) {
        return WireArray::WriteVarint64(static_cast<std::uint64_t>(v), target);
    }
    static std::size_t Size(std::int64_t v) {
        return CodedOutputStream::VarintSize64(static_cast<std::uint64_t>(v));
    }
};

class UInt32MessageCodec final
    : public StaticMessageCodec<UInt32MessageCodec, std::uint32_t, WireType::Varint> {
  public:
    // Takes the whole varint and keeps its low 32 bits, so an oversized value wraps instead of
    // failing: 2^32 + 5 reads as 5.
    static std::uint32_t Read(CodedInputStream& in) {
        return static_cast<std::uint32_t>(wire::ReadVarint64(in));
    }
    static void Write(CodedOutputStream& out, std::uint32_t v) { out.WriteVarint32(v); }
    static std::uint8_t* WriteToArray(std::uint32_t v, std::uint8_t* target) {
        return WireArray::WriteVarint32(v, target);
    }
    static std::size_t Size(std::uint32_t v) { return CodedOutputStream::VarintSize32(v); }
};

// The plain varint form with no conversion on either side. Values below 128 take one byte, and
// those from 2^63 up take ten.
class UInt64MessageCodec final
    : public StaticMessageCodec<UInt64MessageCodec, std::uint64_t, WireType::Varint> {
  public:
    static std::uint64_t Read(CodedInputStream& in) { return wire::ReadVarint64(in); }
    static void Write(CodedOutputStream& out, std::uint64_t v) { out.WriteVarint64(v); }
    static std::uint8_t* WriteToArray(std::uint64_t v, std::uint8_t* target) {
        return WireArray::WriteVarint64(v, target);
    }
    static std::size_t Size(std::uint64_t v) { return CodedOutputStream::VarintSize64(v); }
};

// Zigzag form: the sign is moved into the lowest bit, so numbers close to zero stay short on both
// sides of it. The bytes differ from those of Int32MessageCodec for every value but 0, so a field
// must be read with the codec that wrote it.
class SInt32MessageCodec final
    : public StaticMessageCodec<SInt32MessageCodec, std::int32_t, WireType::Varint> {
  public:
    // The right shift yields 0 for positive values and all ones for negative ones, which flips the
    // doubled value. So 0, -1, 1, -2 become 0, 1, 2, 3. The left shift is done unsigned so that
    // large values lose their top bit without overflow.
    static std::uint32_t Encode(std::int32_t v) {
        return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
    }
    // Undoes Encode: n & 1 is the sign, and ~x + 1 is unsigned negation, giving 0 or all ones. For
    // 3 that is 1 ^ 0xFFFFFFFF = 0xFFFFFFFE, or -2; for 4 it is 2 ^ 0 = 2.
    static std::int32_t Decode(std::uint32_t n) {
        return static_cast<std::int32_t>((n >> 1) ^ (~(n & 1) + 1));
    }
    static std::int32_t Read(CodedInputStream& in) { return Decode(wire::ReadVarint32(in)); }
    static void Write(CodedOutputStream& out, std::int32_t v) { out.WriteVarint32(Encode(v)); }
    static std::uint8_t* WriteToArray(std::int32_t v, std::uint8_t* target) {
        return WireArray::WriteVarint32(Encode(v), target);
    }
    // Measures the encoded number, not v: -64 becomes 127 and fits in one byte, while 64 becomes
    // 128 and needs two.
    static std::size_t Size(std::int32_t v) { return CodedOutputStream::VarintSize32(Encode(v)); }
};

class SInt64MessageCodec final
    : public StaticMessageCodec<SInt64MessageCodec, std::int64_t, WireType::Varint> {
  public:
    // The same zigzag over 64 bits, with the sign taken from bit 63. The smallest value has its
    // only set bit shifted out, leaving 0, which the all-ones mask turns into 2^64 - 1.
    static std::uint64_t Encode(std::int64_t v) {
        return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
    }
    // With n = 2^64 - 1 the halves are 2^63 - 1 and all ones; their XOR is 2^63, which the cast
    // turns back into the smallest 64-bit value.
    static std::int64_t Decode(std::uint64_t n) {
        return static_cast<std::int64_t>((n >> 1) ^ (~(n & 1) + 1));
    }
    static std::int64_t Read(CodedInputStream& in) { return Decode(wire::ReadVarint64(in)); }
    static void Write(CodedOutputStream& out, std::int64_t v) { out.WriteVarint64(Encode(v)); }
    static std::uint8_t* WriteToArray(std::int64_t v, std::uint8_t* target) {
        return WireArray::WriteVarint64(Encode(v), target);
    }
    static std::size_t Size(std::int64_t v) { return CodedOutputStream::VarintSize64(Encode(v)); }
};

// Spends four bytes on every value, so its size is known without looking at the number. That is
// shorter than a varint once values reach 2^28, where a varint needs five bytes.
class Fixed32MessageCodec final
    : public StaticMessageCodec<Fixed32MessageCodec, std::uint32_t, WireType::Fixed32, 4> {
  public:
    static std::uint32_t Read(CodedInputStream& in) { return wire::ReadFixed32(in); }
    static void Write(CodedOutputStream& out, std::uint32_t v) { out.WriteLittleEndian32(v); }
    static std::uint8_t* WriteToArray(std::uint32_t v, std::uint8_t* target) {
        return WireArray::WriteFixed32(v, target);
    }
    static std::size_t Size(std::uint32_t) { return 4; }
};

// Spends eight bytes on every value, which beats a varint from 2^56 up, where a varint needs nine
// bytes or more.
class Fixed64MessageCodec final
    : public StaticMessageCodec<Fixed64MessageCodec, std::uint64_t, WireType::Fixed64, 8> {
  public:
    static std::uint64_t Read(CodedInputStream& in) { return wire::ReadFixed64(in); }
    static void Write(CodedOutputStream& out, std::uint64_t v) { out.WriteLittleEndian64(v); }
    static std::uint8_t* WriteToArray(std::uint64_t v, std::uint8_t* target) {
        return WireArray::WriteFixed64(v, target);
    }
    static std::size_t Size(std::uint64_t) { return 8; }
};

// Signed numbers in the fixed four-byte form, stored as plain two's complement without zigzag: -1
// is FF FF FF FF. The casts only reinterpret the bits.
class SFixed32MessageCodec final
    : public StaticMessageCodec<SFixed32MessageCodec, std::int32_t, WireType::Fixed32, 4> {
  public:
    static std::int32_t Read(CodedInputStream& in) {
        return static_cast<std::int32_t>(wire::ReadFixed32(in));
    }
    static void Write(CodedOutputStream& out, std::int32_t v) {
        out.WriteLittleEndian32(static_cast<std::uint32_t>(v));
    }
    static std::uint8_t* WriteToArray(std::int32_t v, std::uint8_t* target) {
        return WireArray::WriteFixed32(static_cast<std::uint32_t>(v), target);
    }
    static std::size_t Size(std::int32_t) { return 4; }
};

// Signed numbers in eight bytes, again as two's complement: -2 is FE followed by seven FF bytes.
class SFixed64MessageCodec final
    : public StaticMessageCodec<SFixed64MessageCodec, std::int64_t, WireType::Fixed64, 8> {
  public:
    static std::int64_t Read(CodedInputStream& in) {
        return static_cast<std::int64_t>(wire::ReadFixed64(in));
    }
    static void Write(CodedOutputStream& out, std::int64_t v) {
        out.WriteLittleEndian64(static_cast<std::uint64_t>(v));
    }
    static std::uint8_t* WriteToArray(std::int64_t v, std::uint8_t* target) {
        return WireArray::WriteFixed64(static_cast<std::uint64_t>(v), target);
    }
    static std::size_t Size(std::int64_t) { return 8; }
};

// A varint on the wire, yet declared with a fixed size of 1, because the writers here emit only 0
// or 1. The reader does not rely on that and accepts longer varints.
class BoolMessageCodec final
    : public StaticMessageCodec<BoolMessageCodec, bool, WireType::Varint, 1> {
  public:
    // Tests all 64 bits, so a value such as 2^32, whose low half is zero, still reads as true.
    static bool Read(CodedInputStream& in) { return wire::ReadVarint64(in) != 0; }
    static void Write(CodedOutputStream& out, bool v) { out.WriteVarint32(v ? 1 : 0); }
    static std::uint8_t* WriteToArray(bool v, std::uint8_t* target) {
        *target = v ? 1 : 0;
        return target + 1;
    }
    static std::size_t Size(bool) { return 1; }
};

// Moves the float's bit pattern unchanged through the fixed 32-bit form, so nothing is rounded and
// negative zero keeps its sign. 1.0f has the bits 0x3F800000 and is written as 00 00 80 3F.
class FloatMessageCodec final
    : public StaticMessageCodec<FloatMessageCodec, float, WireType::Fixed32, 4> {
  public:
    static float Read(CodedInputStream& in) { return std::bit_cast<float>(wire::ReadFixed32(in)); }
    static void Write(CodedOutputStream& out, float v) {
        out.WriteLittleEndian32(std::bit_cast<std::uint32_t>(v));
    }
    static std::uint8_t* WriteToArray(float v, std::uint8_t* target) {
        return WireArray::WriteFixed32(std::bit_cast<std::uint32_t>(v), target);
    }
    static std::size_t Size(float) { return 4; }
};

// The 64-bit counterpart of the float codec: 1.0 has the bits 0x3FF0000000000000, so it is written
// as six zero bytes, then F0 3F.
class DoubleMessageCodec final
    : public StaticMessageCodec<DoubleMessageCodec, double, WireType::Fixed64, 8> {
  public:
    static double Read(CodedInputStream& in) {
        return std::bit_cast<double>(wire::ReadFixed64(in));
    }
    static void Write(CodedOutputStream& out, double v) {
        out.WriteLittleEndian64(std::bit_cast<std::uint64_t>(v));
    }
    static std::uint8_t* WriteToArray(double v, std::uint8_t* target) {
        return WireArray::WriteFixed64(std::bit_cast<std::uint64_t>(v), target);
    }
    static std::size_t Size(double) { return 8; }
};

// A string is its byte count as a varint, then the bytes without a terminator: "abc" becomes 03 61
// 62 63. Zero bytes inside the string survive, because the count decides where it ends.
class StringMessageCodec final
    : public StaticMessageCodec<StringMessageCodec, std::string, WireType::LengthDelimited> {
  public:
    static std::string Read(CodedInputStream& in) {
        std::string value;
        ReadInto(in, value);
        return value;
    }
    // Reuses `value`'s storage; the bytes are kept as they are (no UTF-8 check).
    static void ReadInto(CodedInputStream& in, std::string& value) {
        const int length = wire::ReadLength(in);
        // Usually the whole string is in the buffer (always, over an array): copy it in one go
        // rather than have the stream size the string (zero-filling it) and then copy.
        const void* data = nullptr;
        int available = 0;
        in.GetDirectBufferPointerInline(&data, &available);
        if (length <= available) {
            value.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
            // The copy went past the stream's back, so its position has to be moved over the
            // string; otherwise the next read would start inside it.
            in.Skip(length);
            return;
        }
        // The string goes beyond the current buffer. ReadString refills as needed and returns
        // false if the data or the active limit ends first.
        if (!in.ReadString(&value, length)) {
            InvalidProtocolBufferException::Throw(in, "input ends inside a string");
        }
    }
    static void Write(CodedOutputStream& out, const std::string& v) {
        out.WriteVarint32(static_cast<std::uint32_t>(v.size()));
        out.WriteRaw(v.data(), static_cast<int>(v.size()));
    }
    static std::uint8_t* WriteToArray(const std::string& v, std::uint8_t* target) {
        return WireArray::WriteLengthDelimited(v.data(), v.size(), target);
    }
    // Prefix plus contents: 3 bytes take 1 + 3 = 4, and 200 bytes take 2 + 200 = 202.
    static std::size_t Size(const std::string& v) { return wire::VarintSize(v.size()) + v.size(); }
};

class BytesMessageCodec final
    : public StaticMessageCodec<BytesMessageCodec, Bytes, WireType::LengthDelimited> {
  public:
    static Bytes Read(CodedInputStream& in) {
        // Read through a string: CodedInputStream grows it only as far as the input really
        // goes, so a forged huge length cannot make us allocate it up front.
        std::string raw;
        StringMessageCodec::ReadInto(in, raw);
        // Copied only after the read has succeeded, so the vector is sized by bytes that really
        // arrived.
        return Bytes(raw.begin(), raw.end());
    }
    static void Write(CodedOutputStream& out, const Bytes& v) {
        out.WriteVarint32(static_cast<std::uint32_t>(v.size()));
        // An empty vector may have no storage at all; WriteRaw must not see its null pointer.
        if (!v.empty()) out.WriteRaw(v.data(), static_cast<int>(v.size()));
    }
    static std::uint8_t* WriteToArray(const Bytes& v, std::uint8_t* target) {
        return WireArray::WriteLengthDelimited(v.data(), v.size(), target);
    }
    // An empty value still takes one byte, for its length of 0.
    static std::size_t Size(const Bytes& v) { return wire::VarintSize(v.size()) + v.size(); }
};

// An enumeration with 32-bit signed values, encoded as int32. Values outside the declared
// ones are kept as they are.
template <class E>
class EnumMessageCodec final : public MessageCodec<E> {
  public:
    using Type = E;
    using ToInt32Fn = std::int32_t (*)(E);
    using FromInt32Fn = E (*)(std::int32_t);
    static constexpr WireType kWireType = WireType::Varint;
    static constexpr std::size_t kFixedSize = 0;

    // The two converters are used by the virtual operations only; the statics use the plain casts
    // whatever is passed here. With the defaults, as in kEnumCodec, both routes give the same
    // bytes.
    constexpr EnumMessageCodec(ToInt32Fn toInt32 = &CastToInt32,
                               FromInt32Fn fromInt32 = &CastFromInt32)
        : MessageCodec<E>(WireType::Varint), toInt32_(toInt32), fromInt32_(fromInt32) {}

    static E Read(CodedInputStream& in) { return CastFromInt32(Int32MessageCodec::Read(in)); }
    static void Write(CodedOutputStream& out, E v) {
        Int32MessageCodec::Write(out, CastToInt32(v));
    }
    // Follows the int32 rule, so an enumerator with a negative value takes ten bytes.
    static std::size_t Size(E v) { return Int32MessageCodec::Size(CastToInt32(v)); }
    static std::uint8_t* WriteToArray(E v, std::uint8_t* target) {
        return Int32MessageCodec::WriteToArray(CastToInt32(v), target);
    }

    E ReadValue(CodedInputStream& input) const override {
        return fromInt32_(Int32MessageCodec::Read(input));
    }
    // Zero because the size follows the value: 1 takes one byte and 300 takes two.
    std::size_t FixedSize() const override { return 0; }
    std::size_t MessageSize(const E& value) const override {
        return Int32MessageCodec::Size(toInt32_(value));
    }
    void WriteMessage(CodedOutputStream& output, const E& value) const override {
        Int32MessageCodec::Write(output, toInt32_(value));
    }

    static std::int32_t CastToInt32(E v) { return static_cast<std::int32_t>(v); }
    static E CastFromInt32(std::int32_t v) { return static_cast<E>(v); }

  private:
    ToInt32Fn toInt32_;
    FromInt32Fn fromInt32_;
};

// An embedded message, length-delimited. T is a MessageBase class (final, so the calls below
// bind statically).
template <class T>
class MessageClassCodec final : public MessageCodec<T> {
  public:
    using Type = T;
    using FactoryFn = T (*)();
    static constexpr WireType kWireType = WireType::LengthDelimited;
    static constexpr std::size_t kFixedSize = 0;

    // Only ReadValue starts from the factory's message; the static Read starts from MakeEmpty. A
    // factory that presets fields therefore affects virtual reads alone.
    constexpr explicit MessageClassCodec(FactoryFn factory = &MakeEmpty)
        : MessageCodec<T>(WireType::LengthDelimited), factory_(factory) {}

    // Reads one length-delimited message into `msg`, merging into what it holds.
    static void ReadInto(CodedInputStream& in, T& msg) {
        const int length = wire::ReadLength(in);
        // Added in 64 bits because the position and the length are both ints, and a length near
        // 2^31 - 1 would overflow their sum.
        const std::int64_t end = std::int64_t{in.CurrentPosition()} + length;
        // The limit makes msg.ReadFrom see the end of input where the embedded message ends. The
        // call returns the outer limit, to be put back afterwards, and the nesting levels left,
        // which drop below 0 once the stream's depth allowance is used up.
        const auto [limit, budget] = in.IncrementRecursionDepthAndPushLimit(length);
        if (budget < 0) {
            InvalidProtocolBufferException::Throw(in, "messages nested too deeply");
        }
        msg.ReadFrom(in);
        // Over an array the stream clips the limit to the data and then reports the end of the
        // data as a clean end, so the position is what tells a cut-short message.
        if (in.CurrentPosition() != end || !in.DecrementRecursionDepthAndPopLimit(limit)) {
            InvalidProtocolBufferException::Throw(in, "input ends inside an embedded message");
        }
    }
    static T Read(CodedInputStream& in) {
        T msg = MakeEmpty();
        ReadInto(in, msg);
        return msg;
    }
    static void Write(CodedOutputStream& out, const T& msg) {
        // CalculateSize has to come before the body: it supplies the prefix and refreshes the
        // cached sizes that WriteWithCachedSizes then uses.
        out.WriteVarint32(static_cast<std::uint32_t>(msg.CalculateSize()));
        msg.WriteWithCachedSizes(out);
    }
    // Writes the length the enclosing CalculateSize cached for `msg`, then `msg` itself with
    // its sub-messages' cached sizes.
    static std::uint8_t* WriteToArray(const T& msg, std::uint8_t* target) {
        // Needs a CalculateSize beforehand and no change to msg since; a stale size would give a
        // prefix that does not match the bytes after it.
        target = WireArray::WriteVarint64(msg.CachedSize(), target);
        return msg.WriteWithCachedSizesToArray(target);
    }
    static std::size_t Size(const T& msg) {
        // Measuring also fills the size cache, so calling Size first prepares msg for
        // WriteToArray. A body of 300 bytes gives 2 + 300 = 302.
        const std::size_t size = msg.CalculateSize();
        return wire::VarintSize(size) + size;
    }

    T ReadValue(CodedInputStream& input) const override {
        // The input is merged over the factory's message, so fields missing from the input keep
        // what the factory set.
        T msg = factory_();
        ReadInto(input, msg);
        return msg;
    }
    std::size_t FixedSize() const override { return 0; }
    std::size_t MessageSize(const T& value) const override { return Size(value); }
    void WriteMessage(CodedOutputStream& output, const T& value) const override {
        Write(output, value);
    }

    static T MakeEmpty() { return T{}; }

  private:
    FactoryFn factory_;
};

// One shared object per codec across all source files that include this header. Being constexpr,
// they are ready before any dynamic initialisation and can be used from other static objects.
inline constexpr Int32MessageCodec kInt32Codec{};
inline constexpr Int64MessageCodec kInt64Codec{};
inline constexpr UInt32MessageCodec kUInt32Codec{};
inline constexpr UInt64MessageCodec kUInt64Codec{};
inline constexpr SInt32MessageCodec kSInt32Codec{};
inline constexpr SInt64MessageCodec kSInt64Codec{};
inline constexpr Fixed32MessageCodec kFixed32Codec{};
inline constexpr Fixed64MessageCodec kFixed64Codec{};
inline constexpr SFixed32MessageCodec kSFixed32Codec{};
inline constexpr SFixed64MessageCodec kSFixed64Codec{};
inline constexpr BoolMessageCodec kBoolCodec{};
inline constexpr FloatMessageCodec kFloatCodec{};
inline constexpr DoubleMessageCodec kDoubleCodec{};
inline constexpr StringMessageCodec kStringCodec{};
inline constexpr BytesMessageCodec kBytesCodec{};
// One codec per enumeration type, with the default casts as converters.
template <class E>
inline constexpr EnumMessageCodec<E> kEnumCodec{};
// One codec per message class, starting its reads from an empty T{}.
template <class T>
inline constexpr MessageClassCodec<T> kMessageClassCodec{};

}  // namespace runmat
