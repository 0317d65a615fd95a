/*
 * Exercises one NetworkTcpConnection at a time over loopback: connecting with its fallback host,
 * sending in order, closing, time-outs and TLS verification. Most checks compare the listener's
 * recorded events with what the server received. A connection is dialled once and starts from the
 * configured host; after a failure or a close it stays Closed. Connect has reported a failure by
 * the time it returns, which some tests rely on when they read the events without waiting.
 */
#include "net/transport/NetworkTcpConnection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "support/net/GatewayTestServer.h"
#include "support/net/LoopbackConfig.h"
#include "support/net/RecordingListener.h"
#include "support/net/TestCertificates.h"

namespace runmat {
namespace {

using test::GatewayTestServer;
using test::LoopbackConfig;
using test::RecordingListener;
using test::TestCertificates;

// 127.0.0.2 is loopback too, but the test server only listens on 127.0.0.1,
// so a connection there is refused at once.
constexpr const char* kRefusingHost = "127.0.0.2";

// Dials on construction and closes on destruction, so a test that leaves early through a failed
// assertion still closes its connection. The listener has to stay declared before the connection,
// because members are initialised in that order and the connection is built from it.
struct Dialled {
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<NetworkTcpConnection> connection;

    explicit Dialled(const NetworkConfig& config)
        : connection(std::make_shared<NetworkTcpConnection>(config, listener)) {
        connection->Connect();
    }
    ~Dialled() { connection->Close(); }
};

TEST(NetworkTcpConnection, ConnectsAndCarriesFramesBothWays) {
    GatewayTestServer server;
    server.SetFrameHandler([](const Payload& frame) {
        Payload reply = frame;
        // The extra byte tells the reply apart from the request, so an echo of the sent bytes from
        // elsewhere would not match.
        reply.push_back(0xEE);
        return std::vector<Payload>{reply};
    });
    Dialled dialled(LoopbackConfig(server.Port()));
    ASSERT_TRUE(dialled.listener->WaitFor("connected"));
    EXPECT_EQ(dialled.connection->GetNetworkState(), NetworkState::Connected);

    dialled.connection->Send({1, 2, 3});
    ASSERT_TRUE(dialled.listener->WaitFor("received"));
    EXPECT_EQ(server.Frames(), std::vector<Payload>{(Payload{1, 2, 3})});
    EXPECT_EQ(dialled.listener->Received(), std::vector<Payload>{(Payload{1, 2, 3, 0xEE})});
}

TEST(NetworkTcpConnection, SendsFramesInCallOrder) {
    GatewayTestServer server;
    Dialled dialled(LoopbackConfig(server.Port()));
    ASSERT_TRUE(dialled.listener->WaitFor("connected"));
    std::vector<Payload> sent;
    for (std::uint8_t i = 0; i < 50; ++i) {
        // Length and content both depend on i, so frames that were swapped, merged or cut would
        // not compare equal.
        sent.push_back(Payload(100 + i, i));
        dialled.connection->Send(sent.back());
    }
    ASSERT_TRUE(server.WaitForFrames(sent.size()));
    EXPECT_EQ(server.Frames(), sent);
}

TEST(NetworkTcpConnection, KeepsCallOrderWhenTheSocketCannotTakeAFrameAtOnce) {
    GatewayTestServer server;
    // Nobody reads at first, so the large frames fill the socket buffers
    // and the frames behind them have to wait.
    server.SetReadPaused(true);
    Dialled dialled(LoopbackConfig(server.Port()));
    ASSERT_TRUE(dialled.listener->WaitFor("connected"));
    std::vector<Payload> sent;
    for (std::uint8_t i = 0; i < 12; ++i) {
        // Frames 1, 5 and 9 have 3 MiB each; the others have 10 to 21 bytes. Small frames thus
        // queue up behind large ones, where a send that skipped the queue would overtake them.
        const std::size_t size = i % 4 == 1 ? 3 * 1024 * 1024 : 10 + i;
        sent.push_back(Payload(size, i));
        dialled.connection->Send(sent.back());
    }
    // Reading resumes only after the last Send has returned, so Send must not wait for the peer to
    // take the data.
    server.SetReadPaused(false);
    ASSERT_TRUE(server.WaitForFrames(sent.size()));
    EXPECT_EQ(server.Frames(), sent);
    EXPECT_EQ(dialled.listener->Count("send-error"), 0u);
}

// The second call is reported as a failure, yet it must leave the live connection as it was.
TEST(NetworkTcpConnection, RefusesASecondConnect) {
    GatewayTestServer server;
    Dialled dialled(LoopbackConfig(server.Port()));
    ASSERT_TRUE(dialled.listener->WaitFor("connected"));
    dialled.connection->Connect();
    ASSERT_TRUE(dialled.listener->WaitFor("failure"));
    EXPECT_EQ(dialled.listener->Events().back().detail, "InvalidConnectionState");
    EXPECT_EQ(dialled.connection->GetNetworkState(), NetworkState::Connected);
}

TEST(NetworkTcpConnection, FallsBackToTheBackupHostWhenTheFirstAttemptFails) {
    GatewayTestServer server;
    NetworkConfig config = LoopbackConfig(server.Port());
    // Only the host is changed. The port stays the same, so the backup address reaches the server
    // on the second attempt.
    config.host = kRefusingHost;
    Dialled dialled(config);
    ASSERT_TRUE(dialled.listener->WaitFor("connected"));
    EXPECT_TRUE(dialled.connection->UsingBackupHost());
    EXPECT_EQ(dialled.connection->Host(), "127.0.0.1");

    // A new connection starts from the configured host again.
    NetworkTcpConnection next(config, std::make_shared<RecordingListener>());
    // The switch to the backup belongs to the connection that made it; the configuration is not
    // altered.
    EXPECT_EQ(next.Host(), kRefusingHost);
    EXPECT_FALSE(next.UsingBackupHost());
}

// A refusal on both attempts is reported as TimeOut, and as one failure rather than one for each
// attempt. Host() afterwards names the host of the second attempt.
TEST(NetworkTcpConnection, ReportsTimeOutAfterBothAttemptsFail) {
    struct Case {
        const char* name;
        const char* backupHost;
        const char* hostAfterwards;
    };
    // With the backup equal to the host, both attempts go to the same host.
    const Case cases[] = {{"backup equals host", kRefusingHost, kRefusingHost},
                          {"backup refuses too", "127.0.0.3", "127.0.0.3"}};
    GatewayTestServer server;
    for (const Case& c : cases) {
        NetworkConfig config = LoopbackConfig(server.Port());
        config.host = kRefusingHost;
        config.backupHost = c.backupHost;
        Dialled dialled(config);
        // Read without waiting, as the constructor of Dialled returns only after both attempts
        // have failed.
        const auto events = dialled.listener->Events();
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].kind, "failure") << c.name;
        EXPECT_EQ(events[0].detail, "TimeOut") << c.name;
        EXPECT_EQ(dialled.connection->GetNetworkState(), NetworkState::Closed) << c.name;
        EXPECT_EQ(dialled.connection->Host(), c.hostAfterwards) << c.name;
    }
    EXPECT_EQ(server.AcceptedCount(), 0u);
}

