#include "net/transport/IoThreads.h"

#include <thread>

#include <asio/executor_work_guard.hpp>

namespace runmat {

namespace {

struct SharedIo {
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};

    SharedIo() {
        for (int i = 0; i < IoThreads::kThreadCount; ++i) {
            std::thread([this] { context.run(); }).detach();
        }
    }
};

}  // namespace

asio::io_context& IoThreads::Context() {
    // Deliberately never destroyed: detached I/O threads run it until exit.
    static SharedIo* const shared = new SharedIo();
    return shared->context;
}

}  // namespace runmat
