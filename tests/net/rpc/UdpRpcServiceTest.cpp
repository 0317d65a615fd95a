/*
 * Exercises the UDP request service over real loopback sockets against an in-process gateway
 * server, with a manual clock so that time-outs of several seconds run without waiting for them. A
 * request goes out when it is queued, then again on later flushes until an answer arrives or it
 * times out. Answers arrive on a receive thread, which takes the request off the waiting list and
 * queues the response, while commands see it only when the test calls Pump. Tests therefore wait
 * in real time for the sockets and advance the clock by hand for flushes and time-outs.
 */
#include "net/rpc/UdpRpcService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "support/net/GatewayFrames.h"
#include "support/net/GatewayTestServer.h"
#include "support/net/LoopbackConfig.h"
#include "support/net/PumpUntil.h"
#include "support/net/StepClock.h"
#include "support/net/TestCommand.h"

namespace runmat {
namespace {

using test::GatewayFrames;
using test::GatewayTestServer;
using test::LoopbackConfig;
using test::PumpUntil;
using test::StepClock;
using test::TestCommand;

// Decodes the request and wraps its matching response in a one-element list. The tests rely on the
// response body equalling the request body to tell which request was answered.
std::vector<Payload> Answer(const Payload& datagram) {
    return {
        GatewayFrames::Bare(GatewayFrames::AnswerTo(GatewayFrames::DecodeBareRequest(datagram)))};
}

// Holds what the service under test talks to. The service itself is a local of each test, so it is
// destroyed before the server and clock here.
class UdpRpcFixture : public ::testing::Test {
  protected:
    std::unique_ptr<UdpRpcService> MakeService() {
        auto service = std::make_unique<UdpRpcService>(RpcServiceConfig(),
                                                       LoopbackConfig(server.Port()), clock);
        // The callback holds its own share of the counter, so the count stays valid however long
        // the callback lives. A second call would replace both the counter and the stored
        // connection.
        lost = std::make_shared<std::atomic<int>>(0);
        lostConnection = service->OnLoseConnectionEvent.Connect([counter = lost] { ++*counter; });
        return service;
    }

    // One frame of a game running at a little under 100 fps: every Pump flushes.
    void Frame(UdpRpcService& service) {
        // The clock moves before Pump because flushes are judged by this clock, not by real time.
        // A bare Pump with the clock unmoved still delivers answers but resends nothing.
        clock->Advance(11);
        service.Pump();
    }

