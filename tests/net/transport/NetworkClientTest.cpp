/*
 * Drives NetworkClient against a loopback server and reads the outcome from the listener's
 * recorded events and the server's connection counts. Connecting happens in the background, so the
 * tests wait for an event before they check what follows from it. The client holds on to a
 * listener declared before it, which therefore outlives it.
 */
#include "net/transport/NetworkClient.h"

#include <gtest/gtest.h>

#include "support/net/GatewayTestServer.h"
#include "support/net/LoopbackConfig.h"
#include "support/net/RecordingListener.h"

namespace runmat {
namespace {

using test::GatewayTestServer;
using test::LoopbackConfig;
using test::RecordingListener;

TEST(NetworkClient, HasNoConnectionUntilAskedToConnect) {
    RecordingListener listener;
    // The port does not matter, as the test never asks for a connection.
    NetworkClient client(LoopbackConfig(1), listener);
    EXPECT_EQ(client.GetNetworkState(), NetworkState::NotConnected);
    EXPECT_FALSE(client.IsConnected());
    client.SendAsync({1});  // nothing to send on
    EXPECT_TRUE(listener.Events().empty());
}

TEST(NetworkClient, KeepsALiveConnectionUnlessForced) {
    GatewayTestServer server;
    RecordingListener listener;
    NetworkClient client(LoopbackConfig(server.Port()), listener);
    client.ConnectAsync(false);
    ASSERT_TRUE(listener.WaitFor("connected"));
    EXPECT_TRUE(client.IsConnected());

    // The frame sent next shows that the first connection still works, and the accepted count of 1
    // that no second one was opened.
    client.ConnectAsync(false);
    client.SendAsync({5});
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_EQ(server.AcceptedCount(), 1u);

    client.ConnectAsync(true);
    ASSERT_TRUE(listener.WaitFor("connected", 2));
    EXPECT_TRUE(server.WaitForAccepted(2));
    EXPECT_TRUE(server.WaitFor([&] { return server.OpenConnectionCount() == 1; }));
    EXPECT_TRUE(listener.WaitFor("disconnected"));  // the replaced connection
}

TEST(NetworkClient, ReplacesAClosedConnection) {
    GatewayTestServer server;
    RecordingListener listener;
    NetworkClient client(LoopbackConfig(server.Port()), listener);
    client.ConnectAsync(false);
    ASSERT_TRUE(listener.WaitFor("connected"));
    client.Close();
    EXPECT_EQ(client.GetNetworkState(), NetworkState::NotConnected);
    // Close has reported the event by the time it returns, so the count is read without waiting.
    EXPECT_EQ(listener.Count("disconnected"), 1u);
    client.ConnectAsync(false);
    ASSERT_TRUE(listener.WaitFor("connected", 2));
}

TEST(NetworkClient, DisconnectAsyncClosesInTheBackground) {
    GatewayTestServer server;
    RecordingListener listener;
    NetworkClient client(LoopbackConfig(server.Port()), listener);
    client.ConnectAsync(false);
    ASSERT_TRUE(listener.WaitFor("connected"));
    client.DisconnectAsync();
    // The state changes at once, while the event may come later and has to be waited for.
    EXPECT_EQ(client.GetNetworkState(), NetworkState::NotConnected);
    EXPECT_TRUE(listener.WaitFor("disconnected"));
}

TEST(NetworkClient, SendsNothingToTheListenerAfterShutdown) {
    GatewayTestServer server;
    RecordingListener listener;
    {
        // The inner scope destroys the client before the counts are read, so an event reported
        // during its destruction would be counted too.
        NetworkClient client(LoopbackConfig(server.Port()), listener);
        client.ConnectAsync(false);
        ASSERT_TRUE(listener.WaitFor("connected"));
        client.Shutdown();
        server.SendFrame({1});
        server.CloseConnections();
    }
    EXPECT_EQ(listener.Count("disconnected"), 0u);
    EXPECT_EQ(listener.Count("received"), 0u);
}

}  // namespace
}  // namespace runmat
