#pragma once
// The authentication ticket the RPC service attaches to every request. The
// application fills it (from its login flow) on any thread; the service reads
// the ticket and user id at every send, also on I/O threads when it resends,
// so every access goes through a lock.

#include <cstdint>
#include <mutex>
#include <string>

namespace runmat {

class AuthTicketService {
  public:
    std::string Ticket() const;
    void SetTicket(std::string ticket);
    std::int64_t ExpiryTime() const;
    void SetExpiryTime(std::int64_t expiryTime);
    std::string DeviceId() const;
    void SetDeviceId(std::string deviceId);
    std::string UserId() const;
    void SetUserId(std::string userId);

    // A non-empty ticket is present.
    bool Authorised() const;

  private:
    mutable std::mutex lock_;
    std::string ticket;
    std::int64_t expiryTime = 0;
    std::string deviceId;
    std::string userId;
};

}  // namespace runmat
