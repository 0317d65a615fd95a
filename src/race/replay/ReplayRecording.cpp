/*
 * Packs each frame's poses into one row of bytes in a flat ring, where each track owns a fixed
 * span of the row. Adding a track widens the row, so the tracks must exist before Start allocates
 * the storage. Write fills the row at head_, and Commit counts that row as a frame and moves head_
 * on. At and Sample go the other way: RingIndex turns a frame number into a row, and the track's
 * offset finds the bytes to unpack.
 */
#include "race/replay/ReplayRecording.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "race/replay/PoseQuantizer.h"

namespace runmat {

namespace {

using Q = PoseQuantizer;
constexpr std::size_t kWorldBytes = Q::positionBytes + Q::rotationBytes;
constexpr std::size_t kLocalBytes = Q::offsetBytes + Q::rotationBytes;

}  // namespace

void ReplayRecording::Clear() {
    tracks_.clear();
    ring_.clear();
    stride_ = 0;
    capacity_ = 0;
    count_ = 0;
    head_ = 0;
    frozen_ = false;
}

int ReplayRecording::AddWorldTrack() {
    tracks_.push_back({true, stride_, eng::Vec3(0.0f)});
    stride_ += kWorldBytes;
    return static_cast<int>(tracks_.size()) - 1;
}

int ReplayRecording::AddLocalTrack(eng::Vec3 restPosition) {
    tracks_.push_back({false, stride_, restPosition});
    stride_ += kLocalBytes;
    return static_cast<int>(tracks_.size()) - 1;
}

void ReplayRecording::Start(float step) {
    // The negated test also turns away NaN, which a plain step <= 0 would let through.
    if (!(step > 0.0f)) throw std::invalid_argument("a replay needs a positive step");
    step_ = step;
    // A step of 0.02 gives 200 steps plus one, so 201 rows. Rounding keeps a quotient just below a
    // whole number from losing a row.
    capacity_ = static_cast<int>(std::lround(keptSeconds / step)) + 1;
    // assign keeps the storage of an earlier race of the same size or larger.
    ring_.assign(stride_ * static_cast<std::size_t>(capacity_), 0);
    count_ = 0;
    head_ = 0;
    frozen_ = false;
}

// Until the ring fills, the rows are in order from 0. Once it is full, head_ is both the next row
// to overwrite and the oldest one: with capacity 5 and head_ 2, frame 0 is row 2 and frame 4 is
// row 1.
int ReplayRecording::RingIndex(int frame) const {
    const int oldest = count_ < capacity_ ? 0 : head_;
    return (oldest + frame) % capacity_;
}

std::uint8_t* ReplayRecording::Slot(int ringIndex, const Track& track) {
    return ring_.data() + static_cast<std::size_t>(ringIndex) * stride_ + track.offset;
}

const std::uint8_t* ReplayRecording::Slot(int ringIndex, const Track& track) const {
    return ring_.data() + static_cast<std::size_t>(ringIndex) * stride_ + track.offset;
}

void ReplayRecording::Write(int track, const Pose& pose) {
    if (frozen_ || capacity_ == 0 || track < 0 || track >= trackCount()) return;
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    std::uint8_t* slot = Slot(head_, t);
    if (t.world) {
        if (pose.present)
            Q::WritePosition(pose.position, slot);
        else
            Q::WriteAbsent(slot);
        // The rotation is stored for an absent object too, and At reads it back either way.
        Q::WriteRotation(pose.rotation, slot + Q::positionBytes);
        return;
    }
    Q::WriteOffset(pose.position - t.rest, slot);
    Q::WriteRotation(pose.rotation, slot + Q::offsetBytes);
}

void ReplayRecording::Commit() {
    if (frozen_ || capacity_ == 0) return;
    head_ = (head_ + 1) % capacity_;
    count_ = std::min(count_ + 1, capacity_);
}

std::vector<std::uint8_t> ReplayRecording::Ordered() const {
    std::vector<std::uint8_t> out;
    out.reserve(stride_ * static_cast<std::size_t>(count_));
    for (int frame = 0; frame < count_; ++frame) {
        const auto* row = ring_.data() + static_cast<std::size_t>(RingIndex(frame)) * stride_;
        out.insert(out.end(), row, row + stride_);
    }
    return out;
}

ReplayRecording::Pose ReplayRecording::At(int track, int frame) const {
    Pose pose;
    if (track < 0 || track >= trackCount() || count_ == 0) return pose;
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    const std::uint8_t* slot = Slot(RingIndex(std::clamp(frame, 0, count_ - 1)), t);
    if (t.world) {
        pose.present = !Q::IsAbsent(slot);
        if (pose.present) pose.position = Q::ReadPosition(slot);
        pose.rotation = Q::ReadRotation(slot + Q::positionBytes);
        return pose;
    }
    pose.position = t.rest + Q::ReadOffset(slot);
    pose.rotation = Q::ReadRotation(slot + Q::offsetBytes);
    return pose;
}

ReplayRecording::Pose ReplayRecording::Sample(int track, double seconds) const {
    if (count_ < 2) return At(track, 0);
    const double f = std::clamp(seconds / step_, 0.0, static_cast<double>(count_ - 1));
    // Stopping at count_ - 2 keeps frame + 1 valid. At the very end 201 frames give frame 199 with
    // along 1, which is the newest pose in full.
    const int frame = std::min(static_cast<int>(std::floor(f)), count_ - 2);
    const auto along = static_cast<float>(f - frame);
    const Pose a = At(track, frame);
    const Pose b = At(track, frame + 1);
    // At the newest frame along is 1, so that frame's own pose is returned there and not the one
    // before it.
    if (!a.present || !b.present) return along < 1.0f ? a : b;
    Pose out;
    out.position = a.position + (b.position - a.position) * along;
    out.rotation = glm::slerp(a.rotation, b.rotation, along);
    return out;
}

}  // namespace runmat
