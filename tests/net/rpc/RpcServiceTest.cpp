/*
 * Runs RpcService against a real gateway server on the loopback interface, from connecting through
 * sending, answers, retries, reconnection and limits. Answers are queued as they arrive and reach
 * commands and push handlers when the test calls Pump, whereas connection, gateway and failure
 * events can be raised on other threads. One request can be outstanding at a time; audit changes
 * are collected into such a request, and singleton RPCs go around it. A server without a frame
 * handler never answers, which the retry tests rely on.
 */
#include "net/rpc/RpcService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

#include "messages/codec/MessageWriter.h"
#include "net/rpc/RpcRequestRoutine.h"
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

// An audit change with a small body message.
class TestAudit : public IAuditChange {
  public:
    // The body's code is type + 1, so even type 0 gives a body with a nonzero field to encode.
    explicit TestAudit(std::int32_t type) : type_(type) { body_.code = type + 1; }
    std::int32_t AuditType() override { return type_; }
    // The pointer leads into this object, so it is valid for as long as the audit change lives.
    const Message* GetRequestBody() override { return &body_; }

  private:
    std::int32_t type_;
    RpcError body_;
};

// Holds the server, ticket, clock and event connections that a test shares with its service. The
// service itself is a local of the test body, so it is destroyed before the server and the other
// members here.
class RpcServiceFixture : public ::testing::Test {
  protected:
    RpcServiceFixture() {
        ticket->SetTicket("ticket-1");
        ticket->SetUserId("user-9");
    }

    std::unique_ptr<RpcService> MakeService(NetworkConfig config, RpcServiceConfig rpc = {}) {
        auto service = std::make_unique<RpcService>(config, rpc, ticket, clock);
        // Each service gets its own counter, which its handler co-owns. A test that creates
        // several services in turn therefore waits for the newest one, and a late event from an
        // earlier service cannot satisfy that wait.
        connected = std::make_shared<std::atomic<int>>(0);
        connections.push_back(
            service->OnServerConnectedEvent.Connect([counter = connected] { ++*counter; }));
        return service;
    }

    // A service connected to the fixture's server.
    std::unique_ptr<RpcService> Connected(RpcServiceConfig rpc = {}) {
        auto service = MakeService(LoopbackConfig(server.Port()), rpc);
        service->Connect(false);
        // The client's event and the server's accept happen independently. Both are awaited
        // because tests go on to send frames from the server side, which needs the accepted
        // connection. EXPECT is used since ASSERT cannot return from a function with a result.
        EXPECT_TRUE(server.WaitFor([&] { return *connected > 0; }));
        EXPECT_TRUE(server.WaitForAccepted(1));
        return service;
    }

    // Pumps with a time step of zero, so waiting for an answer does not move the flush delay of
    // queued audit changes forward.
    bool PumpFor(RpcService& service, const std::function<bool()>& done) {
        return PumpUntil([&] { service.Pump(0.0f); }, done);
    }

    GatewayTestServer server;
    std::shared_ptr<AuthTicketService> ticket = std::make_shared<AuthTicketService>();
    // Given to each service that MakeService builds. The reconnection test advances it instead of
    // waiting for the real window to pass.
    std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
    std::shared_ptr<std::atomic<int>> connected;
    std::vector<NetEvent<>::Connection> connections;
};

TEST_F(RpcServiceFixture, SendsOneRequestInAGatewayFrameAndDeliversItsAnswerInPump) {
    // The first answer is held back until the test has tried a second
    // request, which must be refused while the first is outstanding.
    std::promise<void> release;
    // A shared future can be waited on repeatedly, so the handler also works for the second
    // request, which passes straight through once release is set. The wait is bounded, so a test
    // that ends early does not leave the server blocked for good.
    server.SetFrameHandler([held = release.get_future().share()](const Payload& frame) {
        held.wait_for(GatewayTestServer::kWait);
        return std::vector<Payload>{GatewayFrames::EchoGateway(frame)};
    });
    auto service = Connected();
    auto command = std::make_shared<TestCommand>(7, Bytes{1, 2, 3});
    ASSERT_TRUE(service->SendRpcRequest(command));
    // The first answer is still held by the server, so this refusal does not depend on timing.
    EXPECT_FALSE(service->SendRpcRequest(std::make_shared<TestCommand>()));
    release.set_value();

    ASSERT_TRUE(PumpFor(*service, [&] { return !command->answers.empty(); }));
    EXPECT_EQ(command->answers.front().responseBody, (Bytes{1, 2, 3}));
    EXPECT_FALSE(service->HasOutgoingRequest());
    EXPECT_EQ(service->Status(), RpcRequestStatus::Responded);

    // The frame recorded by the server is decoded twice: once as the gateway envelope with its
    // header, then as the RpcRequest inside it. The ticket must appear in both.
    const auto frame = GatewayFrames::DecodeGatewayRequest(server.Frames().front());
    EXPECT_EQ(frame.dataType, GatewayRequestType::SendData);
    ASSERT_TRUE(frame.header.has_value());
    EXPECT_EQ(frame.header->platform, Platform::IOS);
    EXPECT_EQ(frame.header->version, "1.0.0.0");
    EXPECT_EQ(frame.header->service, "PlayerService");
    // The header repeats the request id as text, so id 1 gives the token 1.
    EXPECT_EQ(frame.header->tokenid, "1");
    EXPECT_EQ(frame.header->authentication, "ticket-1");
    EXPECT_EQ(frame.header->userId, "user-9");
    const RpcRequest request = GatewayFrames::DecodeRequest(server.Frames().front());
    EXPECT_EQ(request.id, 1);
    EXPECT_EQ(request.requestType, 7);
    EXPECT_EQ(request.authenticationTicket, "ticket-1");
    EXPECT_EQ(command->prepared, 1);

    // The next request gets the next id.
    auto second = std::make_shared<TestCommand>();
    ASSERT_TRUE(service->SendRpcRequest(second));
    ASSERT_TRUE(PumpFor(*service, [&] { return !second->answers.empty(); }));
    EXPECT_EQ(second->answers.front().id, 2);
}

