#include "net/transport/NetworkUdpConnection.h"

#include <gtest/gtest.h>

#include <memory>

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

    GatewayTestServer server;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(UdpFixture, SendsAndReceivesOnePayloadPerDatagram) {
    NetworkUdpConnection udp(LoopbackConfig(server.Port()), listener);
    ASSERT_TRUE(udp.EndPoint().has_value());
    EXPECT_TRUE(udp.EndPoint()->address().is_v4());
    udp.Connect();
    EXPECT_EQ(udp.GetNetworkState(), NetworkState::Connected);
    const auto before = std::chrono::system_clock::now();
    udp.Send({1, 2});
    udp.Send({});
    udp.Send({3});
    ASSERT_TRUE(listener->WaitFor("received", 3));
    EXPECT_EQ(server.Datagrams(), (std::vector<Payload>{{1, 2}, {}, {3}}));
    EXPECT_EQ(listener->Received(), (std::vector<Payload>{{1, 2}, {}, {3}}));
    EXPECT_GE(udp.LastReceiveTime(), before - std::chrono::milliseconds(1));
}

TEST_F(UdpFixture, DropsPayloadsAboveTheDatagramLimitWithoutAReport) {
    NetworkUdpConnection udp(LoopbackConfig(server.Port()), listener);
    udp.Connect();
    udp.Send(Payload(509, 1));
    udp.Send(Payload(508, 2));
    ASSERT_TRUE(server.WaitForDatagrams(1));
    ASSERT_TRUE(listener->WaitFor("received"));
    EXPECT_EQ(server.Datagrams(), std::vector<Payload>{Payload(508, 2)});
    EXPECT_EQ(listener->Count("send-error"), 0u);
}

TEST_F(UdpFixture, SendsABatchAsOneDatagramEachInOrderAndReportsOnlyTheOneRefused) {
    NetworkConfig config = LoopbackConfig(server.Port());
    config.maxUdpDatagramSize = 70000;
    NetworkUdpConnection udp(config, listener);
    udp.Connect();
    // Too long for any IPv4 datagram: the system refuses it, the rest still go.
    const Payload refused(66000, 7);
    udp.SendAll({{1}, refused, {}, {2, 3}, Payload(70001, 9)});
    ASSERT_TRUE(server.WaitForDatagrams(3));
    ASSERT_TRUE(listener->WaitFor("received", 3));
    EXPECT_EQ(server.Datagrams(), (std::vector<Payload>{{1}, {}, {2, 3}}));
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
    EXPECT_EQ(listener->Events().front().detail, "InvalidConnectionState");
}

}  // namespace
}  // namespace runmat
