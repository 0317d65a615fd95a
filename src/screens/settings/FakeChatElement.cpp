/*
 * Fills one chat row from a user and a message, skipping any widget that is not set. The picture's
 * tint is looked up by a hash of the name.
 */
#include "screens/settings/FakeChatElement.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/settings/FakeChatSettings.h"

namespace runmat {

namespace {

// A stable, saturated colour per name, so a poster keeps their colour.
eng::Color TintFor(const std::string& name) {
    static constexpr eng::Color kTints[] = {
        {0.36f, 0.55f, 0.94f, 1.0f}, {0.94f, 0.39f, 0.35f, 1.0f}, {0.30f, 0.76f, 0.54f, 1.0f},
        {0.70f, 0.42f, 0.95f, 1.0f}, {0.96f, 0.65f, 0.14f, 1.0f}, {0.20f, 0.70f, 0.80f, 1.0f}};
    // Unsigned arithmetic wraps, so long names are fine. "AB" gives 65 * 31 + 66 = 2081, and 2081
    // % 6 = 5 picks the last tint.
    unsigned hash = 0;
    for (unsigned char c : name)
        hash = hash * 31u + c;
    return kTints[hash % (sizeof(kTints) / sizeof(kTints[0]))];
}

}  // namespace

void FakeChatElement::Init(const FakeUser& user, const std::string& message) {
    if (profileImg) {
        profileImg->SetSprite(user.image);
        profileImg->SetColor(TintFor(user.name));
    }
    if (initialText) initialText->SetText(user.name.empty() ? "" : user.name.substr(0, 1));
    if (nameText) nameText->SetText(user.name);
    if (messageText) messageText->SetText(message);
}

}  // namespace runmat
