/*
 * Picks a user by random index; the returned pointer refers into users, so changing that vector
 * can invalidate it.
 */
#include "screens/settings/FakeChatSettings.h"

#include "engine/core/Random.h"

namespace runmat {

const FakeUser* FakeChatSettings::GetRandomUser() const {
    if (users.empty()) return nullptr;
    return &users[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(users.size())))];
}

}  // namespace runmat
