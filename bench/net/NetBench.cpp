// Round trips per second over loopback, and the CPU time each costs: the RPC
// services against a bare Asio ping-pong of the same bytes, with the same
// echo peer in the same process. UDP keeps 64 requests in flight; TCP has
// one outstanding request. Both sides sleep while they wait: the bare
// clients in their blocking reads, ours in WaitForResponses, woken by the
// thread that queues an answer, then Pump delivers it (over UDP the wait
// ends at the flush interval at the latest, so the flushes still run).
//
// CPU time is the whole process's (every thread: ours, the echo peer's),
// taken over the measured loop only and divided by its round trips, so the
// figures compare like with like. "cores" is that CPU time over wall time;
// "switches" counts the threads put to sleep or taken off a core, which on
// loopback is most of the cost: the bare ping-pong sleeps twice per round
// trip (client, peer), ours three times (main thread, peer, I/O thread).
// tcp/bare_asio_reader_thread is the bare ping-pong with that third thread
// (an io_context thread receives and wakes the main thread, as ours must,
// since answers are delivered on the main thread): the floor for ours.
//
// The UDP service sends a request the moment it is queued (the bench queues
// the next one from the answer's handler) and resends the waiting ones on
// every flush, every udpRequestIntervalMS; the interval no longer caps the
// rate. With an interval of 0 every Pump resends all 64 requests, and the
// duplicates crowd out the answers.
//
// The TCP figures are taken with the I/O threads' polling off, the default
// (every answer wakes the sleeping I/O thread), and with poll windows of
// 20 us and 200 us (the old default): with requests written on the main
// thread the I/O thread then spins from one answer to the next.
//
// Load on a shared machine moves the figures by a factor of two within
// seconds; run with --benchmark_enable_random_interleaving=true so that the
// repetitions of each line are spread over the same stretch of time.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <asio/buffer.hpp>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "EchoServer.h"
#include "messages/codec/MessageWriter.h"
#include "net/rpc/RpcService.h"
#include "net/rpc/UdpRpcService.h"
#include "net/transport/IoThreads.h"
#include "net/transport/NetworkEncoder.h"

namespace runmat::bench {
namespace {

constexpr int kInFlight = 64;
constexpr std::size_t kBodySize = 32;
constexpr std::int32_t kRpcType = 3;

Bytes Body() {
    return Bytes(kBodySize, 0x5A);
}

// The bytes the RPC services send: id, type and body, nothing else.
Bytes RequestBytes(std::int32_t id) {
    RpcRequest request;
    request.id = id;
    request.requestType = kRpcType;
    request.requestBody = Body();
    return MessageWriter::ToBytes(request);
}

NetworkConfig Loopback(std::uint16_t port) {
    NetworkConfig config;
    config.host = config.backupHost = "127.0.0.1";
    config.port = port;
    return config;
}

// Counts its answers and, over UDP, queues itself again at once.
class EchoCommand : public IRpcCommand {
  public:
    explicit EchoCommand(UdpRpcService* requeue = nullptr) : requeue_(requeue) {
        request_.requestBody = Body();
    }

    std::string ServiceName() override { return "Echo"; }
    std::int32_t RpcType() override { return kRpcType; }
    RpcRequest& GetRpcRequest() override { return request_; }
    void PrepareRpcRequest() override {}
    void ReceivedError(const RpcResponse&) override {}
    void ReceivedResponseBody(const RpcResponse&) override {
        ++answers;
        if (requeue_ != nullptr) requeue_->SendRpcRequest(self.lock());
    }
    std::int64_t WaitTime() override { return 0; }

    std::int64_t answers = 0;
    std::weak_ptr<EchoCommand> self;

  private:
    RpcRequest request_;
    UdpRpcService* requeue_;
};

// Every thread of the process, voluntary and involuntary: each is a thread
// put to sleep or taken off a core, the main cost of a round trip on loopback.
double ProcessContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Taken around the measured loop: the process's CPU time and the wall time,
// so that set-up and tear-down (connecting, the echo peer starting) stay out.
class RoundTripCost {
  public:
    RoundTripCost()
        : cpuStart_(ProcessCpuSeconds()),
          switchesStart_(ProcessContextSwitches()),
          wallStart_(std::chrono::steady_clock::now()) {}

    void Report(benchmark::State& state) const {
        const double cpu = ProcessCpuSeconds() - cpuStart_;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        const double trips =
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["round_trips_per_s"] = trips / wall;
        state.counters["cpu_us_per_round_trip"] = cpu / trips * 1e6;
        state.counters["cores"] = cpu / wall;
        state.counters["switches_per_round_trip"] =
            (ProcessContextSwitches() - switchesStart_) / trips;
    }

