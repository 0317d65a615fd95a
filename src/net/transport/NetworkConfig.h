#pragma once
// Settings of one gateway connection, read by the TCP and UDP connections and
// by the RPC services above them. A plain settings object: every field is
// public and a default-constructed config talks to the local machine.

#include <cstdint>
#include <optional>
#include <string>

namespace runmat {

struct NetworkConfig {
    std::string host = "localhost";
    // Tried when a connection attempt to `host` fails.
    std::string backupHost = "localhost";
    std::int32_t port = 8000;
    bool useSsl = false;
    // A PEM file of extra trusted CAs for private deployments; empty means the
    // system trust store alone.
    std::string caFile;
    std::int32_t frameLengthSize = 4;
    // The largest TCP frame payload accepted from the server. A longer announced
    // frame is a receive error instead of an allocation of that size.
    std::int32_t maxFrameLength = 16 * 1024 * 1024;
    // The largest payload a compressed gateway frame may inflate to; a larger
    // one is a receive error. Unset, it is maxFrameLength.
    std::optional<std::int32_t> maxInflatedLength;
    std::int32_t inBufferSize = 10000;
    std::int32_t maxUdpDatagramSize = 508;
    std::int32_t sendTimeout = 500;
    std::int32_t receiveTimeout = 500;
    bool autoReconnecting = true;
    std::int64_t maxAutoReconnectingMillsecs = 180000;
    bool tcpNoDelay = true;
    std::int32_t tcpSendTimeoutSeconds = 1000;
    std::int32_t tcpConnectingTimeoutSeconds = 10;
    bool tcpKeepAlive = true;
};

}  // namespace runmat
