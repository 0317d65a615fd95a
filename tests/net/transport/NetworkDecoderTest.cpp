/*
 * Feeds raw bytes from a test server to a real TCP connection and checks which payloads, errors
 * and state changes reach the listener. A frame is a four-byte big-endian length followed by that
 * many bytes, and TCP may deliver it in pieces or together with others. The tests therefore
 * control how the bytes are cut, and wait for listener events before they compare.
 */
#include "net/transport/NetworkDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "net/transport/NetworkEncoder.h"
#include "net/transport/NetworkTcpConnection.h"
#include "support/net/GatewayTestServer.h"
#include "support/net/LoopbackConfig.h"
#include "support/net/RecordingListener.h"

namespace runmat {
namespace {

using test::GatewayTestServer;
using test::LoopbackConfig;
using test::RecordingListener;

// A connected TCP connection to a fresh test server, recording what it reads.
class DecoderFixture : public ::testing::Test {
  protected:
    // Waits for both ends: the listener's event says that the client is ready, and the accepted
    // count that the server has a connection to send on.
    void Connect(NetworkConfig config) {
        connection = std::make_shared<NetworkTcpConnection>(config, listener);
        connection->Connect();
        ASSERT_TRUE(listener->WaitFor("connected"));
        ASSERT_TRUE(server.WaitForAccepted(1));
    }
    void Connect() { Connect(LoopbackConfig(server.Port())); }

