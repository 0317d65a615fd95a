// Writes, reads and sizes the elements of one repeated or map-like field through its
// FieldMeta, over the coded streams: the generic path for code that holds only a descriptor.
// MessageBase takes the same encoding through the element codecs' statics instead (no virtual
// call per element). Every field in this system is unpacked; the packed form is here for
// completeness of the encoding.
#pragma once

#include <google/protobuf/io/coded_stream.h>

#include <cstddef>
#include <utility>

#include "messages/codec/ElementCodecs.h"
#include "messages/codec/FieldMeta.h"

namespace runmat {

class FieldCodec {
  public:
    // Writes every element of `ts` (a list, or the values of a map) in order; nothing when empty.
    template <class T, class Range>
    static void WriteTo(CodedOutputStream& output, const FieldMeta<T>& meta, const Range& ts) {
        if (std::empty(ts)) return;
        const std::uint32_t tag = meta.MakeTag();
        if (!meta.isPacked) {
            for (const T& t : ts) {
                output.WriteVarint32(tag);
                meta.codec.WriteMessage(output, t);
            }
            return;
        }
        output.WriteVarint32(tag);
        output.WriteVarint32(static_cast<std::uint32_t>(CalculatePackedDataSize(ts, meta.codec)));
        for (const T& t : ts)
            meta.codec.WriteMessage(output, t);
    }

    // Called when the field's tag has just been read: reads elements and hands each to
    // `readValue`. Unpacked, it goes on for as long as the next tag is the same field.
    template <class T, class ReadValue>
    static void ReadInto(CodedInputStream& input, const FieldMeta<T>& meta, ReadValue&& readValue) {
        if (!meta.isPacked) {
            const std::uint32_t tag = meta.MakeTag();
            do {
                readValue(meta.codec.ReadValue(input));
            } while (input.ExpectTag(tag));
            return;
        }
        const int length = wire::ReadLength(input);
        if (length == 0) return;
        const std::int64_t end = std::int64_t{input.CurrentPosition()} + length;
        const auto limit = input.PushLimit(length);
        while (input.BytesUntilLimit() > 0)
            readValue(meta.codec.ReadValue(input));
        input.PopLimit(limit);
        if (input.CurrentPosition() != end) {
            InvalidProtocolBufferException::Throw(input, "input ends inside a packed field");
        }
    }

    template <class T, class Range>
    static std::size_t CalculateSize(const FieldMeta<T>& meta, const Range& ts) {
        if (std::empty(ts)) return 0;
        const std::size_t tagSize = CodedOutputStream::VarintSize32(meta.MakeTag());
        if (!meta.isPacked) {
            std::size_t size = std::size(ts) * tagSize;
            for (const T& t : ts)
                size += meta.codec.MessageSize(t);
            return size;
        }
        const std::size_t payload = CalculatePackedDataSize(ts, meta.codec);
        return tagSize + wire::VarintSize(payload) + payload;
    }

    template <class T, class Range>
    static std::size_t CalculatePackedDataSize(const Range& ts, const MessageCodec<T>& codec) {
        const std::size_t fixed = codec.FixedSize();
        if (fixed != 0) return fixed * std::size(ts);
        std::size_t size = 0;
        for (const T& t : ts)
            size += codec.MessageSize(t);
        return size;
    }
};

}  // namespace runmat
