#pragma once
// A sound held in memory as float PCM (interleaved channels, -1..1): loaded
// from WAV bytes (8/16/24/32-bit integer or 32-bit float PCM) or synthesised
// by content code, then on demand: its samples are made when first read (or
// ahead, in slices, by a worker), so a clip nobody plays costs no synthesis.
// Immutable once shared; backends upload it on first play.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GeneratedBuffer.h"

namespace eng {

class AudioClip {
  public:
    // frames x channels samples of silence. frequency and channels must be
    // positive.
    AudioClip(std::string name, int frames, int channels, int frequency);
    // frames x channels samples that `synthesis` writes when they are first
    // needed: consecutive ranges of interleaved samples, in order, each once.
    AudioClip(std::string name, int frames, int channels, int frequency,
              GeneratedBuffer::Generator synthesis);

    // Parses a RIFF/WAVE file; null (and an error in the log naming the
    // problem) for anything it cannot read.
    static std::shared_ptr<AudioClip> FromWav(std::string name,
                                              std::span<const std::uint8_t> bytes);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return frames_; }  // frames per channel
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

    // The samples, synthesised first if they are not yet.
    std::vector<float>& data() { return data_.values(); }
    const std::vector<float>& data() const { return data_.values(); }
    // Every sample is made.
    bool ready() const { return data_.complete(); }
    // Any thread: synthesises up to `frames` more frames; true once ready.
    bool Synthesise(int frames) const;
    // Copies samples starting at frame `offset`; false when they do not fit.
    bool SetData(std::span<const float> samples, int offsetFrames);

    // The clip as 16-bit little-endian PCM WAV bytes.
    std::vector<std::uint8_t> ToWav() const;

  private:
    std::string name_;
    int frames_;
    int channels_;
    int frequency_;
    // Mutable: making the samples on demand does not change what they are.
    mutable GeneratedBuffer data_;
};

}  // namespace eng
