#pragma once
// The authentication ticket the RPC service attaches to every request. The
// application fills it (from its login flow) on any thread; the service reads
// the ticket and user id at every send, also on I/O threads when it resends,
// so every access goes through a lock. The ticket and user id start with no
// value; a request then carries no ticket fields at all.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace runmat {

class AuthTicketService {
  public:
    std::optional<std::string> Ticket() const;
    // std::nullopt drops the ticket (a logout).
    void SetTicket(std::optional<std::string> ticket);
    std::int64_t ExpiryTime() const;
    void SetExpiryTime(std::int64_t expiryTime);
    std::string DeviceId() const;
    void SetDeviceId(std::string deviceId);
    std::optional<std::string> UserId() const;
    void SetUserId(std::optional<std::string> userId);

    // A non-empty ticket is present.
    bool Authorised() const;

  private:
    mutable std::mutex lock_;
    std::optional<std::string> ticket;
    std::int64_t expiryTime = 0;
    std::string deviceId;
    std::optional<std::string> userId;
};

}  // namespace runmat
