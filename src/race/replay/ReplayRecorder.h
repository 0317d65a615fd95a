#pragma once
// Records a race for its instant replay: the race state calls Begin with
// the round's objects when the race starts, NoteFall for each object that
// leaves the belt and Freeze at the deciding moment. Every fixed step in
// between it writes each object's pose (absent while it is out of the
// scene) and the local pose of its moving parts (wheels, spinning visuals)
// into the ring of the last ReplayRecording::keptSeconds. The buffers are
// sized at Begin; a racing step allocates nothing.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "race/replay/ReplayRecording.h"

namespace eng {
class Transform;
class WheelCollider;
}  // namespace eng

namespace runmat {

class RunmatObject;
class WheelVisual;

class ReplayRecorder : public eng::Behaviour {
  public:
    struct Part {
        // The node the part's track poses, in its parent's frame.
        eng::Transform* node = nullptr;
        // Set for a wheel's visual: its pose comes from the collider's last step.
        eng::WheelCollider* wheel = nullptr;
        int track = -1;
    };
    struct Subject {
        eng::Ref<eng::SceneObject> object;
        int track = -1;
        int firstPart = 0;
        int partCount = 0;
    };

    // Forgets the last race and records these objects from the next step.
    void Begin(const std::vector<RunmatObject*>& objects);
    void NoteFall(const RunmatObject& object);
    // Takes this moment's poses as the last frame and stops; `deciding` (may
    // be null) is the object whose fall decided the race.
    void Freeze(const RunmatObject* deciding);
    // Stops recording and drops the recording.
    void Clear();

    bool isRecording() const { return recording_; }
    // A frozen recording of more than one frame whose objects are all alive.
    bool HasReplay() const;
    const ReplayRecording& recording() const { return data_; }
    const std::vector<Subject>& subjects() const { return subjects_; }
    const std::vector<Part>& parts() const { return parts_; }
    // Index into subjects() of the deciding fall, -1 when no fall decided.
    int focus() const { return focus_; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    int IndexOf(const RunmatObject& object) const;
    void AddSubject(RunmatObject& object);
    void Sample();

    ReplayRecording data_;
    std::vector<Subject> subjects_;
    std::vector<Part> parts_;
    std::vector<WheelVisual*> wheelScratch_;
    bool recording_ = false;
    int focus_ = -1;
    int lastFall_ = -1;
};

}  // namespace runmat