  private:
    double cpuStart_;
    double switchesStart_;
    std::chrono::steady_clock::time_point wallStart_;
};

void BareUdp(benchmark::State& state) {
    EchoServer server;
    asio::io_context io;
    asio::ip::udp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    // A lost datagram must not stall the ping-pong: time out and send anew.
    timeval timeout{0, 100'000};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::array<std::uint8_t, 2048> buffer{};
    for (int i = 0; i < kInFlight; ++i)
        socket.send(asio::buffer(RequestBytes(i + 1)));
    std::int32_t next = kInFlight + 1;
    const RoundTripCost cost;
    for (auto _ : state) {
        std::error_code error;
        socket.receive(asio::buffer(buffer), 0, error);
        socket.send(asio::buffer(RequestBytes(next++)));
    }
    cost.Report(state);
}

void UdpRpc(benchmark::State& state) {
    EchoServer server;
    RpcServiceConfig rpc;
    rpc.udpRequestIntervalMS = static_cast<std::int32_t>(state.range(0));
    UdpRpcService service(rpc, Loopback(server.Port()));
    std::vector<std::shared_ptr<EchoCommand>> commands;
    for (int i = 0; i < kInFlight; ++i) {
        commands.push_back(std::make_shared<EchoCommand>(&service));
        commands.back()->self = commands.back();
        service.SendRpcRequest(commands.back());
    }
    std::int64_t delivered = 0;
    const RoundTripCost cost;
    for (auto _ : state) {
        // One iteration per answer delivered; a Pump may deliver several.
        while (delivered == 0) {
            service.WaitForResponses(std::chrono::milliseconds(rpc.udpRequestIntervalMS));
            service.Pump();
            for (const auto& command : commands) {
                delivered += command->answers;
                command->answers = 0;
            }
        }
        --delivered;
    }
    cost.Report(state);
}

asio::ip::tcp::socket ConnectTcp(asio::io_context& io, std::uint16_t port) {
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    socket.set_option(asio::ip::tcp::no_delay(true));
    return socket;
}

void BareTcp(benchmark::State& state) {
    EchoServer server;
    asio::io_context io;
    asio::ip::tcp::socket socket = ConnectTcp(io, server.Port());
    NetworkEncoder encoder;
    std::vector<std::uint8_t> reply;
    std::int32_t id = 1;
    const RoundTripCost cost;
    for (auto _ : state) {
        const Payload frame = encoder.Encode(RequestBytes(id++));
        asio::write(socket, asio::buffer(frame));
        reply.resize(frame.size());
        asio::read(socket, asio::buffer(reply));
    }
    cost.Report(state);
}

// The bare ping-pong with the hand-off every RPC client that delivers answers
// on the main thread makes: an I/O thread (an io_context with one pending
// read, as ours) receives the answer and wakes the main thread, which sleeps
// on a condition variable after writing the request itself.
void BareTcpReaderThread(benchmark::State& state) {
    EchoServer server;
    asio::io_context io;
    asio::ip::tcp::socket socket = ConnectTcp(io, server.Port());
    NetworkEncoder encoder;
    std::mutex lock;
    std::condition_variable answered;
    std::size_t received = 0;  // under lock
    std::array<std::uint8_t, 4096> buffer{};
    std::function<void()> read = [&] {
        socket.async_read_some(asio::buffer(buffer),
                               [&](const std::error_code& error, std::size_t n) {
                                   if (error) return;
                                   {
                                       std::lock_guard guard(lock);
                                       received += n;
                                   }
                                   answered.notify_all();
                                   read();
                               });
    };
    {
        std::lock_guard guard(lock);
        read();
    }
    std::thread reader([&] { io.run(); });
    std::int32_t id = 1;
    std::size_t expected = 0;
    {
        const RoundTripCost cost;
        for (auto _ : state) {
            const Payload frame = encoder.Encode(RequestBytes(id++));
            expected += frame.size();
            asio::write(socket, asio::buffer(frame));
            std::unique_lock guard(lock);
            answered.wait(guard, [&] { return received >= expected; });
        }
        cost.Report(state);
    }
    io.stop();
    reader.join();
}

void TcpRpc(benchmark::State& state) {
    const auto window = IoThreads::PollWindow();
    IoThreads::SetPollWindow(std::chrono::microseconds(state.range(0)));
    EchoServer server;
    RpcServiceConfig rpc;
    rpc.isGatewayRequest = false;
    RpcService service(Loopback(server.Port()), rpc, nullptr);
    service.Connect(false);
    while (!service.IsConnected())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto command = std::make_shared<EchoCommand>();
    const RoundTripCost cost;
    for (auto _ : state) {
        const std::int64_t before = command->answers;
        service.SendRpcRequest(command);
        while (command->answers == before) {
            service.WaitForResponses(std::chrono::milliseconds(100));
            service.Pump();
        }
    }
    cost.Report(state);
    IoThreads::SetPollWindow(window);
}

// Five repetitions each, side by side; min, median and max of each figure.
double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Max(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

void Repeated(benchmark::internal::Benchmark* bench) {
    bench->UseRealTime()
        ->Repetitions(5)
        ->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max)
        ->DisplayAggregatesOnly(true);
}

BENCHMARK(BareUdp)->Name("udp/bare_asio_64_in_flight")->Apply(Repeated);
BENCHMARK(UdpRpc)
    ->Name("udp/UdpRpcService_64_in_flight")
    ->ArgName("flush_ms")
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Apply(Repeated);
BENCHMARK(BareTcp)->Name("tcp/bare_asio_one_outstanding")->Apply(Repeated);
BENCHMARK(BareTcpReaderThread)->Name("tcp/bare_asio_reader_thread")->Apply(Repeated);
BENCHMARK(TcpRpc)
    ->Name("tcp/RpcService_one_outstanding")
    ->ArgName("poll_us")
    ->Arg(IoThreads::kDefaultPollWindow.count())
    ->Arg(20)
    ->Arg(200)
    ->Apply(Repeated);

}  // namespace
}  // namespace runmat::bench

BENCHMARK_MAIN();
