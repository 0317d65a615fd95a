#pragma once
// An RPC command for the service tests: a fixed service, type and body, and
// a record of the answers delivered to it (on the main thread, in Pump).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "net/rpc/IRpcCommand.h"

namespace runmat::test {

class TestCommand : public IRpcCommand {
  public:
    explicit TestCommand(std::int32_t type = 7, Bytes body = {0x42}, std::int64_t waitTime = 0)
        : type_(type), waitTime_(waitTime) {
        request_.requestBody = std::move(body);
    }

    std::string ServiceName() override { return "PlayerService"; }
    std::int32_t RpcType() override { return type_; }
    RpcRequest& GetRpcRequest() override { return request_; }
    void PrepareRpcRequest() override { ++prepared; }
    void ReceivedError(const RpcResponse& response) override { errors.push_back(response); }
    void ReceivedResponseBody(const RpcResponse& response) override { answers.push_back(response); }
    std::int64_t WaitTime() override { return waitTime_; }

    std::vector<RpcResponse> answers;
    std::vector<RpcResponse> errors;
    std::atomic<int> prepared{0};

  private:
    RpcRequest request_;
    std::int32_t type_;
    std::int64_t waitTime_;
};

}  // namespace runmat::test
