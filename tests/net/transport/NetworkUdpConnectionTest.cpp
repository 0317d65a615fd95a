/*
 * Runs a NetworkUdpConnection against a server on the loopback interface and checks both what the
 * server got and what the listener heard. The fixture's server answers a datagram with the same
 * bytes, so a "received" event stands for a finished round trip. Arrivals are asynchronous and
 * have to be waited for, while the errors and state changes caused by a call are read straight
 * after it. The last test uses no server, but plain sockets that share one port in turn.
 */
#include "net/transport/NetworkUdpConnection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <memory>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "support/net/GatewayTestServer.h"
#include "support/net/LoopbackConfig.h"
#include "support/net/RecordingListener.h"

namespace runmat {
namespace {

using test::GatewayTestServer;
using test::LoopbackConfig;
using test::RecordingListener;

class UdpFixture : public ::testing::Test {
  protected:
    UdpFixture() {
        server.SetDatagramHandler(
            [](const Payload& datagram) { return std::vector<Payload>{datagram}; });
    }

    // Lets through more than any IPv4 datagram holds, so the system refuses.
    NetworkConfig BeyondDatagramLimit() const {
        NetworkConfig config = LoopbackConfig(server.Port());
        // This lies between the two oversized payloads in use. The 66000 bytes of refused pass the
        // connection's own limit and fail in the system, while 70001 bytes are already stopped by
        // that limit.
        config.maxUdpDatagramSize = 70000;
        return config;
    }

