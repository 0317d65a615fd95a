/*
 * Drives a world frame by frame and checks which listener position reaches the audio backend as
 * listeners are disabled, deactivated, re-enabled and destroyed. The recording backend is handed
 * over to the system, so it writes into a vector owned by the test, which stays readable
 * afterwards.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

struct ListenerRecorder : eng::NullAudioBackend {
    std::vector<eng::Vec3>* heardAt;
    explicit ListenerRecorder(std::vector<eng::Vec3>* out) : heardAt(out) {}
    void SetListener(eng::Vec3 position, eng::Vec3, eng::Vec3) override {
        heardAt->push_back(position);
    }
};

eng::AudioListener* Listener(eng::World& world, const char* name, eng::Vec3 at) {
    eng::SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<eng::AudioListener>();
}

TEST(AudioSystem, HearsFromTheFirstEnabledListenerIncludingOnesOlderThanTheSystem) {
    eng::World world;
    eng::AudioListener* early = Listener(world, "Early", {1, 0, 0});
    world.Step(0.1);
    std::vector<eng::Vec3> heard;
    world.AddSystem<eng::AudioSystem>(world, std::make_unique<ListenerRecorder>(&heard));
    eng::AudioListener* late = Listener(world, "Late", {2, 0, 0});
    world.Step(0.1);
    early->SetEnabled(false);
    world.Step(0.1);
    late->gameObject().SetActive(false);
    world.Step(0.1);
    early->SetEnabled(true);
    world.Step(0.1);
    world.Destroy(&early->gameObject());
    world.Step(0.1);
    world.Step(0.1);
    // Six frames follow the system's creation, yet four positions arrive. With Early disabled and
    // Late inactive the third frame reports nothing, Early is still heard in the frame that
    // carries out its destruction, and the last frame is silent.
    const std::vector<eng::Vec3> expected = {{1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(heard, expected);
}

}  // namespace
