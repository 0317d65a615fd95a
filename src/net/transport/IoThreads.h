#pragma once
// The process-wide asynchronous-I/O threads on which TCP connects, reads and
// writes complete. Started on first use and kept for the life of the
// process, so a completion can never outlive the context that runs it.

#include <asio/io_context.hpp>

namespace runmat {

class IoThreads {
  public:
    static constexpr int kThreadCount = 1;

    static asio::io_context& Context();

  private:
    IoThreads();
};

}  // namespace runmat
