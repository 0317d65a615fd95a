/*
 * A routine started on enable waits, posts and repeats. Each post takes an idle row or
 * instantiates one, fills it, moves it to the bottom of the list and then pools the rows that have
 * risen above the mask. allElements_ keeps the rows made so far, while pooledElements_ queues the
 * idle ones among them.
 */
#include "screens/settings/FakeChatUI.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/Game.h"
#include "screens/settings/FakeChatElement.h"

namespace runmat {

void FakeChatUI::OnEnable() {
    // Cleared before the known rows are queued again, or a row that was already idle would be in
    // the pool twice.
    pooledElements_.clear();
    for (FakeChatElement* row : allElements_) {
        row->gameObject().SetActive(false);
        pooledElements_.push_back(row);
    }
    randomMessages_.clear();
    if (Game::instance && Game::instance->config.root)
        randomMessages_ = Game::instance->config.root->chatMessages;
    routine_ = StartRoutine(MessageLoop());
}

void FakeChatUI::OnDisable() {
    StopRoutine(routine_);
}

eng::Routine FakeChatUI::MessageLoop() {
    while (enabled()) {
        co_await eng::Wait(eng::Random::Range(timeBetweenMessages.x, timeBetweenMessages.y));
        PostMessage();
    }
}

void FakeChatUI::PostMessage() {
    const FakeUser* user = settings.GetRandomUser();
    // Checked before a row is taken, so a post that cannot go ahead leaves the pool as it was.
    if (!user || randomMessages_.empty() || !messageElementParent) return;
    FakeChatElement* row = GetNewElement();
    if (!row) return;
    row->gameObject().SetActive(true);
    const int pick = eng::Random::Range(0, static_cast<int>(randomMessages_.size()));
    row->Init(*user, randomMessages_[static_cast<std::size_t>(pick)]);
    row->transform().SetAsLastSibling();
    // The new row shifts the others, and the next call compares their positions, so the layout
    // cannot wait for a later pass.
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*messageElementParent);
    RecycleRowsAboveMask();
}

FakeChatElement* FakeChatUI::GetNewElement() {
    if (!pooledElements_.empty()) {
        FakeChatElement* row = pooledElements_.front();
        pooledElements_.pop_front();
        return row;
    }
    eng::SceneObject* made = world().Instantiate(chatElementTemplate, messageElementParent);
    FakeChatElement* row = made ? made->GetComponent<FakeChatElement>() : nullptr;
    if (row) allElements_.push_back(row);
    return row;
}

void FakeChatUI::ReturnElementToPool(FakeChatElement* element) {
    if (!element) return;
    pooledElements_.push_back(element);
    element->gameObject().SetActive(false);
}

void FakeChatUI::RecycleRowsAboveMask() {
    if (!maskTransform) return;
    const float top = maskTransform->position().y;
    for (FakeChatElement* row : allElements_) {
        // An inactive row is already in the pool; returning it again would let two posts share it.
        if (!row->gameObject().activeSelf()) continue;
        if (row->transform().position().y > top) ReturnElementToPool(row);
    }
}

}  // namespace runmat