    GatewayTestServer server;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    // Too long for any IPv4 datagram.
    const Payload refused = Payload(66000, 7);
};

TEST_F(UdpFixture, SendsAndReceivesOnePayloadPerDatagram) {
    NetworkUdpConnection udp(LoopbackConfig(server.Port()), listener);
    // The endpoint is known before Connect, so it does not depend on an open connection.
    ASSERT_TRUE(udp.EndPoint().has_value());
    EXPECT_TRUE(udp.EndPoint()->address().is_v4());
    udp.Connect();
    EXPECT_EQ(udp.GetNetworkState(), NetworkState::Connected);
    const auto before = std::chrono::system_clock::now();
    udp.Send({1, 2});
    // An empty payload is a datagram in its own right: it reaches the server and comes back, which
    // is why the wait below is for three events and not two.
    udp.Send({});
    udp.Send({3});
    ASSERT_TRUE(listener->WaitFor("received", 3));
    EXPECT_EQ(server.Datagrams(), (std::vector<Payload>{{1, 2}, {}, {3}}));
    EXPECT_EQ(listener->Received(), (std::vector<Payload>{{1, 2}, {}, {3}}));
    // The allowance lets a receive time that is cut to whole milliseconds still pass.
    EXPECT_GE(udp.LastReceiveTime(), before - std::chrono::milliseconds(1));
}

TEST_F(UdpFixture, DropsPayloadsAboveTheDatagramLimitWithoutAReport) {
    NetworkUdpConnection udp(LoopbackConfig(server.Port()), listener);
    udp.Connect();
    // The limit is inclusive: 508 bytes go out, 509 do not. The oversized payload goes first, so
    // by the time the second has made its round trip the first would have shown up as well.
    udp.Send(Payload(509, 1));
    udp.Send(Payload(508, 2));
    ASSERT_TRUE(server.WaitForDatagrams(1));
    ASSERT_TRUE(listener->WaitFor("received"));
    EXPECT_EQ(server.Datagrams(), std::vector<Payload>{Payload(508, 2)});
    EXPECT_EQ(listener->Count("send-error"), 0u);
}

TEST_F(UdpFixture, SendsABatchAsOneDatagramEachInOrderAndReportsOnlyTheOneRefused) {
    NetworkUdpConnection udp(BeyondDatagramLimit(), listener);
    udp.Connect();
    // The system refuses one, the rest still go.
    udp.SendAll({{1}, refused, {}, {2, 3}, Payload(70001, 9)});
    ASSERT_TRUE(server.WaitForDatagrams(3));
    ASSERT_TRUE(listener->WaitFor("received", 3));
    EXPECT_EQ(server.Datagrams(), (std::vector<Payload>{{1}, {}, {2, 3}}));
    // Of the five payloads three arrive, refused is reported, and the 70001 bytes are dropped
    // silently because they exceed the configured limit.
    ASSERT_EQ(listener->Count("send-error"), 1u);
    for (const auto& event : listener->Events()) {
        if (event.kind == "send-error") {
            EXPECT_EQ(event.payload, refused);
        }
    }

    udp.Close();
    udp.SendAll({{4}});  // no socket any more: dropped
    EXPECT_EQ(listener->Count("send-error"), 1u);
}

TEST_F(UdpFixture, CloseReportsDisconnectedAndStopsReceiving) {
    NetworkUdpConnection udp(LoopbackConfig(server.Port()), listener);
    udp.Connect();
    udp.Close();
    EXPECT_EQ(udp.GetNetworkState(), NetworkState::Closed);
    // Read without waiting, so Close has to report before it returns. The second Close below must
    // add no further event.
    EXPECT_EQ(listener->Count("disconnected"), 1u);
    udp.Send({1});  // no socket any more: dropped
    udp.Close();
    EXPECT_EQ(listener->Count("disconnected"), 1u);
    EXPECT_EQ(listener->Count("send-error"), 0u);
}

TEST_F(UdpFixture, RefusesASecondConnect) {
    NetworkUdpConnection udp(LoopbackConfig(server.Port()), listener);
    udp.Connect();
    udp.Connect();
    ASSERT_EQ(listener->Count("failure"), 1u);
    // Looking at the front event also shows that the first Connect left nothing in the listener
    // before this failure.
    EXPECT_EQ(listener->Events().front().detail, "InvalidConnectionState");
}

TEST_F(UdpFixture, ReportsASendErrorForADatagramTheSystemRefuses) {
    NetworkUdpConnection udp(BeyondDatagramLimit(), listener);
    udp.Connect();
    udp.Send(refused);
    // There is no wait here: a refused datagram must be reported before Send returns.
    ASSERT_EQ(listener->Count("send-error"), 1u);
    EXPECT_EQ(listener->Events().back().payload, refused);
    EXPECT_EQ(udp.GetNetworkState(), NetworkState::Connected);  // never closes itself
    EXPECT_EQ(NetworkUdpConnection::ShortSendError(66000, 512).Message(),
              "expect to send 66000 bytes but actually sent 512");
}

TEST(NetworkUdpConnection, ReportsAReceiveErrorWhenNothingListensAndGoesOnReceiving) {
    // A port that was free a moment ago: the datagram comes back as an ICMP
    // "port unreachable", which the connected socket reports on receive.
    asio::io_context io;
    // Port 0 lets the system pick a free port. Closing the probe leaves that port with no
    // listener.
    asio::ip::udp::socket probe(io, {asio::ip::make_address("127.0.0.1"), 0});
    const auto port = probe.local_endpoint().port();
    probe.close();
    auto listener = std::make_shared<RecordingListener>();
    NetworkUdpConnection udp(LoopbackConfig(port), listener);
    udp.Connect();
    udp.Send({1});
    ASSERT_TRUE(listener->WaitFor("receive-error"));
    EXPECT_EQ(udp.GetNetworkState(), NetworkState::Connected);

    // The receive loop still runs: a datagram from a peer bound there now arrives.
    asio::ip::udp::socket peer(io, {asio::ip::make_address("127.0.0.1"), port});
    timeval bound{5, 0};  // a lost datagram fails the test instead of hanging it
    setsockopt(peer.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    udp.Send({2});
    Payload got(8);
    asio::ip::udp::endpoint from;
    std::error_code error;
    got.resize(peer.receive_from(asio::buffer(got), from, 0, error));
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(got, Payload{2});
    // The reply goes to the address the datagram came from, and leaves from the port udp is
    // connected to, since a connected UDP socket takes datagrams from its peer alone.
    peer.send_to(asio::buffer(Payload{3}), from);
    ASSERT_TRUE(listener->WaitFor("received"));
    EXPECT_EQ(listener->Received(), std::vector<Payload>{Payload{3}});
}

}  // namespace
}  // namespace runmat
