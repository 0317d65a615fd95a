/*
 * Lock-guarded access to the login state. Each getter returns a copy made under the lock, so the
 * caller can keep it while another thread sets a new value. Reading ticket and user id takes two
 * calls, and a change may fall between them.
 */
#include "net/rpc/AuthTicketService.h"

namespace runmat {

std::optional<std::string> AuthTicketService::Ticket() const {
    std::lock_guard guard(lock_);
    return ticket;
}

void AuthTicketService::SetTicket(std::optional<std::string> value) {
    std::lock_guard guard(lock_);
    ticket = std::move(value);
}

std::int64_t AuthTicketService::ExpiryTime() const {
    std::lock_guard guard(lock_);
    return expiryTime;
}

void AuthTicketService::SetExpiryTime(std::int64_t value) {
    std::lock_guard guard(lock_);
    expiryTime = value;
}

std::string AuthTicketService::DeviceId() const {
    std::lock_guard guard(lock_);
    return deviceId;
}

void AuthTicketService::SetDeviceId(std::string value) {
    std::lock_guard guard(lock_);
    deviceId = std::move(value);
}

std::optional<std::string> AuthTicketService::UserId() const {
    std::lock_guard guard(lock_);
    return userId;
}

void AuthTicketService::SetUserId(std::optional<std::string> value) {
    std::lock_guard guard(lock_);
    userId = std::move(value);
}

// Tests the member directly, since calling Ticket() would lock the non-recursive mutex twice.
// expiryTime is not considered.
bool AuthTicketService::Authorised() const {
    std::lock_guard guard(lock_);
    return ticket && !ticket->empty();
}

}  // namespace runmat