TEST(NetworkTcpConnection, TimesOutAgainstAListenerThatDropsTheHandshake) {
    // A listener that never accepts, with its backlog filled: the system drops
    // every further SYN, so an attempt is neither answered nor refused.
    asio::io_context io;
    asio::ip::tcp::acceptor full(io, {asio::ip::make_address("127.0.0.1"), 0});
    // The smallest backlog, so that a few pending connections are enough to fill it.
    full.listen(0);
    const asio::ip::tcp::endpoint target = full.local_endpoint();
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> fillers;
    for (int i = 0; i < 3; ++i) {
        fillers.push_back(std::make_unique<asio::ip::tcp::socket>(io));
        fillers.back()->open(asio::ip::tcp::v4());
        // In non-blocking mode the connect call returns while its handshake is still pending. The
        // sockets stay in the vector so that they keep their places in the backlog until the test
        // ends.
        fillers.back()->non_blocking(true);
        // The system call itself: Asio's connect would wait for the answer.
        ::connect(fillers.back()->native_handle(), target.data(), target.size());
    }
    NetworkConfig config = LoopbackConfig(target.port());
    config.tcpConnectingTimeoutSeconds = 1;
    // Taken before Dialled is built, because its constructor blocks for both attempts: two times
    // one second gives the lower bound of two seconds checked below.
    const auto start = std::chrono::steady_clock::now();
    Dialled dialled(config);
    const auto events = dialled.listener->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].detail, "TimeOut");
    EXPECT_EQ(dialled.connection->GetNetworkState(), NetworkState::Closed);
    // Both attempts waited for their whole time-out.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Without a connection the payload is not reported as a send error; the listener only learns that
