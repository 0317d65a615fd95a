#pragma once
// The World's main-thread queue: drained at the start of every frame, before
// the fixed steps, so callbacks posted by other threads run on the main
// thread at a known point of the frame. Get adds it to a world on first use.

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorldSystem.h"

namespace eng {

class World;

class MainThreadDispatcher : public WorldSystem {
  public:
    // Main thread only.
    static MainThreadDispatcher& Get(World& world);

    // For other threads to post to; stays valid after the world is gone.
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }
    void Post(std::function<void()> work) { queue_->Post(std::move(work)); }

    void BeginFrame() override { queue_->Drain(); }

  private:
    std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
};

}  // namespace eng
