/*
 * Converts between raw payloads and the request and response messages, so that a test can play the
 * gateway's side of an exchange. An incoming frame is unwrapped in two steps, first the gateway
 * message and then the request inside it; outgoing answers are wrapped the opposite way.
 * EchoGateway chains both directions into a complete reply. The functions keep no state between
 * calls.
 */
#include "support/net/GatewayFrames.h"

#include <utility>

#include "common/compression/Compression.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"

namespace runmat::test {

ReqGatewayMessage GatewayFrames::DecodeGatewayRequest(const Payload& frame) {
    ReqGatewayMessage message;
    MessageReader::MergeFrom(message, frame);
    return message;
}

RpcRequest GatewayFrames::DecodeRequest(const Payload& frame) {
    const ReqGatewayMessage message = DecodeGatewayRequest(frame);
    // A frame without an rpcPayload is read as if its payload were empty. The bytes are decoded as
    // they stand, with no decompression.
    return DecodeBareRequest(message.rpcPayload.value_or(Payload()));
}

RpcRequest GatewayFrames::DecodeBareRequest(const Payload& datagram) {
    RpcRequest request;
    MessageReader::MergeFrom(request, datagram);
    return request;
}

// Copying the id lets the caller match the answer to its request.
RpcResponse GatewayFrames::AnswerTo(const RpcRequest& request) {
    RpcResponse response;
    response.id = request.id;
    response.requestType = request.requestType;
    response.responseBody = request.requestBody;
    return response;
}

Payload GatewayFrames::Gateway(const RpcResponse& response, bool compressed, GatewayStatus status) {
    RespGatewayMessage message;
    message.dataType = response.serverPush ? GatewayResponeType::ServerDataPush
                                           : GatewayResponeType::ReceiveConfirm;
    GatewayResponseHeader& header = message.header.emplace();
    header.status = status;
    // The token is the response id as text, so id 7 gives "7".
    header.tokenid = std::to_string(response.id);
    header.compressed = compressed;
    const Bytes encoded = MessageWriter::ToBytes(response);
    // The header flag and the payload come from the same argument, so they cannot disagree.
    message.rpcPayload = compressed ? Compression::Compress(encoded) : encoded;
    return MessageWriter::ToBytes(message);
}

// Only the redirect and forced upgrade statuses fill in extra header fields. No token is set, and
// an optional payload is added uncompressed.
Payload GatewayFrames::Status(GatewayStatus status, std::optional<RpcResponse> payload) {
    RespGatewayMessage message;
    message.dataType = GatewayResponeType::ReceiveConfirm;
    GatewayResponseHeader& header = message.header.emplace();
    header.status = status;
    if (status == GatewayStatus::GW_REDIRECT) {
        header.redirectHost = "gw2.example";
        header.redirectPort = 9100;
    }
    if (status == GatewayStatus::GW_FORCED_UPGRADE_REQUIRED) {
        VersionInfoTO version;
        version.latestVersion = "9.9";
        version.forcedUpgrade = true;
        header.newversion = std::move(version);
    }
    if (payload) message.rpcPayload = MessageWriter::ToBytes(*payload);
    return MessageWriter::ToBytes(message);
}

// No gateway envelope is added, so this is the counterpart of DecodeBareRequest.
Payload GatewayFrames::Bare(const RpcResponse& response) {
    return MessageWriter::ToBytes(response);
}

Payload GatewayFrames::EchoGateway(const Payload& frame) {
    return Gateway(AnswerTo(DecodeRequest(frame)));
}

}  // namespace runmat::test