TEST_F(RpcServiceFixture, SleepsUntilAnAnswerIsQueuedAndLeavesItForPump) {
    server.SetFrameHandler([](const Payload& frame) {
        return std::vector<Payload>{GatewayFrames::EchoGateway(frame)};
    });
    auto service = Connected();
    // Nothing is on its way: the wait ends at its limit.
    EXPECT_FALSE(service->WaitForResponses(std::chrono::milliseconds(1)));

    // A thread already asleep is woken by the answer.
    auto woken = std::async(std::launch::async,
                            [&] { return service->WaitForResponses(GatewayTestServer::kWait); });
    auto command = std::make_shared<TestCommand>(7, Bytes{4, 5});
    ASSERT_TRUE(service->SendRpcRequest(command));
    EXPECT_TRUE(woken.get());
    // Waiting does not take the answer out of the queue: a second wait succeeds as well, and the
    // command has still received nothing until Pump runs.
    EXPECT_TRUE(service->WaitForResponses(GatewayTestServer::kWait));
    EXPECT_TRUE(command->answers.empty());

    service->Pump(0.0f);
    ASSERT_EQ(command->answers.size(), 1u);
    EXPECT_EQ(command->answers.front().responseBody, (Bytes{4, 5}));
    // Pump has emptied the queue, so this wait runs to its limit again.
    EXPECT_FALSE(service->WaitForResponses(std::chrono::milliseconds(1)));
}

// One request draws three replies: a push, an answer whose id matches no request, and an error
// answer. The push and the stray answer go to the push event, and the error goes to the command's
// error list instead of its answers.
TEST_F(RpcServiceFixture, RoutesErrorsPushesAndStrayAnswers) {
    server.SetFrameHandler([](const Payload& frame) {
        const RpcRequest request = GatewayFrames::DecodeRequest(frame);
        RpcResponse failed = GatewayFrames::AnswerTo(request);
        failed.error.emplace().message = "no such player";
        RpcResponse stray = GatewayFrames::AnswerTo(request);
        // Turns id 1 into 101, which matches no outstanding request.
        stray.id += 100;
        RpcResponse push;
        push.serverPush = true;
        push.id = request.id;  // a push is a push even with the request's id
        push.requestType = request.requestType;
        return std::vector<Payload>{GatewayFrames::Gateway(push), GatewayFrames::Gateway(stray),
                                    GatewayFrames::Gateway(failed, true)};
    });
    auto service = Connected();
    std::vector<RpcResponse> pushes;
    auto pushConnection =
        service->OnServerPushEvent.Connect([&](const RpcResponse& r) { pushes.push_back(r); });
    auto command = std::make_shared<TestCommand>();
    ASSERT_TRUE(service->SendRpcRequest(command));
    // The error answer is sent last, so once it has been delivered both earlier replies have
    // passed through the push event.
    ASSERT_TRUE(PumpFor(*service, [&] { return !command->errors.empty(); }));
    EXPECT_TRUE(command->answers.empty());
    EXPECT_EQ(command->errors.front().error->message, "no such player");
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_TRUE(pushes[0].serverPush);
    EXPECT_EQ(pushes[1].id, 101);
}