// there is nothing to send on. The port is never dialled.
TEST(NetworkTcpConnection, ReportsDisconnectedForASendBeforeConnecting) {
    auto listener = std::make_shared<RecordingListener>();
    NetworkTcpConnection unconnected(LoopbackConfig(1), listener);
    unconnected.Send({1});
    EXPECT_EQ(listener->Count("disconnected"), 1u);
    EXPECT_EQ(listener->Count("send-error"), 0u);
}

// The event count is read after two calls to Close, and the destructor of Dialled makes a third,
// so closing has to be repeatable.
TEST(NetworkTcpConnection, ReportsDisconnectedOnceHoweverOftenItIsClosed) {
    GatewayTestServer server;
    Dialled dialled(LoopbackConfig(server.Port()));
    ASSERT_TRUE(dialled.listener->WaitFor("connected"));
    dialled.connection->Close();
    dialled.connection->Close();
    EXPECT_EQ(dialled.listener->Count("disconnected"), 1u);
    EXPECT_EQ(dialled.connection->GetNetworkState(), NetworkState::Closed);
    EXPECT_TRUE(server.WaitFor([&] { return server.OpenConnectionCount() == 0; }));
}

TEST(NetworkTcpConnection, ReportsASendErrorAndClosesWhenAWriteTimesOut) {
    GatewayTestServer server;
    server.SetReadPaused(true);
    NetworkConfig config = LoopbackConfig(server.Port());
    // One second keeps the test short; the paused server makes sure that the write cannot finish
    // within it.
    config.tcpSendTimeoutSeconds = 1;
    Dialled dialled(config);
    ASSERT_TRUE(dialled.listener->WaitFor("connected"));
    // Far more than the socket buffers of both ends hold while nobody reads.
    const Payload huge(64 * 1024 * 1024, 9);
    dialled.connection->Send(huge);
    ASSERT_TRUE(dialled.listener->WaitFor("send-error"));
    EXPECT_TRUE(dialled.listener->WaitFor("disconnected"));
    const auto events = dialled.listener->Events();
    // Entry 0 is "connected", so the send error must come directly after it and ahead of
    // "disconnected". It carries the whole payload, however much of it had already been written.
    EXPECT_EQ(events[1].kind, "send-error");
    EXPECT_EQ(events[1].payload.size(), huge.size());
    EXPECT_EQ(dialled.connection->GetNetworkState(), NetworkState::Closed);
}

class NetworkTcpConnectionTls : public ::testing::Test {
  protected:
    // Trusts only the CA file of the given certificates, which need not be those the server
    // presents.
    NetworkConfig TlsConfig(const GatewayTestServer& server, const TestCertificates& trusted) {
        NetworkConfig config = LoopbackConfig(server.Port());
        config.useSsl = true;
        config.caFile = trusted.CaFile().string();
        return config;
    }

    TestCertificates certificates;
};

