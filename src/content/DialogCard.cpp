/*
 * Gives a full-screen dialog its common frame by putting the backdrop image on the root itself and
 * the card below it as a child.
 */
#include "content/DialogCard.h"

#include "content/UiBuild.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace runmat::content {

eng::SceneObject* DialogCard(eng::World& w, eng::SceneObject* root, const std::string& title,
                             const char* sprite, eng::Color titleColour) {
    using UI = UiBuild;
    UI::AddImage(w, root, nullptr, palette::Darkener);
    // The card takes 94% of the root's width and 83% of its height.
    eng::SceneObject* card =
        UI::Node(w, "Card", &root->transform(), {0.03f, 0.05f}, {0.97f, 0.88f});
    UI::AddImage(w, card, sprite, palette::White);
    UI::Label(w, "Title", &card->transform(), {0.05f, 0.93f}, {0.95f, 0.99f}, 72, titleColour, true)
        ->SetText(title);
    return card;
}

}  // namespace runmat::content
