/*
 * Turns a list of racing objects into tracks of a recording and fills one frame of them per fixed
 * step. Each subject has a world track and owns a contiguous run of parts_, whose local tracks are
 * written along with it. Freezing ends the sampling and fixes the focus, after which ReplayPlayer
 * reads the subjects, parts and recording together.
 */
#include "race/replay/ReplayRecorder.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WheelCollider.h"
#include "race/objects/RoundRunmatObject.h"
#include "race/objects/RunmatObject.h"
#include "race/objects/WheelVisual.h"

namespace runmat {

namespace {

// Enough for the largest line-up (12 cars of 4 wheels) without growing.
constexpr std::size_t kSubjectsReserved = 16;
constexpr std::size_t kPartsReserved = 64;

}  // namespace

void ReplayRecorder::Awake() {
    subjects_.reserve(kSubjectsReserved);
    parts_.reserve(kPartsReserved);
    wheelScratch_.reserve(8);
}

void ReplayRecorder::Begin(const std::vector<RunmatObject*>& objects) {
    // Clearing first keeps indices and tracks of an earlier race from mixing with the new ones.
    // The tracks are all added before Start.
    Clear();
    for (RunmatObject* object : objects)
        if (object) AddSubject(*object);
    data_.Start(world().time().fixedDeltaTime);
    recording_ = true;
}

void ReplayRecorder::AddSubject(RunmatObject& object) {
    Subject subject;
    subject.object = &object.gameObject();
    subject.track = data_.AddWorldTrack();
    // Parts are appended subject by subject, so a range is enough to find them: a first car with
    // four wheels takes 0 to 3, and the next subject starts at 4.
    subject.firstPart = static_cast<int>(parts_.size());
    wheelScratch_.clear();
    object.gameObject().GetComponentsInChildren<WheelVisual>(wheelScratch_, true);
    for (WheelVisual* visual : wheelScratch_) {
        if (!visual->mesh || !visual->wheel) continue;
        parts_.push_back({visual->mesh, visual->wheel, -1});
    }
    if (auto* round = dynamic_cast<RoundRunmatObject*>(&object); round && round->childToRotate)
        parts_.push_back({round->childToRotate, nullptr, -1});
    for (std::size_t i = static_cast<std::size_t>(subject.firstPart); i < parts_.size(); ++i)
        parts_[i].track = data_.AddLocalTrack(parts_[i].node->localPosition());
    subject.partCount = static_cast<int>(parts_.size()) - subject.firstPart;
    subjects_.push_back(subject);
}

void ReplayRecorder::Clear() {
    recording_ = false;
    subjects_.clear();
    parts_.clear();
    data_.Clear();
    focus_ = -1;
    lastFall_ = -1;
}

int ReplayRecorder::IndexOf(const RunmatObject& object) const {
    for (std::size_t i = 0; i < subjects_.size(); ++i)
        if (subjects_[i].object == &object.gameObject()) return static_cast<int>(i);
    return -1;
}

void ReplayRecorder::NoteFall(const RunmatObject& object) {
    if (recording_) lastFall_ = IndexOf(object);
}

void ReplayRecorder::Freeze(const RunmatObject* deciding) {
    // A second call changes nothing, so the focus of the first one stands.
    if (!recording_) return;
    // A fall is noticed in the step's trigger callbacks, a step after this
    // step's frame: the pose it ended with is the deciding one.
    if (world().time().inFixedStep) Sample();
    data_.Freeze();
    recording_ = false;
    // An object that was not among those given to Begin also yields -1, and the player then looks
    // at the pack's centre.
    focus_ = deciding ? IndexOf(*deciding) : -1;
}

// ReplayPlayer follows each subject's object without a check of its own when it builds proxies and
// hides renderers, so one destroyed object rules out the replay. The player asks again every
// frame.
bool ReplayRecorder::HasReplay() const {
    if (recording_ || !data_.frozen() || data_.frames() < 2) return false;
    for (const Subject& s : subjects_)
        if (!s.object) return false;
    return !subjects_.empty();
}

void ReplayRecorder::FixedUpdate() {
    if (recording_) Sample();
}

// The poses after the last physics step: a fixed update comes before the
// step, so the frame written now is the one the step before produced.
void ReplayRecorder::Sample() {
    for (const Subject& s : subjects_) {
        ReplayRecording::Pose pose;
        eng::SceneObject* object = s.object.get();
        pose.present = object && object->activeInHierarchy();
        if (pose.present) {
            pose.position = object->transform().position();
            pose.rotation = object->transform().rotation();
        }
        // Written for absent objects too, so that the frame records the absence.
        data_.Write(s.track, pose);
        // The part nodes are plain pointers, so they are not followed once the subject's object is
        // gone. An object that is merely inactive still has its parts written.
        if (!object) continue;
        for (int i = s.firstPart; i < s.firstPart + s.partCount; ++i) {
            const Part& part = parts_[static_cast<std::size_t>(i)];
            ReplayRecording::Pose local;
            // The collider's local pose is in the wheel's own frame, so it fits only a mesh
            // directly under the wheel. WheelVisual moves the mesh in LateUpdate, so the mesh's
            // transform can lag behind the physics step here.
            if (part.wheel && part.node->parent() == &part.wheel->transform()) {
                part.wheel->GetLocalPose(local.position, local.rotation);
            } else {
                local.position = part.node->localPosition();
                local.rotation = part.node->localRotation();
            }
            data_.Write(part.track, local);
        }
    }
    // Commit comes once, after the tracks of all subjects, so they share one frame.
    data_.Commit();
}

}  // namespace runmat
