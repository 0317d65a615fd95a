#pragma once
// The made-up users of the simulated chat, each a name and a picture.

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
}

namespace runmat {

struct FakeUser {
    std::shared_ptr<eng::Sprite> image;
    std::string name;
};

class FakeChatSettings {
  public:
    std::vector<FakeUser> users;

    // Uniform over users; nullptr when there are none.
    const FakeUser* GetRandomUser() const;
};

}  // namespace runmat
