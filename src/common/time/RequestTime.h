#pragma once
// The time stamp of one request, as its sender recorded it.

#include <cstdint>

namespace runmat {

class RequestTime {
  public:
    std::int64_t timestamp = 0;
};

}  // namespace runmat
