#pragma once
// Plays a frozen ReplayRecorder recording back at playbackRate from a low
// camera beside the belt. The racing objects are never touched: while it
// plays, their renderers are off and visual copies (meshes and materials
// only, no bodies, colliders or behaviours) follow the recorded poses; game
// time is held, so nothing of the round moves, falls or pays; the race
// camera is off and a camera of the player's own shows. Stop (or the end of
// the recording) puts all of that back as it was and raises `finished`.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Camera;
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace eng

namespace runmat {

class ReplayRecorder;

class ReplayPlayer : public eng::Behaviour {
  public:
    static constexpr double playbackRate = 0.5;
    // The replay camera's vertical field of view, degrees.
    static constexpr float fieldOfView = 60.0f;

    // Scene-editor field: the race camera, off while the replay shows.
    eng::Camera* sceneCamera = nullptr;

    eng::Event<> finished;

    // False (and nothing changes) when the recorder holds no replay.
    bool Play(const ReplayRecorder& recorder);
    // Ends a replay at once; nothing when none plays.
    void Stop();
    bool playing() const { return playing_; }
    // Seconds into the recording (not the wall clock: half as fast).
    double position() const { return position_; }
    double duration() const { return duration_; }
    eng::Camera* camera() const { return camera_; }

    // The replay camera at `seconds` into the recording: low beside the belt,
    // just past where the deciding object ends up (the pack's centre when no
    // fall decided), turned to follow it. Pure, for the framing tests.
    struct View {
        eng::Vec3 position{0.0f};
        eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    static View ViewAt(const ReplayRecorder& recorder, double seconds);

    void Update() override;
    void OnDestroy() override;

  private:
    struct Proxy {
        eng::Transform* transform = nullptr;
        int track = -1;
        bool world = false;
    };

    void BuildProxies(const ReplayRecorder& recorder);
    eng::Transform* Mirror(const eng::Transform& source, eng::Transform* parent,
                           const ReplayRecorder& recorder);
    void HideSubjects(const ReplayRecorder& recorder);
    void ShowCamera(const ReplayRecorder& recorder);
    void Apply(double seconds);
    void Restore();

    const ReplayRecorder* recorder_ = nullptr;
    std::vector<Proxy> proxies_;
    std::vector<eng::Ref<eng::MeshRenderer>> hidden_;
    eng::Ref<eng::SceneObject> proxyRoot_;
    eng::Camera* camera_ = nullptr;
    // The race camera this replay switched off, and whether it was on.
    eng::Ref<eng::Camera> switchedOff_;
    bool sceneCameraWasOn_ = false;
    bool playing_ = false;
    double position_ = 0.0;
    double duration_ = 0.0;
};

}  // namespace runmat
