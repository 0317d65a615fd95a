// runmat-tool rpc against the gateway test server: the printed lines and the
// exit code for an answer, a refused connection, an untrusted certificate,
// a silent server and UDP.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "support/net/GatewayFrames.h"
#include "support/net/GatewayTestServer.h"
#include "support/net/TestCertificates.h"

namespace runmat {
namespace {

using test::GatewayFrames;
using test::GatewayTestServer;
using test::TestCertificates;

// Holds what one run of the tool left behind. exitCode stays -1 when the pipe cannot be opened or
// the process did not exit normally, so it can never pass for the 0, 1 or 3 the tests expect.
struct ToolRun {
    std::string output;
    int exitCode = -1;
};

// popen hands the line to a shell, which splits the arguments at blanks, so a value with spaces or
// shell characters would need its own quoting. Standard error is merged into standard output, so
// the tests see both in one string. The call blocks until the tool has ended.
ToolRun RunTool(const std::string& arguments) {
    const std::string command = std::string(RUNMAT_TOOL_PATH) + " rpc " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> chunk{};
    // fgets keeps the newline and cuts a line longer than 511 characters into pieces, which the
    // appending joins again.
    while (fgets(chunk.data(), chunk.size(), pipe) != nullptr)
        run.output += chunk.data();
    const int status = pclose(pipe);
    // pclose returns a wait status rather than the exit code: on Linux an exit code of 3 comes
    // back as 768 and has to be unpacked.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string PortOf(const GatewayTestServer& server) {
    return std::to_string(server.Port());
}

TEST(RpcCommand, PrintsTheAnswerOfTheGatewayAndExitsZero) {
    GatewayTestServer server;
    server.SetFrameHandler([](const Payload& frame) {
        return std::vector<Payload>{GatewayFrames::EchoGateway(frame)};
    });
    const ToolRun run =
        RunTool("--host 127.0.0.1 --port " + PortOf(server) + " --service Player --payload 0a0b");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // rfind with position 0 can only match at the start, so this is a prefix test: 0 on a match,
    // npos otherwise.
    EXPECT_EQ(run.output.rfind("connected\nresponse: {", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\"id\":1"), std::string::npos) << run.output;
    // An assertion rather than an expectation, because the lines below index the first frame.
    ASSERT_EQ(server.Frames().size(), 1u);
    EXPECT_EQ(GatewayFrames::DecodeGatewayRequest(server.Frames()[0]).header->service, "Player");
    EXPECT_EQ(GatewayFrames::DecodeRequest(server.Frames()[0]).requestBody, (Bytes{0x0A, 0x0B}));
}

// The output is compared as a prefix, since the text after "receive-error: " is left open. The
// exit code is 3 in each case, so only the printed lines tell the causes apart.
TEST(RpcCommand, ReportsWhyNoAnswerCameAndExitsThree) {
    TestCertificates certificates;
    GatewayTestServer tlsServer(&certificates);
    TestCertificates expired("DNS:localhost,IP:127.0.0.1", true);
    GatewayTestServer expiredServer(&expired);
    GatewayTestServer silent;
    GatewayTestServer closing;
    // Drops the connection once the request has arrived and answers nothing, so the tool is
    // already connected when its stream ends.
    closing.SetFrameHandler([&](const Payload&) {
        closing.CloseConnections();
        return std::vector<Payload>{};
    });
    struct Case {
        std::string arguments;
        std::string output;
    };
    // The refused case takes a live port on another loopback address. The first TLS case passes no
    // --ca, so the issuer is unknown; the second passes the matching CA file, which leaves the
    // expiry as the only reason to refuse.
    const Case cases[] = {
        {"--host 127.0.0.2 --port " + PortOf(silent),
         "connecting-failure: TimeOut (Connection refused)\n"},
        {"--host 127.0.0.1 --tls --port " + PortOf(tlsServer),
         "connecting-failure: SSLFailed (unable to get local issuer certificate)\n"},
        {"--host localhost --tls --ca " + expired.CaFile().string() + " --port " +
             PortOf(expiredServer),
         "connecting-failure: SSLFailed (certificate has expired)\n"},
        {"--host 127.0.0.1 --timeout-ms 300 --port " + PortOf(silent), "connected\ntimeout\n"},
        {"--host 127.0.0.1 --port " + PortOf(closing), "connected\nreceive-error: "},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 3) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output.rfind(c.output, 0), 0u) << c.arguments << "\n" << run.output;
    }
}

