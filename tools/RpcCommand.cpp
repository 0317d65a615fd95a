/*
 * Sends one RPC over TCP or UDP and reduces whatever happens to a single printed line and an exit
 * code. Run decodes the payload and picks RunTcp or RunUdp; each builds a service, sends a
 * ToolCommand and pumps until an Outcome holds a line or the deadline passes. The service
 * overrides, the command and the gateway notices all write to that shared Outcome, where the first
 * line wins. The Outcome must therefore outlive everything that refers to it.
 */
#include "RpcCommand.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "messages/codec/MessageWriter.h"
#include "messages/json/HexText.h"
#include "messages/json/MessageJson.h"
#include "net/rpc/RpcService.h"
#include "net/rpc/UdpRpcService.h"

namespace runmat::tool {

namespace {

using Clock = std::chrono::steady_clock;

// Options absent from the command line leave these defaults in place.
struct RpcArguments {
    std::string host;
    int port = 0;
    bool tls = false;
    std::string ca;
    bool udp = false;
    std::string service = "Echo";
    std::string payload;
    int timeoutMs = 5000;
};

// What the I/O threads saw, read by the main thread between pumps.
class Outcome {
  public:
    // Keeps the first line and drops later ones: a "disconnected" that follows a response does not
    // replace it.
    void Set(std::string line) {
        std::lock_guard guard(lock_);
        if (!line_) line_ = std::move(line);
    }
    // Returns a copy, so the caller can use the text after the lock is released.
    std::optional<std::string> Line() const {
        std::lock_guard guard(lock_);
        return line_;
    }
    // Kept apart from the line because connecting does not end the wait; the request still has to
    // be sent.
    void SetConnected() {
        std::lock_guard guard(lock_);
        connected_ = true;
    }
    bool Connected() const {
        std::lock_guard guard(lock_);
        return connected_;
    }

  private:
    mutable std::mutex lock_;
    std::optional<std::string> line_;
    bool connected_ = false;
};

// The one request to send, with any answer to it recorded as the outcome. Error responses go
// through the same Answer as ordinary ones, so they too print as "response: " and count as success
// for the exit code.
class ToolCommand : public IRpcCommand {
  public:
    ToolCommand(std::string service, Bytes body, Outcome& outcome)
        : service_(std::move(service)), outcome_(outcome) {
        // An empty body leaves requestBody as it was constructed, rather than assigning it zero
        // bytes.
        if (!body.empty()) request_.requestBody = std::move(body);
    }

    std::string ServiceName() override { return service_; }
    std::int32_t RpcType() override { return 0; }
    RpcRequest& GetRpcRequest() override { return request_; }
    void PrepareRpcRequest() override {}
    void ReceivedError(const RpcResponse& response) override { Answer(response); }
    void ReceivedResponseBody(const RpcResponse& response) override { Answer(response); }
    std::int64_t WaitTime() override { return 0; }

  private:
    void Answer(const RpcResponse& response) {
        outcome_.Set("response: " + MessageJson::ToJson(response).dump());
    }

    std::string service_;
    RpcRequest request_;
    // Not owned; the Run functions declare the Outcome before the command and the service.
    Outcome& outcome_;
};

// The RPC service, reporting why connecting failed and how the link ended.
class ToolRpcService : public RpcService {
  public:
    ToolRpcService(const NetworkConfig& config, const RpcServiceConfig& rpc, Outcome& outcome)
        : RpcService(config, rpc, nullptr), outcome_(outcome) {}

    void OnConnectingFailure(ConnectingFailure failure) override {
        std::string line = std::string("connecting-failure: ") + ConnectingFailureName(failure);
        // There may be no current connection at this point, in which case the line carries the
        // failure name alone, without a reason in brackets.
        const auto connection = Client().CurrentConnection();
        const std::string reason = connection ? connection->FailureReason() : std::string();
        if (!reason.empty()) line += " (" + reason + ")";
        outcome_.Set(std::move(line));
    }
    void OnConnected() override {
        outcome_.SetConnected();
        // The base handler must still run here; the other overrides replace theirs with a report.
        RpcService::OnConnected();
    }
    void OnDisconnected() override { outcome_.Set("disconnected"); }
    void OnReceiveError(const NetworkError& e) override {
        outcome_.Set("receive-error: " + e.Message());
    }