    GatewayTestServer server;
    std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
    // Null until MakeService runs, so a test must create its service that way before reading it.
    std::shared_ptr<std::atomic<int>> lost;
    NetEvent<>::Connection lostConnection;
};

TEST_F(UdpRpcFixture, SendsARequestAnsweredWithinTheFirstIntervalOnceAndDeliversItNextPump) {
    server.SetDatagramHandler(Answer);
    auto service = MakeService();
    auto command = std::make_shared<TestCommand>(5, Bytes{8});
    ASSERT_TRUE(service->SendRpcRequest(command));
    EXPECT_EQ(command->GetRpcRequest().id, 1);
    // Out at once, not at the first flush; the answer waits for Pump.
    ASSERT_TRUE(server.WaitFor([&] { return service->WaitingCount() == 0; }));
    EXPECT_TRUE(command->answers.empty());
    service->Pump();
    ASSERT_EQ(command->answers.size(), 1u);
    EXPECT_EQ(command->answers.front().responseBody, Bytes{8});
    // The clock never moved, so no resend was due and the server saw exactly one datagram.
    EXPECT_EQ(server.Datagrams().size(), 1u);
    const RpcRequest sent = GatewayFrames::DecodeBareRequest(server.Datagrams().front());
    EXPECT_EQ(sent.requestType, 5);
    EXPECT_FALSE(sent.authenticationTicket.has_value());
}

TEST_F(UdpRpcFixture, SleepsUntilAnAnswerIsQueuedAndLeavesItForPump) {
    server.SetDatagramHandler(Answer);
    auto service = MakeService();
    // With nothing queued the wait runs to its limit and returns false. The same call at the end
    // shows that Pump emptied the queue.
    EXPECT_FALSE(service->WaitForResponses(std::chrono::milliseconds(1)));
    auto command = std::make_shared<TestCommand>(5, Bytes{8});
    ASSERT_TRUE(service->SendRpcRequest(command));
    // Woken by the receive thread; the answer is still Pump's to deliver.
    ASSERT_TRUE(service->WaitForResponses(GatewayTestServer::kWait));
    EXPECT_TRUE(command->answers.empty());
    service->Pump();
    ASSERT_EQ(command->answers.size(), 1u);
    EXPECT_FALSE(service->WaitForResponses(std::chrono::milliseconds(1)));
}

TEST_F(UdpRpcFixture, ResendsEveryFlushUntilTheTimeOutThenDropsTheRequestSilently) {
    auto service = MakeService();  // the server never answers
    auto command = std::make_shared<TestCommand>();
    service->SendRpcRequest(command);
    int flushes = 0;
    // The cap ends the loop if the request is never dropped. After 454 frames the clock has moved
    // 4994 ms, still inside the limit; frame 455 reaches 5005 ms, so 455 flushes are expected.
    while (service->WaitingCount() > 0 && flushes < 1000) {
        Frame(*service);
        ++flushes;
        // One datagram per flush; waiting for each also keeps the burst
        // within what the sockets buffer.
        ASSERT_TRUE(server.WaitForDatagrams(static_cast<std::size_t>(flushes))) << flushes;
    }
    // Sent on every flush up to 5000 ms after it was queued, and once more.
    EXPECT_EQ(flushes, 5000 / 11 + 1);
    EXPECT_TRUE(command->answers.empty());
    EXPECT_EQ(*lost, 0);
    EXPECT_FALSE(service->Stopped());
}

TEST_F(UdpRpcFixture, DeclaresTheConnectionLostAfterTimeOutsGoOnTooLongAndStops) {
    auto service = MakeService();
    std::int64_t elapsed = 0;
    // A request every 500 ms, none answered.
    while (*lost == 0 && elapsed < 20'000) {
        // Elapsed time moves in steps of 11, and 495 is 45 such steps, so the remainder is exactly
        // zero once every 45 frames, starting with the first.
        if (elapsed % 495 == 0) service->SendRpcRequest(std::make_shared<TestCommand>());
        Frame(*service);
        elapsed += 11;
    }
    EXPECT_EQ(*lost, 1);
    EXPECT_TRUE(service->Stopped());
    // Time-outs start after 5000 ms and run for more than another 5000 ms.
    EXPECT_GT(elapsed, 10'000);
    // The first request times out at 5005 ms, and a run of more than 5000 ms from there ends at
    // 10010 ms at the earliest. The upper bound leaves room for slightly more than one 495 ms
    // request spacing.
    EXPECT_LT(elapsed, 10'600);

    const std::size_t waiting = service->WaitingCount();
    Frame(*service);
    EXPECT_EQ(service->WaitingCount(), waiting);  // a stopped service does nothing
    // Run clears the stopped state that the lost connection set.
    service->Run();
    EXPECT_FALSE(service->Stopped());
}

TEST_F(UdpRpcFixture, AnyAnswerEndsTheRunOfTimeOuts) {
    auto service = MakeService();
    std::int64_t elapsed = 0;
    bool answered = false;
    while (elapsed < 16'000) {
        if (elapsed % 495 == 0) service->SendRpcRequest(std::make_shared<TestCommand>());
        if (!answered && elapsed >= 8'000) {
            // An answer to a request that no longer waits still shows the link is alive.
            RpcResponse late;
            // Id 1 belongs to the request sent at time zero, which timed out at about 5005 ms. The
            // first frame at or past 8000 ms is 8008, so nothing waits for this id any more.
            late.id = 1;
            server.SendDatagram(GatewayFrames::Bare(late));
            answered = true;
            // The receive thread must have recorded the datagram before the clock moves on,
            // otherwise the following frames could run ahead of it.
            ASSERT_TRUE(server.WaitFor([&] {
                return service->Network().LastReceiveTime().time_since_epoch().count() > 0;
            }));
        }
        Frame(*service);
        elapsed += 11;
    }
    EXPECT_EQ(*lost, 1);  // lost again only 5000 ms after the answer reset the run
    EXPECT_TRUE(service->Stopped());
}

TEST_F(UdpRpcFixture, DeliversTheFirstOfTwoAnswersWithTheSameIdAndDropsTheSecond) {
    server.SetDatagramHandler([](const Payload& datagram) {
        auto answers = Answer(datagram);
        // Appending a vector's own element is well defined even if the storage has to grow.
        answers.push_back(answers.front());
        return answers;
    });
    auto service = MakeService();
    auto command = std::make_shared<TestCommand>();
    service->SendRpcRequest(command);
    service->Pump();
    // The count falls when the answer is received, not when it is delivered, so reaching zero does
    // not mean the command has seen it.
    ASSERT_TRUE(server.WaitFor([&] { return service->WaitingCount() == 0; }));
    // Give the duplicate time to arrive before delivering.
    ASSERT_TRUE(PumpUntil(
        [&] {},
        [&] { return service->Network().LastReceiveTime().time_since_epoch().count() > 0; }));
    service->Pump();
    Frame(*service);
    EXPECT_EQ(command->answers.size(), 1u);
}

TEST_F(UdpRpcFixture, WrapsTheRequestIdToZeroAfter2147483646) {
    auto service = MakeService();
    // One below the largest 32-bit signed value. The first request takes 2147483646, the second
    // takes 0 and the counter then stands at 1, so 2147483647 is never handed out.
    service->SetNextRequestId(2147483646);
    auto last = std::make_shared<TestCommand>();
    auto next = std::make_shared<TestCommand>();
    service->SendRpcRequest(last);
    service->SendRpcRequest(next);
    EXPECT_EQ(last->GetRpcRequest().id, 2147483646);
    EXPECT_EQ(next->GetRpcRequest().id, 0);
    EXPECT_EQ(service->NextRequestId(), 1);
}

TEST_F(UdpRpcFixture, AnswersEveryRequestThroughResendsWhenHalfTheDatagramsAreLost) {
    server.SetDatagramHandler(Answer);
    server.SetUdpDropShare(0.5, 7);
    auto service = MakeService();
    std::vector<std::shared_ptr<TestCommand>> commands;
    for (int i = 0; i < 64; ++i) {
        // Each body carries its index, so an answer delivered to the wrong command would show up
        // in the comparison below.
        commands.push_back(std::make_shared<TestCommand>(1, Bytes{static_cast<std::uint8_t>(i)}));
        service->SendRpcRequest(commands.back());
    }
    ASSERT_TRUE(PumpUntil([&] { Frame(*service); }, [&] { return service->WaitingCount() == 0; }));
    // The last answer may be queued just after the final frame's Pump, which already brings the
    // waiting count to zero; one more Pump delivers it.
    service->Pump();
    for (int i = 0; i < 64; ++i) {
        // A resent request can be answered more than once, yet its command must receive a single
        // answer.
        ASSERT_EQ(commands[i]->answers.size(), 1u) << i;
        EXPECT_EQ(commands[i]->answers.front().responseBody, Bytes{static_cast<std::uint8_t>(i)});
    }
    // Shows that datagrams really were dropped, so the resends were needed.
    EXPECT_GT(server.DroppedDatagramCount(), 0u);
}

TEST_F(UdpRpcFixture, HandsPushesToSubscribersAndIgnoresUndecodableDatagrams) {
    auto service = MakeService();
    std::vector<RpcResponse> pushes;
    auto c = service->OnServerPushEvent.Connect([&](const RpcResponse& r) { pushes.push_back(r); });
    service->SendSingletonRpc(
        *std::make_shared<TestCommand>());  // lets the server learn our address
    ASSERT_TRUE(server.WaitForDatagrams(1));
    // Sent ahead of the push, so the push arriving shows that receiving carries on after bytes
    // that cannot be decoded.
    server.SendDatagram({0xFF, 0xFF, 0xFF});
    RpcResponse push;
    push.serverPush = true;
    push.serverTime = 5;
    server.SendDatagram(GatewayFrames::Bare(push));
    ASSERT_TRUE(PumpUntil([&] { service->Pump(); }, [&] { return pushes.size() == 1; }));
    EXPECT_EQ(pushes.front().serverTime, 5);
}

TEST_F(UdpRpcFixture, SendsEveryQueuedRequestAtOnceAndResendsOnlyOnTheFlushes) {
    auto service = MakeService();  // the server never answers
    for (int i = 0; i < 200; ++i)
        service->SendRpcRequest(std::make_shared<TestCommand>());
    // Far more than one flush interval's worth, and no Pump has run.
    ASSERT_TRUE(server.WaitForDatagrams(200));
    service->Pump();  // the first flush: all of them went out in this interval
    Frame(*service);  // the next one resends them all
    // 200 first sends plus 200 resends; the Pump at the unmoved clock added none.
    ASSERT_TRUE(server.WaitForDatagrams(400));
    std::vector<std::int32_t> ids;
    for (const Payload& datagram : server.Datagrams())
        ids.push_back(GatewayFrames::DecodeBareRequest(datagram).id);
    // UDP does not promise arrival order, so the ids are sorted before checking the ends. A resend
    // keeps its id, so a sample such as 17 appears twice.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 200);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 17), 2);
}

TEST_F(UdpRpcFixture, SendsNothingMoreAfterStopClearOrDestroy) {
    // One way of halting the service, with the waiting count and network state it should leave
    // behind. Stop and Destroy keep the request on the list, Clear empties it.
    struct Case {
        const char* name;
        std::function<void(UdpRpcService&)> act;
        std::size_t waitingAfter;
        NetworkState stateAfter;
    };
    const Case cases[] = {
        {"Stop", [](UdpRpcService& s) { s.Stop(); }, 1, NetworkState::Connected},
        {"Clear", [](UdpRpcService& s) { s.Clear(); }, 0, NetworkState::Connected},
        {"Destroy", [](UdpRpcService& s) { s.Destroy(); }, 1, NetworkState::Closed},
    };
    for (const Case& c : cases) {
        // A fresh server per case starts the datagram count at zero.
        GatewayTestServer peer;
        auto service =
            std::make_unique<UdpRpcService>(RpcServiceConfig(), LoopbackConfig(peer.Port()), clock);
        service->SendRpcRequest(std::make_shared<TestCommand>());
        // The first send must have arrived before the service is halted, because the final count
        // includes it.
        ASSERT_TRUE(peer.WaitForDatagrams(1)) << c.name;
        c.act(*service);
        // Five frames advance 55 ms, enough for several resends if the service were still active.
        for (int i = 0; i < 5; ++i)
            Frame(*service);
        EXPECT_EQ(service->WaitingCount(), c.waitingAfter) << c.name;
        EXPECT_EQ(service->Network().GetNetworkState(), c.stateAfter) << c.name;
        // A datagram sent now by another socket arrives after anything the
        // flushes above sent, so the count below is final.
        asio::io_context io;
        asio::ip::udp::socket marker(io, asio::ip::udp::v4());
        marker.send_to(
            asio::buffer(Payload{0xFF}),
            {asio::ip::make_address("127.0.0.1"), static_cast<asio::ip::port_type>(peer.Port())});
        ASSERT_TRUE(peer.WaitFor([&] { return peer.Datagrams().back() == Payload{0xFF}; }))
            << c.name;
        // The original request and the marker; a resend would make it three or more.
        EXPECT_EQ(peer.Datagrams().size(), 2u) << c.name;
    }
}

}  // namespace
}  // namespace runmat