    // Joins the frames into one buffer, so that a single send carries them all.
    static Payload Concat(std::initializer_list<Payload> parts) {
        Payload all;
        for (const Payload& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // The connection is null in a test that builds its own and never calls Connect.
    void TearDown() override {
        if (connection) connection->Close();
    }

    GatewayTestServer server;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<NetworkTcpConnection> connection;
};

// The end of the stream is also delivered as an empty payload, so the second frame is what proves
// that a zero length does not stop the reading.
TEST_F(DecoderFixture, DeliversAZeroLengthFrameAsAnEmptyPayloadAndReadsOn) {
    Connect();
    NetworkEncoder encoder;
    server.SendBytes(Concat({encoder.Encode({}), encoder.Encode({7, 8})}));
    ASSERT_TRUE(listener->WaitFor("received", 2));
    EXPECT_EQ(listener->Received(), (std::vector<Payload>{{}, {7, 8}}));
}

TEST_F(DecoderFixture, AssemblesFramesWhoseHeaderOrBodyArriveInPieces) {
    Connect();
    const Payload body(300, 0x5A);
    struct Case {
        const char* name;
        // Sizes of the leading writes; the rest of the 304 bytes follows. With {1, 3} the header
        // comes in two parts and the 300 body bytes after it, and with {1, 1, 1, 1, 299} one body
        // byte is left for the end.
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {{"header 1 + 3", {1, 3}},
                          {"header 2 + 2, body in three", {2, 2, 100, 100}},
                          {"byte by byte header", {1, 1, 1, 1, 299}}};
    std::size_t expected = 0;
    for (const Case& c : cases) {
        server.SendBytes(NetworkEncoder().Encode(body), c.pieces, std::chrono::milliseconds(3));
        // The cases share one connection, so a byte lost or left over in one would also spoil the
        // frame of the next.
        ASSERT_TRUE(listener->WaitFor("received", ++expected)) << c.name;
        EXPECT_EQ(listener->Received().back(), body) << c.name;
    }
    EXPECT_EQ(listener->Received().size(), expected);
}

TEST_F(DecoderFixture, SplitsSeveralFramesThatArriveInOneRead) {
    Connect();
    NetworkEncoder encoder;
    server.SendBytes(Concat({encoder.Encode({1}), encoder.Encode({2, 2}), encoder.Encode({3})}));
    ASSERT_TRUE(listener->WaitFor("received", 3));
    EXPECT_EQ(listener->Received(), (std::vector<Payload>{{1}, {2, 2}, {3}}));
}

// An orderly end is no error: the listener gets one empty payload and then "disconnected", in that
// order.
TEST_F(DecoderFixture, DeliversAnEmptyPayloadAndClosesWhenTheServerEndsTheStream) {
    Connect();
    server.CloseConnections();
    ASSERT_TRUE(listener->WaitFor("disconnected"));
    EXPECT_EQ(listener->Received(), std::vector<Payload>{Payload{}});
    EXPECT_EQ(listener->Events().back().kind, "disconnected");
    EXPECT_EQ(listener->Count("receive-error"), 0u);
    EXPECT_EQ(connection->GetNetworkState(), NetworkState::Closed);
}

// A refused length closes the connection, so each case opens its own. Only the header is sent,
// which means the refusal cannot depend on any body byte. Read as a signed number, FF FF FF FE is
// -2.
TEST_F(DecoderFixture, RefusesAnnouncedLengthsAboveTheLimitOrBelowZero) {
    struct Case {
        const char* name;
        Payload header;
    };
    const Case cases[] = {{"above the limit", {0, 0, 0x04, 0x01}},  // 1025 bytes
                          {"negative", {0xFF, 0xFF, 0xFF, 0xFE}}};
    for (const Case& c : cases) {
        auto caseListener = std::make_shared<RecordingListener>();
        NetworkConfig config = LoopbackConfig(server.Port());
        config.maxFrameLength = 1024;
        auto tcp = std::make_shared<NetworkTcpConnection>(config, caseListener);
        tcp->Connect();
        ASSERT_TRUE(caseListener->WaitFor("connected")) << c.name;
        // Makes sure that the server holds this case's connection before it sends; the wait for 0
        // at the end keeps the old one out of the next case.
        ASSERT_TRUE(server.WaitFor([&] { return server.OpenConnectionCount() == 1; }));
        server.SendBytes(c.header);
        ASSERT_TRUE(caseListener->WaitFor("disconnected")) << c.name;
        EXPECT_EQ(caseListener->Count("receive-error"), 1u) << c.name;
        EXPECT_EQ(caseListener->Count("received"), 0u) << c.name;
        EXPECT_EQ(tcp->GetNetworkState(), NetworkState::Closed) << c.name;
        ASSERT_TRUE(server.WaitFor([&] { return server.OpenConnectionCount() == 0; }));
    }
}

// Two good frames and a header announcing -2 go out in one send. The good ones must be delivered
// before the error, even if the decoder already holds the bad header.
TEST_F(DecoderFixture, DeliversTheFramesAheadOfARefusedLengthFirst) {
    Connect();
    NetworkEncoder encoder;
    server.SendBytes(
        Concat({encoder.Encode({1}), encoder.Encode({2, 2}), Payload{0xFF, 0xFF, 0xFF, 0xFE}}));
    ASSERT_TRUE(listener->WaitFor("disconnected"));
    EXPECT_EQ(listener->Received(), (std::vector<Payload>{{1}, {2, 2}}));
    const auto events = listener->Events();
    const auto error = std::find_if(events.begin(), events.end(), [](const auto& event) {
        return event.kind == "receive-error";
    });
    ASSERT_NE(error, events.end());
    // Counts from the error to the end of the list, so a payload delivered after the error would
    // be found.
    EXPECT_EQ(std::count_if(error, events.end(),
                            [](const auto& event) { return event.kind == "received"; }),
              0);
}

// The limit is inclusive and applies to the body alone: with its header this frame takes 4100
// bytes.
TEST_F(DecoderFixture, AcceptsAFrameOfExactlyTheLimit) {
    NetworkConfig config = LoopbackConfig(server.Port());
    config.maxFrameLength = 4096;
    Connect(config);
    const Payload body(4096, 1);
    server.SendFrame(body);
    ASSERT_TRUE(listener->WaitFor("received"));
    EXPECT_EQ(listener->Received().front(), body);
}

}  // namespace
}  // namespace runmat