// A handler may call Pump while an outer Pump is still delivering. Each answer must then be handed
// out once, by whichever of the two calls took it from the queue.
TEST_F(RpcServiceFixture, DeliversEachQueuedAnswerOnceWhenAPushHandlerPumpsAgain) {
    server.SetFrameHandler([](const Payload& frame) {
        const RpcRequest request = GatewayFrames::DecodeRequest(frame);
        std::vector<Payload> replies;
        for (std::int32_t code = 1; code <= 3; ++code) {
            RpcResponse push;
            push.serverPush = true;
            push.id = code;
            replies.push_back(GatewayFrames::Gateway(push));
        }
        replies.push_back(GatewayFrames::Gateway(GatewayFrames::AnswerTo(request)));
        return replies;
    });
    auto service = Connected();
    std::vector<std::int32_t> pushes;
    auto pushConnection = service->OnServerPushEvent.Connect([&](const RpcResponse& r) {
        pushes.push_back(r.id);
        // Whatever has arrived meanwhile is delivered here, ahead of the rest
        // of the outer Pump's list.
        service->Pump(0.0f);
    });
    auto command = std::make_shared<TestCommand>();
    ASSERT_TRUE(service->SendRpcRequest(command));
    ASSERT_TRUE(PumpFor(*service, [&] { return !command->answers.empty() && pushes.size() >= 3; }));
    // Further pumps after everything has arrived would expose an answer that was left behind and
    // delivered again.
    for (int i = 0; i < 3; ++i)
        service->Pump(0.0f);
    // The order depends on how many pushes were queued when each Pump began, since a nested call
    // can overtake the outer one. The test therefore compares the set, not the sequence.
    std::sort(pushes.begin(), pushes.end());
    EXPECT_EQ(pushes, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(command->answers.size(), 1u);
}

TEST_F(RpcServiceFixture, ReportsGatewayNoticesWithoutProcessingTheirPayload) {
    auto service = Connected();
    // The gateway notices are raised as frames arrive, off the test's thread, so their results are
    // atomic or guarded by the lock. Pushes are delivered inside Pump on the test's own thread and
    // need neither.
    std::atomic<int> maintenance{0};
    std::atomic<int> receiveFailures{0};
    std::mutex lock;
    std::vector<std::pair<std::string, std::int32_t>> redirects;
    std::vector<std::pair<bool, std::string>> versions;
    std::vector<RpcResponse> pushes;
    auto c1 = service->OnMaintenanceEvent.Connect([&] { ++maintenance; });
    auto c2 = service->OnRedirectHostEvent.Connect([&](const std::string& host, std::int32_t port) {
        std::lock_guard guard(lock);
        redirects.emplace_back(host, port);
    });
    auto c3 = service->OnNewerVersionEvent.Connect(
        [&](bool forced, const std::optional<VersionInfoTO>& info) {
            std::lock_guard guard(lock);
            versions.emplace_back(forced, info ? info->latestVersion.value_or("") : "none");
        });
    auto c4 =
        service->OnServerPushEvent.Connect([&](const RpcResponse& r) { pushes.push_back(r); });
    auto c5 = service->OnReceivingFailureEvent.Connect([&] { ++receiveFailures; });

    RpcResponse push;
    push.serverPush = true;
    push.serverTime = 77;
    // The same push rides along with each status. For maintenance, forced upgrade and redirect it
    // must be dropped, so just the GW_ERROR frame and the version notice below yield a push, two
    // in all.
    server.SendFrame(GatewayFrames::Status(GatewayStatus::GW_UNDER_MAINTENANCE, push));
    server.SendFrame(GatewayFrames::Status(GatewayStatus::GW_FORCED_UPGRADE_REQUIRED, push));
    server.SendFrame(GatewayFrames::Status(GatewayStatus::GW_REDIRECT, push));
    // Any other status is handled like GW_OK.
    server.SendFrame(GatewayFrames::Gateway(push, false, GatewayStatus::GW_ERROR));
    RespGatewayMessage notice;
    // A version notice in an otherwise normal header is reported as not forced, and its payload is
    // still handled.
    notice.header.emplace().newversion.emplace().latestVersion = "3.1";
    notice.rpcPayload = MessageWriter::ToBytes(push);
    server.SendFrame(MessageWriter::ToBytes(notice));
    server.SendFrame({0xFF, 0xFF});  // not a gateway frame at all

    // The unreadable frame is sent last, so when its failure has been counted the notices before
    // it have been handled too.
    ASSERT_TRUE(PumpFor(*service, [&] { return pushes.size() == 2 && receiveFailures == 1; }));
    EXPECT_EQ(maintenance, 1);
    std::lock_guard guard(lock);
    EXPECT_EQ(redirects,
              (std::vector<std::pair<std::string, std::int32_t>>{{"gw2.example", 9100}}));
    EXPECT_EQ(versions, (std::vector<std::pair<bool, std::string>>{{true, "9.9"}, {false, "3.1"}}));
    EXPECT_EQ(pushes[0].serverTime, 77);
}

TEST_F(RpcServiceFixture, SendsTenAuditChangesAsOneRequestAtOnceAndRefusesMoreWhileSent) {
    auto service = Connected();
    for (int i = 0; i < 10; ++i) {
        // The tenth change completes the batch and sends it from within this call, and it still
        // returns true because the change is part of that request.
        EXPECT_TRUE(service->QueueAuditChange("Audit", std::make_shared<TestAudit>(i))) << i;
    }
    EXPECT_EQ(service->Status(), RpcRequestStatus::Sent);
    // The batch is now the outstanding request, so an eleventh change has no queue to join and the
    // caller must offer it again later.
    EXPECT_FALSE(service->QueueAuditChange("Audit", std::make_shared<TestAudit>(10)));

    ASSERT_TRUE(server.WaitForFrames(1));
    const RpcRequest request = GatewayFrames::DecodeRequest(server.Frames().front());
    ASSERT_EQ(request.auditChanges.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // The ids are positions within the request, counted from 0, and are unrelated to the
        // request's own id.
        EXPECT_EQ(request.auditChanges[i].id, i);
        EXPECT_EQ(request.auditChanges[i].auditType, i);
        EXPECT_TRUE(request.auditChanges[i].body.has_value());
        EXPECT_FALSE(request.auditChanges[i].header.has_value());
    }
    EXPECT_EQ(request.requestType, 0);
    EXPECT_EQ(GatewayFrames::DecodeGatewayRequest(server.Frames().front()).header->service,
              "Audit");
}

TEST_F(RpcServiceFixture, FlushesTheFirstServicesAuditsWhenASecondServiceQueues) {
    auto service = Connected();
    EXPECT_TRUE(service->QueueAuditChange("First", std::make_shared<TestAudit>(1)));
    EXPECT_EQ(service->Status(), RpcRequestStatus::Queueing);
    // A gateway header names a single service, so changes for two services cannot share a request.
    // The call sends what is queued for First and returns false: the second change has not been
    // taken.
    EXPECT_FALSE(service->QueueAuditChange("Second", std::make_shared<TestAudit>(2)));
    EXPECT_EQ(service->Status(), RpcRequestStatus::Sent);
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_EQ(GatewayFrames::DecodeGatewayRequest(server.Frames().front()).header->service,
              "First");
}

TEST_F(RpcServiceFixture, SendsAQueuedChangeAboutTheFlushDelayAfterPumpFirstSeesIt) {
    auto service = Connected();
    EXPECT_TRUE(service->QueueAuditChange("Audit", std::make_shared<TestAudit>(1)));
    // The steps add up to 4.0, then 4.9, where the change must still be queued, and 5.1, where it
    // must have been sent. The margins around the delay keep float rounding out of the result.
    for (int second = 0; second < 4; ++second)
        service->Pump(1.0f);
    EXPECT_EQ(service->Status(), RpcRequestStatus::Queueing);
    service->Pump(0.9f);
    EXPECT_EQ(service->Status(), RpcRequestStatus::Queueing);
    service->Pump(0.2f);
    EXPECT_EQ(service->Status(), RpcRequestStatus::Sent);
    ASSERT_TRUE(server.WaitForFrames(1));
}

TEST_F(RpcServiceFixture, ResendsWithNewIdsAfterSendErrorsThenGivesUp) {
    auto service = Connected();
    std::vector<std::shared_ptr<IRpcCommand>> failed;
    std::atomic<int> sendingIssues{0};
    // The errors are fed in from the test's thread below, so this list needs no lock.
    auto c1 = service->OnRequestSendingFailureEvent.Connect(
        [&](std::shared_ptr<IRpcCommand> cmd, const NetworkError&) { failed.push_back(cmd); });
    auto c2 = service->OnSignalNetworkIssueEvent.Connect([&](NetworkIssueSignalType type) {
        if (type == NetworkIssueSignalType::Sending) ++sendingIssues;
    });
    auto command = std::make_shared<TestCommand>();
    ASSERT_TRUE(service->SendRpcRequest(command));
    // The connection reports send errors on its I/O threads; these stand in.
    const NetworkError error("connection reset");
    // Each of the first two errors sends the command again under a fresh id, which gives the ids
    // 1, 2 and 3. The third error uses up the retries.
    service->OnSendError({}, error);
    service->OnSendError({}, error);
    ASSERT_TRUE(server.WaitForFrames(3));
    std::vector<std::int32_t> ids;
    for (const Payload& frame : server.Frames())
        ids.push_back(GatewayFrames::DecodeRequest(frame).id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(failed.empty());

    service->OnSendError({}, error);
    ASSERT_EQ(failed.size(), 1u);
    // The very command that was sent comes back, so a caller can match the failure to its own
    // object. The service is then free for another request.
    EXPECT_EQ(failed.front(), command);
    EXPECT_FALSE(service->HasOutgoingRequest());
    EXPECT_EQ(service->Status(), RpcRequestStatus::NoRequest);
    // Every send error raises a signal, including the one that ends in giving up.
    EXPECT_EQ(sendingIssues, 3);
}

TEST_F(RpcServiceFixture, SignalsAFlushDelayForARequestAlreadySent) {
    auto service = Connected();
    std::atomic<int> delays{0};
    auto c = service->OnSignalNetworkIssueEvent.Connect([&](NetworkIssueSignalType type) {
        if (type == NetworkIssueSignalType::FlushDelay) ++delays;
    });
    ASSERT_TRUE(service->SendRpcRequest(std::make_shared<TestCommand>()));
    // With a request already sent, Flush just signals the delay.
    service->Flush();
    EXPECT_EQ(delays, 1);
    // ForceFlush sends the outstanding request again although no error was reported, and the copy
    // takes the next id, 2.
    service->ForceFlush();
    ASSERT_TRUE(server.WaitForFrames(2));
    EXPECT_EQ(GatewayFrames::DecodeRequest(server.Frames()[1]).id, 2);
}

TEST_F(RpcServiceFixture, ReconnectsForTheWindowAfterADisconnectionThenLosesTheConnection) {
    auto service = Connected();
    std::atomic<int> reconnecting{0};
    std::atomic<int> lost{0};
    auto c1 = service->OnSignalNetworkIssueEvent.Connect([&](NetworkIssueSignalType type) {
        if (type == NetworkIssueSignalType::Reconnecting) ++reconnecting;
    });
    auto c2 = service->OnLoseConnectionEvent.Connect([&] { ++lost; });

    // Listening has to stop first; otherwise the service could reconnect as soon as its connection
    // closed, and no attempt would be refused.
    server.StopListening();
    server.CloseConnections();
    // Every refused attempt reports a failure that starts the next attempt.
    ASSERT_TRUE(server.WaitFor([&] { return reconnecting >= 5; }));
    EXPECT_EQ(lost, 0);

    // Moves the service's clock past the reconnection window at once. Up to here the attempts kept
    // failing without the connection being declared lost.
    clock->Advance(180'000);
    ASSERT_TRUE(server.WaitFor([&] { return lost >= 1; }));
    // No attempt follows the lost connection.
    const int afterLoss = reconnecting;
    service->Client().Close();
    // One more signal is tolerated because an attempt may already have been under way when the
    // count was read. Closing the client first stops further ones.
    EXPECT_LE(reconnecting - afterLoss, 1);
    EXPECT_EQ(lost, 1);
}

// The reconnection window applies after a connection has been established. A service that never
// had one must report the loss straight away, without retrying.
TEST_F(RpcServiceFixture, LosesTheConnectionAtOnceWhenTheFirstConnectFails) {
    server.StopListening();
    std::atomic<int> lost{0};
    auto service = MakeService(LoopbackConfig(server.Port()));
    // Subscribed before Connect, so the event cannot be raised before somebody listens.
    auto c = service->OnLoseConnectionEvent.Connect([&] { ++lost; });
    service->Connect(false);
    ASSERT_TRUE(server.WaitFor([&] { return lost == 1; }));
    EXPECT_FALSE(service->IsConnected());
}

TEST_F(RpcServiceFixture, ReportsTheEndOfTheStreamAsAReceiveFailureOnTheGatewayPath) {
    auto service = Connected();
    std::atomic<int> failures{0};
    auto c = service->OnReceivingFailureEvent.Connect([&] { ++failures; });
    // With gateway framing, the end of the stream is raised as a receive failure and needs no
    // Pump. The bare path in the next test reports it as a push instead.
    server.CloseConnections();
    ASSERT_TRUE(server.WaitFor([&] { return failures == 1; }));
}

TEST_F(RpcServiceFixture, SendsBareRequestsAndDeliversTheEndOfTheStreamAsAPush) {
    RpcServiceConfig rpc;
    // Without the gateway, an RpcRequest travels as the frame itself, so the server must decode
    // and answer with the Bare helpers.
    rpc.isGatewayRequest = false;
    server.SetFrameHandler([](const Payload& frame) {
        return std::vector<Payload>{
            GatewayFrames::Bare(GatewayFrames::AnswerTo(GatewayFrames::DecodeBareRequest(frame)))};
    });
    auto service = Connected(rpc);
    std::vector<RpcResponse> pushes;
    auto c = service->OnServerPushEvent.Connect([&](const RpcResponse& r) { pushes.push_back(r); });
    auto command = std::make_shared<TestCommand>(3, Bytes{9});
    ASSERT_TRUE(service->SendRpcRequest(command));
    ASSERT_TRUE(PumpFor(*service, [&] { return !command->answers.empty(); }));
    EXPECT_EQ(command->answers.front().responseBody, Bytes{9});

    // Turns reconnection off so that closing the connection has the one effect checked here.
    service->handleDisconnections = false;
    server.CloseConnections();
    ASSERT_TRUE(PumpFor(*service, [&] { return pushes.size() == 1; }));
    // The end of the stream shows up as a response with default fields, id 0 and no body. A push
    // handler on this path has to expect it.
    EXPECT_EQ(pushes.front().id, 0);
    EXPECT_FALSE(pushes.front().responseBody.has_value());
}

TEST_F(RpcServiceFixture, SendsASingletonRpcOutsideTheOutstandingRequest) {
    auto service = Connected();
    auto outstanding = std::make_shared<TestCommand>();
    ASSERT_TRUE(service->SendRpcRequest(outstanding));
    TestCommand singleton(11, Bytes{5});
    service->SendSingletonRpc(singleton);
    ASSERT_TRUE(server.WaitForFrames(2));
    const RpcRequest sent = GatewayFrames::DecodeRequest(server.Frames()[1]);
    // Singletons carry id 0, outside the numbering that starts at 1, yet they are authenticated
    // like any other request. The outstanding command stays current and keeps waiting for its own
    // answer.
    EXPECT_EQ(sent.id, 0);
    EXPECT_EQ(sent.authenticationTicket, "ticket-1");
    EXPECT_EQ(service->CurrentRequest(), outstanding);
}

TEST_F(RpcServiceFixture, RoutineEndsWhenTheAnswerArrives) {
    server.SetFrameHandler([](const Payload& frame) {
        return std::vector<Payload>{GatewayFrames::EchoGateway(frame)};
    });
    auto service = Connected();
    auto command = std::make_shared<TestCommand>();
    auto routine = service->SendRpcRequestRoutine(command);
    // The routine watches the outstanding request and Pump delivers answers, so a frame has to run
    // both.
    ASSERT_TRUE(PumpUntil(
        [&] {
            service->Pump(0.0f);
            routine->Update(0.2f);
        },
        [&] { return !routine->Running(); }));
    // The request clears when its answer is queued; the answer may have come
    // after the last Pump, and the next one delivers it.
    service->Pump(0.0f);
    EXPECT_EQ(command->answers.size(), 1u);
}

TEST_F(RpcServiceFixture, RoutineResendsAfterEachUnansweredWaitThenGivesUp) {
    auto service = Connected();  // the server never answers
    int failures = 0;
    auto c = service->OnRequestSendingFailureEvent.Connect(
        [&](std::shared_ptr<IRpcCommand>, const NetworkError&) { ++failures; });
    auto command = std::make_shared<TestCommand>(7, Bytes{1}, 1);  // waits 1 s = 5 polls
    auto routine = service->SendRpcRequestRoutine(command);
    int frames = 0;
    // Update returns whether the routine is still running. The limit of 100 keeps a routine that
    // never ends from hanging the test. Pump is not called, so the resends come from the routine
    // alone.
    while (routine->Update(0.2f) && frames < 100)
        ++frames;
    EXPECT_FALSE(routine->Running());
    // Three sends lead to a single failure report, raised when the last wait has also gone
    // unanswered.
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(server.WaitForFrames(3));
    std::vector<std::int32_t> ids;
    for (const Payload& frame : server.Frames())
        ids.push_back(GatewayFrames::DecodeRequest(frame).id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(service->HasOutgoingRequest());
}

// The routine first gives the outstanding request time to clear, then replaces it. The stuck
// command is still current right after the routine is created.
TEST_F(RpcServiceFixture, RoutineTakesOverFromAnOutstandingRequestThatNeverClears) {
    auto service = Connected();
    auto stuck = std::make_shared<TestCommand>(1, Bytes{1}, 1);
    ASSERT_TRUE(service->SendRpcRequest(stuck));
    auto command = std::make_shared<TestCommand>(2, Bytes{2}, 1);
    auto routine = service->SendRpcRequestRoutine(command);
    EXPECT_EQ(service->CurrentRequest(), stuck);
    // Six updates of 0.2 s make 1.2 s, just more than the 1 s wait given to both commands.
    for (int frame = 0; frame < 6; ++frame)
        routine->Update(0.2f);
    EXPECT_EQ(service->CurrentRequest(), command);
}

TEST_F(RpcServiceFixture, LeavesTheTicketFieldsOutWhenThereIsNoTicket) {
    // Cleared before the service connects. Without a ticket the fields must be absent from the
    // wire, not present and empty, both for ordinary requests and for singletons.
    ticket->SetTicket(std::nullopt);
    ticket->SetUserId(std::nullopt);
    auto service = Connected();
    ASSERT_TRUE(service->SendRpcRequest(std::make_shared<TestCommand>()));
    TestCommand singleton(11, Bytes{5});
    service->SendSingletonRpc(singleton);
    ASSERT_TRUE(server.WaitForFrames(2));
    for (const Payload& sent : server.Frames()) {
        const auto frame = GatewayFrames::DecodeGatewayRequest(sent);
        ASSERT_TRUE(frame.header.has_value());
        EXPECT_FALSE(frame.header->authentication.has_value());
        EXPECT_FALSE(frame.header->userId.has_value());
        EXPECT_FALSE(GatewayFrames::DecodeRequest(sent).authenticationTicket.has_value());
    }
    EXPECT_FALSE(ticket->Authorised());
}

TEST_F(RpcServiceFixture, NumbersRequestsFromOneAgainAfterTheLargestId) {
    auto service = Connected();
    // The value set is the last id used, so the next request gets 2147483647, the largest 32-bit
    // integer. Counting on from there would overflow, so numbering returns to 1 and passes over 0,
    // the id singletons carry.
    service->SetRequestSequenceId(2147483646);
    ASSERT_TRUE(service->SendRpcRequest(std::make_shared<TestCommand>()));
    service->ForceFlush();
    ASSERT_TRUE(server.WaitForFrames(2));
    const auto frames = server.Frames();
    EXPECT_EQ(GatewayFrames::DecodeRequest(frames[0]).id, 2147483647);
    EXPECT_EQ(GatewayFrames::DecodeRequest(frames[1]).id, 1);
    EXPECT_EQ(GatewayFrames::DecodeGatewayRequest(frames[1]).header->tokenid, "1");
}

TEST_F(RpcServiceFixture, ResendsTheAuditChangesAgainBehindTheFirstCopy) {
    auto service = Connected();
    EXPECT_TRUE(service->QueueAuditChange("Audit", std::make_shared<TestAudit>(4)));
    EXPECT_TRUE(service->QueueAuditChange("Audit", std::make_shared<TestAudit>(5)));
    service->Flush();
    service->OnSendError({}, NetworkError("connection reset"));
    ASSERT_TRUE(server.WaitForFrames(2));
    const RpcRequest resent = GatewayFrames::DecodeRequest(server.Frames()[1]);
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
    for (const AuditChangeRequest& change : resent.auditChanges)
        changes.emplace_back(change.id, change.auditType);
    // The resent request holds both changes twice, with ids starting at 0 again for the second
    // copy. Ids can therefore repeat within one request.
    EXPECT_EQ(changes,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 4}, {1, 5}, {0, 4}, {1, 5}}));
}

TEST_F(RpcServiceFixture, GivesARequestUpAfterARealWriteFailure) {
    // The server accepts the connection but leaves its data unread, so the client's write stalls
    // once the socket buffers are full and then runs into the 1 s send timeout.
    server.SetReadPaused(true);
    NetworkConfig config = LoopbackConfig(server.Port());
    config.tcpSendTimeoutSeconds = 1;
    RpcServiceConfig rpc;
    // With no retries the first write error is final, so the test needs just one timeout.
    rpc.RpcMaxRetries = 0;
    auto service = MakeService(config, rpc);
    // A reconnection would make IsConnected true again and hide the closing awaited at the end.
    service->handleDisconnections = false;
    std::mutex lock;
    std::vector<std::pair<std::shared_ptr<IRpcCommand>, std::string>> failed;
    auto c = service->OnRequestSendingFailureEvent.Connect(
        [&](std::shared_ptr<IRpcCommand> cmd, const NetworkError& e) {
            std::lock_guard guard(lock);
            failed.emplace_back(cmd, e.Message());
        });
    service->Connect(false);
    ASSERT_TRUE(server.WaitFor([&] { return *connected > 0; }));
    // More than the socket buffers of both ends hold while nobody reads.
    auto command = std::make_shared<TestCommand>(7, Bytes(16 << 20, 1));
    ASSERT_TRUE(service->SendRpcRequest(command));
    ASSERT_TRUE(server.WaitFor([&] {
        std::lock_guard guard(lock);
        return !failed.empty();
    }));
    // The connection closes right after it has reported the failure.
    EXPECT_TRUE(server.WaitFor([&] { return !service->IsConnected(); }));
    std::lock_guard guard(lock);
    EXPECT_EQ(failed.front().first, command);
    EXPECT_FALSE(failed.front().second.empty());
    EXPECT_FALSE(service->HasOutgoingRequest());
}

TEST_F(RpcServiceFixture, StaysClosedAfterCloseUntilTheNextConnect) {
    RpcServiceConfig rpc;
    // Delays this short make an unwanted reconnection show up well within the 300 ms allowed
    // below.
    rpc.reconnectMinDelayMS = 1;
    rpc.reconnectMaxDelayMS = 1;
    auto service = Connected(rpc);
    std::atomic<int> lost{0};
    auto c = service->OnLoseConnectionEvent.Connect([&] { ++lost; });
    // Closing on request is neither a disconnection to recover from nor a lost connection, so no
    // attempt follows and no event is raised.
    service->Close();
    EXPECT_FALSE(service->IsConnected());
    // A reconnection would have come within a few milliseconds.
    EXPECT_FALSE(server.WaitForAccepted(2, std::chrono::milliseconds(300)));
    EXPECT_EQ(lost, 0);

    service->Connect(false);
    // The server counts accepted connections from its start, so the second one is the result of
    // this Connect.
    EXPECT_TRUE(server.WaitForAccepted(2));
}

TEST_F(RpcServiceFixture, PacesReconnectionAttemptsWithGrowingDelays) {
    RpcServiceConfig rpc;
    rpc.reconnectMinDelayMS = 20;
    rpc.reconnectMaxDelayMS = 80;
    auto service = Connected(rpc);
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> attempts;
    auto c = service->OnSignalNetworkIssueEvent.Connect([&](NetworkIssueSignalType type) {
        if (type != NetworkIssueSignalType::Reconnecting) return;
        std::lock_guard guard(lock);
        attempts.push_back(std::chrono::steady_clock::now());
    });
    server.StopListening();
    server.CloseConnections();
    ASSERT_TRUE(server.WaitFor([&] {
        // Six attempts are needed for five gaps. The handler runs on another thread, so the list
        // is read under the lock.
        std::lock_guard guard(lock);
        return attempts.size() >= 6;
    }));
    std::lock_guard guard(lock);
    // Each delay is drawn from the upper half of 20, 40, 80, 80, 80 ms.
    const int atLeastMs[] = {10, 20, 40, 40, 40};
    // The first gap is at least 10 ms, half of 20, and later ones at least 40, half of the 80 ms
    // maximum. Upper bounds are left unchecked because a busy machine can stretch any gap.
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(attempts[i + 1] - attempts[i], std::chrono::milliseconds(atLeastMs[i])) << i;
    }
}

