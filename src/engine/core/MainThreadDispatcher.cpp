/*
 * Looks for the world's dispatcher before adding one, so later calls get the same queue.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/World.h"

namespace eng {

MainThreadDispatcher& MainThreadDispatcher::Get(World& world) {
    if (auto* existing = world.GetSystem<MainThreadDispatcher>()) return *existing;
    return *world.AddSystem<MainThreadDispatcher>();
}

}  // namespace eng
