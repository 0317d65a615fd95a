/*
 * Pins the wire form of the messages exchanged with the gateway and the RPC server. Most tests
 * send a message through RoundTrip and compare it as a whole; those that fix exact bytes do so
 * because both ends must agree on them. Optional fields matter throughout: an absent payload or
 * error means something different from an empty one, so presence has to survive the trip.
 */
#include <gtest/gtest.h>

#include "messages/codec/InvalidProtocolBufferException.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "net/messages/ReqGatewayMessage.h"
#include "net/messages/RespGatewayMessage.h"
#include "net/messages/RpcRequest.h"
#include "net/messages/RpcResponse.h"
#include "net/messages/RpcResponseHeader.h"

namespace runmat {
namespace {

// Merges into a newly built message, so whatever the bytes do not carry stays at its default and
// shows up as a difference.
template <class M>
M RoundTrip(const M& message) {
    M decoded;
    MessageReader::MergeFrom(decoded, MessageWriter::ToBytes(message));
    return decoded;
}

TEST(RpcRequest, WritesNoAuditFieldWithoutChangesAndOneOccurrencePerChange) {
    RpcRequest request;
    request.id = 5;
    // 08 is field 1 as a varint. The empty list of changes adds no bytes at all.
    EXPECT_EQ(MessageWriter::ToBytes(request), (Bytes{0x08, 0x05}));

    for (int i = 0; i < 3; ++i) {
        AuditChangeRequest change;
        change.id = i;
        change.auditType = 7;
        request.auditChanges.push_back(change);
    }
    // id 5, then one field-6 sub-message per change; the first has id 0, which is not written.
    const Bytes expected{0x08, 0x05, 0x32, 0x02, 0x18, 0x07, 0x32, 0x04, 0x08,
                         0x01, 0x18, 0x07, 0x32, 0x04, 0x08, 0x02, 0x18, 0x07};
    EXPECT_EQ(MessageWriter::ToBytes(request), expected);
    const RpcRequest decoded = RoundTrip(request);
    // ASSERT guards the indexing in the loop below.
    ASSERT_EQ(decoded.auditChanges.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decoded.auditChanges[i].id, i);
}

TEST(RpcRequest, RoundTripsEveryField) {
    RpcRequest request;
    request.id = -3;
    // An empty string that is set must come back as set, not as absent. The negative id above and
    // the timestamp beyond 32 bits cover the wide varints.
    request.clientVersion = "";
    request.timestamp = 1'700'000'000'000;
    request.rpcHeader = Bytes{1, 2};
    request.authenticationTicket = "ticket";
    request.requestType = 42;
    // A body of one zero byte is still a body; the default-value rule for numbers must not drop
    // it.
    request.requestBody = Bytes{0};
    AuditChangeRequest change;
    change.header = Bytes{9};
    change.body = Bytes{8, 8};
    request.auditChanges.push_back(change);
    EXPECT_EQ(RoundTrip(request), request);
}

// A redirect carries its target in the header alone, so a receiver has to be able to tell that
// there is no payload to decode.
TEST(RespGatewayMessage, DecodesARedirectWithoutPayloadAsAbsentPayload) {
    RespGatewayMessage frame;
    frame.dataType = GatewayResponeType::ReceiveConfirm;
    frame.header.emplace();
    frame.header->status = GatewayStatus::GW_REDIRECT;
    frame.header->redirectHost = "gw2.example";
    frame.header->redirectPort = 9000;
    const RespGatewayMessage decoded = RoundTrip(frame);
    ASSERT_TRUE(decoded.header.has_value());
    EXPECT_EQ(decoded.header->status, GatewayStatus::GW_REDIRECT);
    EXPECT_EQ(decoded.header->redirectHost, "gw2.example");
    EXPECT_EQ(decoded.header->redirectPort, 9000);
    EXPECT_FALSE(decoded.rpcPayload.has_value());
}

// The notice sits two levels deep, in the header's newversion, next to an ordinary payload; both
// must arrive together.
TEST(RespGatewayMessage, KeepsTheNewerVersionNotice) {
    RespGatewayMessage frame;
    frame.header.emplace();
    frame.header->newversion.emplace();
    frame.header->newversion->latestVersion = "2.0";
    frame.header->newversion->forcedUpgrade = true;
    frame.rpcPayload = Bytes{0x55};
    EXPECT_EQ(RoundTrip(frame), frame);
}

// Success is signalled by the absence of error, not by a code, so decoding must not create an
// empty error object.
TEST(RpcResponse, DecodesWithoutErrorAsASuccessfulAnswer) {
    RpcResponse response;
    response.id = 3;
    response.requestType = 4;
    response.responseBody = Bytes{1};
    const RpcResponse decoded = RoundTrip(response);
    EXPECT_FALSE(decoded.error.has_value());
    EXPECT_EQ(decoded, response);

    response.error.emplace();
    response.error->code = 500;
    response.error->message = "boom";
    response.error->retry = true;
    EXPECT_EQ(RoundTrip(response).error->message, "boom");
}

TEST(ReqGatewayMessage, EncodesTheHeaderFieldsItIsGiven) {
    ReqGatewayMessage frame;
    frame.dataType = GatewayRequestType::SendData;
    frame.header.emplace();
    frame.header->platform = Platform::IOS;
    frame.header->version = "1.0.0.0";
    // 08 0A (SendData), 12 len { 0A 07 "1.0.0.0", 38 01 }
    const Bytes expected{0x08, 0x0A, 0x12, 0x0B, 0x0A, 0x07, '1', '.',
                         '0',  '.',  '0',  '.',  '0',  0x38, 0x01};
    // The header length 0B is 11: two bytes of tag and length, seven characters of version, and
    // two bytes for the platform in field 7.
    EXPECT_EQ(MessageWriter::ToBytes(frame), expected);
    EXPECT_EQ(RoundTrip(frame), frame);
}

TEST(RpcResponseHeader, RoundTripsNameAndValue) {
    RpcResponseHeader header;
    header.name = "n";
    header.value = "";
    EXPECT_EQ(RoundTrip(header), header);
}

TEST(RpcResponse, RefusesATruncatedPayload) {
    RpcResponse response;
    // 4A is field 9 with wire type 2. The reader has to notice that the announced length runs past
    // the end of the input.
    const Bytes truncated{0x4A, 0x05, 0x01};  // responseBody announcing 5 bytes, holding 1
    EXPECT_THROW(MessageReader::MergeFrom(response, truncated), InvalidProtocolBufferException);
}

}  // namespace
}  // namespace runmat