TEST(RpcCommand, TrustsTheGivenCaAndSpeaksBareUdp) {
    TestCertificates certificates;
    GatewayTestServer server(&certificates);
    server.SetFrameHandler([](const Payload& frame) {
        return std::vector<Payload>{GatewayFrames::EchoGateway(frame)};
    });
    server.SetDatagramHandler([](const Payload& datagram) {
        return std::vector<Payload>{GatewayFrames::Bare(
            GatewayFrames::AnswerTo(GatewayFrames::DecodeBareRequest(datagram)))};
    });
    // TCP and UDP share one port number, so the same target serves both runs; only the TLS run
    // needs the CA file.
    const std::string target = "--host localhost --port " + PortOf(server);
    const ToolRun tls = RunTool(target + " --tls --ca " + certificates.CaFile().string());
    EXPECT_EQ(tls.exitCode, 0) << tls.output;
    const ToolRun udp = RunTool(target + " --udp --payload ff");
    EXPECT_EQ(udp.exitCode, 0) << udp.output;
    EXPECT_NE(udp.output.find("response: "), std::string::npos) << udp.output;
}

// A status frame ends the run with exit code 3, as no answer came. The output is compared whole
// here, so a further line such as "timeout" would fail the test.
TEST(RpcCommand, PrintsTheGatewaysNoticesInsteadOfWaitingForAnAnswer) {
    struct Case {
        GatewayStatus status;
        std::string output;
    };
    const Case cases[] = {
        {GatewayStatus::GW_UNDER_MAINTENANCE, "connected\nmaintenance\n"},
        {GatewayStatus::GW_REDIRECT, "connected\nredirect: gw2.example:9100\n"},
        {GatewayStatus::GW_FORCED_UPGRADE_REQUIRED, "connected\nforced-upgrade: 9.9\n"},
    };
    for (const Case& c : cases) {
        GatewayTestServer server;
        server.SetFrameHandler(
            [&](const Payload&) { return std::vector<Payload>{GatewayFrames::Status(c.status)}; });
        const ToolRun run = RunTool("--host 127.0.0.1 --port " + PortOf(server));
        EXPECT_EQ(run.exitCode, 3) << c.output << run.output;
        EXPECT_EQ(run.output, c.output);
    }
}

// Two hex digits make one byte, so the 1200 digits are a payload of 600 bytes, above the 508
// allowed. Exit code 1 keeps this refusal apart from the 3 of a request that got no answer.
TEST(RpcCommand, RefusesAUdpRequestLargerThanADatagram) {
    GatewayTestServer server;
    const std::string port = PortOf(server);
    const ToolRun run =
        RunTool("--host 127.0.0.1 --udp --port " + port + " --payload " + std::string(1200, 'a'));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("a UDP datagram carries at most 508"), std::string::npos)
        << run.output;
    EXPECT_TRUE(server.Datagrams().empty());
}

// UDP has no handshake, so a missing receiver only shows once a datagram has been sent and
// refused. The tool must therefore print a receive error and no "connected" line.
TEST(RpcCommand, ReportsARefusedDatagramWithoutClaimingAConnection) {
    // A UDP port that was free a moment ago.
    asio::io_context io;
    asio::ip::udp::socket probe(io, {asio::ip::make_address("127.0.0.1"), 0});
    const std::string port = std::to_string(probe.local_endpoint().port());
    // The port is read before this, while the socket is still bound. Left open, the socket would
    // take the datagram in silence and the run would not see a refusal.
    probe.close();
    const ToolRun run = RunTool("--host 127.0.0.1 --udp --port " + port);
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_EQ(run.output.rfind("receive-error: ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("connected"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace runmat
