#pragma once
// The last seconds of a race, one frame per fixed step in a ring buffer that
// is sized once (Start) and never grows: a world track per racing object
// (its pose, or absent while it is out of the scene) and a local track per
// moving part (a wheel, a spinning visual; its offset from a rest position
// and its rotation). The recorder writes a frame's tracks and commits it;
// Freeze stops the ring at the deciding moment. Sample(t) interpolates
// between the two frames around t, 0 being the oldest frame kept.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"

namespace runmat {

class ReplayRecording {
  public:
    static constexpr double keptSeconds = 4.0;

    struct Pose {
        eng::Vec3 position{0.0f};
        eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool present = true;
    };

    // Drops every track and frame.
    void Clear();
    int AddWorldTrack();
    int AddLocalTrack(eng::Vec3 restPosition);
    // Sizes the ring for keptSeconds of steps of `step` seconds (one frame
    // more than the steps, so the first and last frames are keptSeconds
    // apart) and empties it. Tracks must be added first.
    void Start(float step);

    // Into the frame being written; a track not written keeps what that
    // slot of the ring last held.
    void Write(int track, const Pose& pose);
    // The frame being written becomes the newest; the oldest drops out
    // once the ring is full.
    void Commit();
    void Freeze() { frozen_ = true; }
    bool frozen() const { return frozen_; }

    int trackCount() const { return static_cast<int>(tracks_.size()); }
    int capacity() const { return capacity_; }
    int frames() const { return count_; }
    float step() const { return step_; }
    // Seconds from the oldest frame kept to the newest.
    double duration() const { return count_ > 1 ? (count_ - 1) * static_cast<double>(step_) : 0.0; }
    // The ring's storage: what a full recording costs.
    std::size_t bytes() const { return ring_.size(); }
    // The frames kept, oldest first: equal for equal recordings.
    std::vector<std::uint8_t> Ordered() const;

    // Frame 0 is the oldest kept.
    Pose At(int track, int frame) const;
    // Clamped to [0, duration]; a move into or out of the scene is not
    // blended: the pose is the earlier frame's.
    Pose Sample(int track, double seconds) const;

  private:
    struct Track {
        bool world = true;
        std::size_t offset = 0;
        eng::Vec3 rest{0.0f};
    };

    std::uint8_t* Slot(int frame, const Track& track);
    const std::uint8_t* Slot(int frame, const Track& track) const;
    int RingIndex(int frame) const;

    std::vector<Track> tracks_;
    std::vector<std::uint8_t> ring_;
    std::size_t stride_ = 0;
    int capacity_ = 0;
    int count_ = 0;
    // Ring index of the frame being written.
    int head_ = 0;
    float step_ = 0.02f;
    bool frozen_ = false;
};

}  // namespace runmat