TEST_F(NetworkTcpConnectionTls, CarriesFramesOverAVerifiedStream) {
    GatewayTestServer server(&certificates);
    server.SetFrameHandler([](const Payload& frame) { return std::vector<Payload>{frame}; });
    // The certificate is checked against the host that was dialled, once as an IP address and once
    // as a name, so it has to cover both.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        NetworkConfig config = TlsConfig(server, certificates);
        // With the backup set to the same host, a failed check cannot be hidden by a second
        // attempt under the other name.
        config.host = config.backupHost = host;
        Dialled dialled(config);
        ASSERT_TRUE(dialled.listener->WaitFor("connected")) << host;
        // A TLS record holds at most 16384 bytes of data, so this payload needs at least five and
        // the reader has to put them together.
        const Payload large(70000, 0x42);
        dialled.connection->Send(large);
        ASSERT_TRUE(dialled.listener->WaitFor("received")) << host;
        EXPECT_EQ(dialled.listener->Received().front(), large) << host;
    }
}

// Each case has a single reason to be refused. Where the name, address or date is wrong, the
// matching CA is trusted, so the check gets past the issuer and fails on the intended point.
TEST_F(NetworkTcpConnectionTls, ReportsSSLFailedForACertificateItCannotTrust) {
    TestCertificates otherCa;
    TestCertificates otherName("DNS:gateway.example");
    TestCertificates expired("DNS:localhost,IP:127.0.0.1", true);
    struct Case {
        const char* name;
        const TestCertificates& served;
        // Null leaves caFile as the loopback configuration has it, so the test CA is not added.
        const TestCertificates* trusted;
        const char* host;
        const char* reason;  // OpenSSL's verify error
    };
    const Case cases[] = {
        {"unknown CA, system store only", certificates, nullptr, "127.0.0.1",
         "unable to get local issuer certificate"},
        {"signed by another CA", certificates, &otherCa, "127.0.0.1",
         "unable to get local issuer certificate"},
        {"issued for another address", otherName, &otherName, "127.0.0.1", "IP address mismatch"},
        {"issued for another name", otherName, &otherName, "localhost", "hostname mismatch"},
        {"expired", expired, &expired, "localhost", "certificate has expired"}};
    for (const Case& c : cases) {
        GatewayTestServer server(&c.served);
        NetworkConfig config = LoopbackConfig(server.Port());
        config.host = config.backupHost = c.host;
        config.useSsl = true;
        if (c.trusted) config.caFile = c.trusted->CaFile().string();
        Dialled dialled(config);
        ASSERT_TRUE(dialled.listener->WaitFor("failure")) << c.name;
        // The first event must be the failure; a "connected" ahead of it would mean that the
        // certificate was judged too late.
        EXPECT_EQ(dialled.listener->Events().front().detail, "SSLFailed") << c.name;
        EXPECT_EQ(dialled.connection->FailureReason(), c.reason) << c.name;
        EXPECT_EQ(dialled.listener->Count("connected"), 0u) << c.name;
        // The server needs time to notice that the client has gone, so its count is waited for
        // rather than read once.
        EXPECT_TRUE(server.WaitFor([&] { return server.OpenConnectionCount() == 0; })) << c.name;
        EXPECT_EQ(dialled.connection->GetNetworkState(), NetworkState::Closed) << c.name;
    }
}

// A CA file that cannot be loaded is a local problem and says nothing about the server's
// certificate, so it is reported as "Error" and not as "SSLFailed".
TEST_F(NetworkTcpConnectionTls, ReportsAnErrorForACaFileThatCannotBeRead) {
    GatewayTestServer server(&certificates);
    NetworkConfig config = TlsConfig(server, certificates);
    config.caFile = "/nonexistent/ca.pem";
    Dialled dialled(config);
    ASSERT_TRUE(dialled.listener->WaitFor("failure"));
    EXPECT_EQ(dialled.listener->Events().front().detail, "Error");
}

}  // namespace
}  // namespace runmat
