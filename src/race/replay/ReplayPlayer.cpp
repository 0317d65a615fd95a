#include "race/replay/ReplayPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "race/replay/ReplayRecorder.h"

namespace runmat {

namespace {

// The camera stands beside the belt, a little past where the deciding object
// ends, and turns to follow it: the object comes up the belt towards the
// camera and reaches the drop end beside it.
constexpr float kSideDistance = 9.0f;
constexpr float kHeight = 7.0f;
constexpr float kPast = 1.5f;
// The look point sits a little above the object; an object far below the
// belt is not chased.
constexpr float kLookLift = 0.5f;
constexpr float kLowestLook = -1.5f;
// The look point averages the object's path over this many seconds either
// side, so the camera turns smoothly through its bumps.
constexpr double kLookSmoothing = 0.3;

// Where the object of `track` is around `seconds`, averaged over the frames
// it is in the scene (none: `fallback`).
eng::Vec3 Around(const ReplayRecording& rec, int track, double seconds, eng::Vec3 fallback) {
    eng::Vec3 sum(0.0f);
    int n = 0;
    const double from = std::max(0.0, seconds - kLookSmoothing);
    const double to = std::min(rec.duration(), seconds + kLookSmoothing);
    for (double t = from; t <= to + 1e-9; t += rec.step()) {
        const ReplayRecording::Pose p = rec.Sample(track, t);
        if (!p.present) continue;
        sum += p.position;
        ++n;
    }
    return n ? sum / static_cast<float>(n) : fallback;
}

// The centre of the objects in the scene at `seconds`.
eng::Vec3 PackCentre(const ReplayRecorder& recorder, double seconds) {
    const ReplayRecording& rec = recorder.recording();
    eng::Vec3 sum(0.0f);
    int n = 0;
    for (const ReplayRecorder::Subject& s : recorder.subjects()) {
        const ReplayRecording::Pose p = rec.Sample(s.track, seconds);
        if (!p.present) continue;
        sum += p.position;
        ++n;
    }
    return n ? sum / static_cast<float>(n) : eng::Vec3(0.0f);
}

eng::Vec3 FocusAt(const ReplayRecorder& recorder, double seconds) {
    if (recorder.focus() < 0) return PackCentre(recorder, seconds);
    const int track = recorder.subjects()[static_cast<std::size_t>(recorder.focus())].track;
    return Around(recorder.recording(), track, seconds, PackCentre(recorder, seconds));
}

}  // namespace

ReplayPlayer::View ReplayPlayer::ViewAt(const ReplayRecorder& recorder, double seconds) {
    const eng::Vec3 end = FocusAt(recorder, recorder.recording().duration());
    // On the side the object is nearer, so it passes in front of the pack.
    const float side = end.x >= 0.0f ? 1.0f : -1.0f;
    View view;
    view.position = eng::Vec3(end.x + side * kSideDistance, std::max(end.y, kLowestLook) + kHeight,
                              end.z + kPast);
    eng::Vec3 look = FocusAt(recorder, seconds);
    look.y = std::max(look.y, kLowestLook) + kLookLift;
    view.rotation = eng::Euler::LookRotation(glm::normalize(look - view.position));
    return view;
}

bool ReplayPlayer::Play(const ReplayRecorder& recorder) {
    if (playing_ || !recorder.HasReplay()) return false;
    recorder_ = &recorder;
    BuildProxies(recorder);
    HideSubjects(recorder);
    ShowCamera(recorder);
    ++world().time().holds;
    playing_ = true;
    position_ = 0.0;
    duration_ = recorder.recording().duration();
    Apply(0.0);
    return true;
}

void ReplayPlayer::BuildProxies(const ReplayRecorder& recorder) {
    proxies_.clear();
    eng::SceneObject* root = world().CreateObject("ReplayProxies");
    proxyRoot_ = root;
    for (const ReplayRecorder::Subject& s : recorder.subjects()) {
        const eng::Transform& source = s.object->transform();
        eng::Transform* copy = Mirror(source, &root->transform(), recorder);
        copy->SetLocalScale(source.lossyScale());
        proxies_.push_back({copy, s.track, true});
    }
}

// A copy of what the player sees of `source` and its shown children: the
// same names, layers, local poses and meshes; none of the behaviour.
eng::Transform* ReplayPlayer::Mirror(const eng::Transform& source, eng::Transform* parent,
                                     const ReplayRecorder& recorder) {
    const eng::SceneObject& from = source.gameObject();
    eng::SceneObject* copy = world().CreateObject(from.name(), parent);
    copy->SetLayer(from.layer());
    copy->transform().SetLocalPose(source.localPosition(), source.localRotation());
    copy->transform().SetLocalScale(source.localScale());
    const auto* filter = from.GetComponent<eng::MeshFilter>();
    const auto* renderer = from.GetComponent<eng::MeshRenderer>();
    if (filter && renderer && renderer->enabled()) {
        copy->AddComponent<eng::MeshFilter>()->mesh = filter->mesh;
        auto* drawn = copy->AddComponent<eng::MeshRenderer>();
        drawn->SetSharedMaterial(renderer->sharedMaterial());
        drawn->castShadows = renderer->castShadows;
        drawn->receiveShadows = renderer->receiveShadows;
        drawn->sortingOrder = renderer->sortingOrder;
    }
    for (const ReplayRecorder::Part& part : recorder.parts())
        if (part.node == &source) proxies_.push_back({&copy->transform(), part.track, false});
    for (const eng::Transform* child : source.children())
        if (child->gameObject().activeSelf()) Mirror(*child, &copy->transform(), recorder);
    return &copy->transform();
}

void ReplayPlayer::HideSubjects(const ReplayRecorder& recorder) {
    hidden_.clear();
    for (const ReplayRecorder::Subject& s : recorder.subjects())
        for (eng::MeshRenderer* r : s.object->GetComponentsInChildren<eng::MeshRenderer>(true)) {
            if (!r->enabled()) continue;
            r->SetEnabled(false);
            hidden_.emplace_back(r);
        }
}

void ReplayPlayer::ShowCamera(const ReplayRecorder& recorder) {
    eng::SceneObject* holder = world().CreateObject("ReplayCamera", &proxyRoot_->transform());
    camera_ = holder->AddComponent<eng::Camera>();
    if (sceneCamera) {
        camera_->nearClipPlane = sceneCamera->nearClipPlane;
        camera_->farClipPlane = sceneCamera->farClipPlane;
        camera_->cullingMask = sceneCamera->cullingMask;
        camera_->depth = sceneCamera->depth;
        camera_->clearFlags = sceneCamera->clearFlags;
        camera_->backgroundColor = sceneCamera->backgroundColor;
        camera_->rect = sceneCamera->rect;
        sceneCameraWasOn_ = sceneCamera->enabled();
        sceneCamera->SetEnabled(false);
        switchedOff_ = sceneCamera;
    }
    camera_->fieldOfView = fieldOfView;
    const View view = ViewAt(recorder, 0.0);
    holder->transform().SetPose(view.position, view.rotation);
}

void ReplayPlayer::Apply(double seconds) {
    const ReplayRecording& rec = recorder_->recording();
    for (const Proxy& proxy : proxies_) {
        const ReplayRecording::Pose pose = rec.Sample(proxy.track, seconds);
        if (!proxy.world) {
            proxy.transform->SetLocalPose(pose.position, pose.rotation);
            continue;
        }
        eng::SceneObject& object = proxy.transform->gameObject();
        if (object.activeSelf() != pose.present) object.SetActive(pose.present);
        if (pose.present) proxy.transform->SetPose(pose.position, pose.rotation);
    }
}

void ReplayPlayer::Update() {
    if (!playing_) return;
    if (!recorder_->HasReplay()) {
        Stop();
        return;
    }
    // The replay keeps its own clock: game time is held, and a paused game
    // (time scale 0) pauses the replay too.
    const eng::Time& time = world().time();
    position_ += static_cast<double>(time.unscaledDeltaTime) * time.timeScale * playbackRate;
    if (position_ >= duration_) {
        Stop();
        return;
    }
    Apply(position_);
    const View view = ViewAt(*recorder_, position_);
    camera_->transform().SetPose(view.position, view.rotation);
}

void ReplayPlayer::Stop() {
    if (!playing_) return;
    Restore();
    finished.Raise();
}

void ReplayPlayer::Restore() {
    playing_ = false;
    --world().time().holds;
    for (const eng::Ref<eng::MeshRenderer>& r : hidden_)
        if (r) r->SetEnabled(true);
    hidden_.clear();
    if (switchedOff_) switchedOff_->SetEnabled(sceneCameraWasOn_);
    switchedOff_.Reset();
    // Off at once, gone at the end of the frame: nothing of the replay is
    // drawn again.
    if (proxyRoot_) {
        proxyRoot_->SetActive(false);
        world().Destroy(proxyRoot_.get());
    }
    proxyRoot_.Reset();
    proxies_.clear();
    camera_ = nullptr;
    recorder_ = nullptr;
}

void ReplayPlayer::OnDestroy() {
    if (playing_) Restore();
}

}  // namespace runmat