TEST_F(RpcServiceFixture, RefusesACompressedAnswerThatInflatesPastTheLimit) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> maxInflatedLength;
        std::size_t bodySize;
        bool delivered;
    };
    // The limit follows maxFrameLength unless it is set on its own.
    const Case cases[] = {{"within the frame limit", std::nullopt, 60'000, true},
                          {"past the frame limit", std::nullopt, 70'000, false},
                          {"past its own limit", 1'000, 2'000, false}};
    for (const Case& c : cases) {
        // A server for each case, so that accepted connections are counted from zero and nothing
        // is left over from the previous one.
        GatewayTestServer gateway;
        NetworkConfig config = LoopbackConfig(gateway.Port());
        config.maxFrameLength = 64 * 1024;
        config.maxInflatedLength = c.maxInflatedLength;
        auto service = MakeService(config);
        std::atomic<int> failures{0};
        std::vector<RpcResponse> pushes;
        auto c1 = service->OnReceivingFailureEvent.Connect([&] { ++failures; });
        auto c2 =
            service->OnServerPushEvent.Connect([&](const RpcResponse& r) { pushes.push_back(r); });
        service->Connect(false);
        ASSERT_TRUE(gateway.WaitFor([&] { return *connected > 0; })) << c.name;
        ASSERT_TRUE(gateway.WaitForAccepted(1)) << c.name;
        RpcResponse push;
        push.serverPush = true;
        // Equal bytes compress to a small fraction of their size, so the frame itself stays below
        // the limit and the inflated length is what gets tested.
        push.responseBody = Bytes(c.bodySize, 0);
        gateway.SendFrame(GatewayFrames::Gateway(push, true));
        // Ends on either outcome, so a wrong one is reported by the checks below instead of as a
        // timeout.
        ASSERT_TRUE(PumpFor(*service, [&] { return failures + pushes.size() > 0; })) << c.name;
        EXPECT_EQ(pushes.size(), c.delivered ? 1u : 0u) << c.name;
        EXPECT_EQ(failures, c.delivered ? 0 : 1) << c.name;
    }
}

TEST_F(RpcServiceFixture, ClosesTheConnectionWhenAnswersOutgrowTheQueue) {
    RpcServiceConfig rpc;
    rpc.maxQueuedResponseBytes = 10'000;
    auto service = Connected(rpc);
    // Keeps the connection closed after the overflow, so the state checked below is final.
    service->handleDisconnections = false;
    std::atomic<int> failures{0};
    std::vector<RpcResponse> pushes;
    auto c1 = service->OnReceivingFailureEvent.Connect([&] { ++failures; });
    auto c2 =
        service->OnServerPushEvent.Connect([&](const RpcResponse& r) { pushes.push_back(r); });
    RpcResponse push;
    push.serverPush = true;
    push.responseBody = Bytes(4'000, 3);
    // Two bodies of 4,000 bytes fit into the 10,000 allowed; a third would bring the total to
    // 12,000.
    for (int i = 0; i < 3; ++i)
        server.SendFrame(GatewayFrames::Gateway(push));
    // Nobody pumps: the third push finds the queue full.
    ASSERT_TRUE(server.WaitFor([&] { return failures > 0; }));
    EXPECT_TRUE(server.WaitFor([&] { return server.OpenConnectionCount() == 0; }));
    EXPECT_FALSE(service->IsConnected());
    // Answers queued before the limit was reached survive the closing and are still delivered, and
    // the closing itself adds no second failure.
    service->Pump(0.0f);
    EXPECT_EQ(pushes.size(), 2u);
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace runmat
