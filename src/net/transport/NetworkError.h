#pragma once
// The error handed to listeners with a send or receive failure: the system
// error code when there is one, and a message a person can read.

#include <string>
#include <system_error>
#include <utility>

namespace runmat {

class NetworkError {
  public:
    NetworkError() = default;
    explicit NetworkError(std::error_code code) : code_(code), message_(code.message()) {}
    explicit NetworkError(std::string message) : message_(std::move(message)) {}
    NetworkError(std::error_code code, std::string message)
        : code_(code), message_(std::move(message)) {}

    const std::error_code& Code() const { return code_; }
    const std::string& Message() const { return message_; }

  private:
    std::error_code code_;
    std::string message_;
};

}  // namespace runmat