  private:
    Outcome& outcome_;
};

// The bare UDP service, reporting the receive errors it would ignore: with
// nothing listening the system answers a datagram with "connection refused".
class ToolUdpService : public UdpRpcService {
  public:
    ToolUdpService(const RpcServiceConfig& rpc, const NetworkConfig& config, Outcome& outcome)
        : UdpRpcService(rpc, config), outcome_(outcome) {}

    void OnReceiveError(const NetworkError& e) override {
        outcome_.Set("receive-error: " + e.Message());
    }

  private:
    Outcome& outcome_;
};

// The gateway's notices end the wait: no answer follows them.
struct NoticeReports {
    NetEvent<>::Connection maintenance;
    NetEvent<std::string, std::int32_t>::Connection redirect;
    NetEvent<bool, std::optional<VersionInfoTO>>::Connection upgrade;
};

// Subscribes the outcome to the service's notices and hands the connections to the caller, which
// holds them for as long as it waits.
NoticeReports ReportNotices(RpcService& service, Outcome& outcome) {
    NoticeReports reports;
    reports.maintenance =
        service.OnMaintenanceEvent.Connect([&outcome] { outcome.Set("maintenance"); });
    reports.redirect =
        service.OnRedirectHostEvent.Connect([&outcome](const std::string& host, std::int32_t port) {
            outcome.Set("redirect: " + host + ":" + std::to_string(port));
        });
    reports.upgrade = service.OnNewerVersionEvent.Connect(
        [&outcome](bool forced, const std::optional<VersionInfoTO>& version) {
            if (!forced) return;  // a hint beside an answer, which still comes
            // Without version details the line ends after the colon.
            outcome.Set("forced-upgrade: " +
                        (version ? version->latestVersion.value_or("") : std::string()));
        });
    return reports;
}

NetworkConfig ConfigFor(const RpcArguments& args) {
    NetworkConfig config;
    // The backup is the same host, so falling back to it cannot send the request to a different
    // one.
    config.host = config.backupHost = args.host;
    config.port = args.port;
    config.useSsl = args.tls;
    config.caFile = args.ca;
    // One failure or disconnect should be the final result, not the start of another attempt.
    config.autoReconnecting = false;
    // Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2 s, and 5000 ms stays 5 s. The pump
    // deadline still ends the wait at the exact millisecond.
    config.tcpConnectingTimeoutSeconds = std::max(1, (args.timeoutMs + 999) / 1000);
    return config;
}

// Pumps on the calling thread until done() holds, returning false once the deadline passes.
// Pumping comes before both tests, so it happens at least once, and a result delivered by the last
// pump beats the time-out.
template <typename Pump, typename Done>
bool PumpUntil(Clock::time_point deadline, Pump&& pump, Done&& done) {
    for (;;) {
        pump();
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        // A short sleep keeps the loop from spinning on a full core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string RunTcp(const RpcArguments& args, ToolContext& context, Bytes body) {
    // Declared first so that it is destroyed last, after the service and the subscriptions that
    // write to it.
    Outcome outcome;
    // One deadline covers connecting and answering: if connecting takes 3000 of 5000 ms, 2000
    // remain for the response.
    const auto deadline = Clock::now() + std::chrono::milliseconds(args.timeoutMs);
    ToolRpcService service(ConfigFor(args), RpcServiceConfig(), outcome);
    const auto notices = ReportNotices(service, outcome);
    service.Connect(false);
    // A failure or notice can arrive instead of a connection, so either one ends the first wait.
    const auto settled = [&] { return outcome.Connected() || outcome.Line().has_value(); };
    if (!PumpUntil(
            deadline, [&] { service.Pump(); }, settled))
        return "timeout";
    // Settled without a connection means that a line is set, so the dereference is valid.
    if (!outcome.Connected()) return *outcome.Line();
    // Flushed at once so that a reader sees it while the response is still awaited.
    context.out << "connected\n" << std::flush;
    service.SendRpcRequest(std::make_shared<ToolCommand>(args.service, std::move(body), outcome));
    if (!PumpUntil(
            deadline, [&] { service.Pump(); }, [&] { return outcome.Line().has_value(); })) {
        return "timeout";
    }
    return *outcome.Line();
}

std::string RunUdp(const RpcArguments& args, Bytes body) {
    Outcome outcome;
    const NetworkConfig config = ConfigFor(args);
    auto command = std::make_shared<ToolCommand>(args.service, std::move(body), outcome);
    // Numbered as the service will number it, so the size is the datagram's.
    RpcRequest sized = command->GetRpcRequest();
    // Only the copy is numbered; the command's own request is left for the service to number.
    sized.id = 1;
    const std::size_t size = MessageWriter::ToBytes(sized).size();
    // An oversized request is refused as a ToolError before a service is created or anything is
    // sent.
    if (size > static_cast<std::size_t>(config.maxUdpDatagramSize)) {
        throw ToolError("the request is " + std::to_string(size) + " bytes; a UDP datagram " +
                        "carries at most " + std::to_string(config.maxUdpDatagramSize));
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(args.timeoutMs);
    RpcServiceConfig rpc;
    // Gives the service the same time limit as the pump loop below.
    rpc.udpTimeoutMS = args.timeoutMs;
    ToolUdpService service(rpc, config, outcome);
    // No Connect call is made for UDP: the network must already be connected once the service is
    // constructed, or the run ends here.
    if (service.Network().GetNetworkState() != NetworkState::Connected) {
        return "connecting-failure: Error";
    }
    service.SendRpcRequest(command);
    if (!PumpUntil(
            deadline, [&] { service.Pump(); }, [&] { return outcome.Line().has_value(); })) {
        return "timeout";
    }
    return *outcome.Line();
}

// Returns 0 for a response and kNoResponseExitCode for every other line, including "timeout". Bad
// hex throws instead, before any network work starts.
int Run(const RpcArguments& args, ToolContext& context) {
    Bytes body;
    if (!args.payload.empty()) {
        try {
            body = HexText::Parse(args.payload);
        } catch (const std::invalid_argument& e) {
            throw ToolError(std::string("--payload is not hex: ") + e.what());
        }
    }
    const std::string line =
        args.udp ? RunUdp(args, std::move(body)) : RunTcp(args, context, std::move(body));
    context.out << line << "\n" << std::flush;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    return line.rfind("response: ", 0) == 0 ? 0 : RpcCommand::kNoResponseExitCode;
}

}  // namespace

void RpcCommand::Add(CLI::App& app, ToolContext& context) {
    auto args = std::make_shared<RpcArguments>();
    auto* command = app.add_subcommand("rpc", "Send one RPC to a gateway and print the outcome");
    command->add_option("--host", args->host, "Gateway host name or address")->required();
    command->add_option("--port", args->port, "Gateway port (TCP and UDP)")
        ->required()
        ->check(CLI::Range(1, 65535));
    command->add_flag("--tls", args->tls, "Speak TLS, verifying the gateway's certificate");
    command->add_option("--ca", args->ca, "PEM file of an extra trusted CA")
        ->check(CLI::ExistingFile);
    command->add_flag("--udp", args->udp, "Send a bare RpcRequest datagram instead");
    command->add_option("--service", args->service, "Server-side service name");
    command->add_option("--payload", args->payload, "Request body as hex bytes");
    // The range keeps the time-out between 1 ms and one hour, so rounding it up to seconds in
    // ConfigFor cannot overflow.
    command->add_option("--timeout-ms", args->timeoutMs, "How long to wait in all")
        ->check(CLI::Range(1, 3'600'000));
    command->callback([args, &context] {
        // std::exit does not unwind the stack, so the service has to be destroyed inside Run and
        // the output flushed there.
        const int code = Run(*args, context);
        // Every network thread has been joined by now; only the exit code is left.
        if (code != 0) std::exit(code);
    });
}

}  // namespace runmat::tool
