// The invariants every successfully parsed message must keep, shared by the fuzz targets and
// the corpus replay test: the encoding has the calculated size and parses back to an equal
// message that encodes to the same bytes; clones are equal and hash alike; JSON round-trips.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "messages/codec/InvalidProtocolBufferException.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "messages/json/GameMessageTypes.h"
#include "messages/json/MessageJson.h"

namespace runmat::test {

enum class RoundTripResult { Rejected, Kept };

// Returns Rejected when the input is not a valid M; any broken invariant calls `fail` with a
// description (tests report it, fuzzers abort).
template <class M, class Fail>
RoundTripResult CheckRoundTrip(std::span<const std::uint8_t> input, Fail&& fail) {
    M msg;
    try {
        MessageReader::MergeFrom(msg, input);
    } catch (const InvalidProtocolBufferException&) {
        return RoundTripResult::Rejected;
    }
    const Bytes bytes = MessageWriter::ToBytes(msg);
    if (bytes.size() != msg.CalculateSize()) fail("encoding differs from CalculateSize");
    M again;
    try {
        MessageReader::MergeFrom(again, std::span<const std::uint8_t>(bytes));
    } catch (const InvalidProtocolBufferException& e) {
        fail(std::string("own encoding does not parse: ") + e.what());
        return RoundTripResult::Kept;
    }
    if (!(again == msg)) fail("parsed encoding differs from the message");
    if (MessageWriter::ToBytes(again) != bytes) fail("second encoding differs from the first");
    const M clone = msg.Clone();
    if (!(clone == msg) || clone.Hash() != msg.Hash()) fail("clone differs");
    M fromJson;
    MessageJson::FromJson(fromJson, MessageJson::ToJson(msg));
    if (!(fromJson == msg)) fail("JSON round trip differs");
    return RoundTripResult::Kept;
}

}  // namespace runmat::test
