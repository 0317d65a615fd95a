#pragma once
// A sound held in memory as float PCM (interleaved channels, -1..1): loaded
// from WAV bytes (8/16/24/32-bit integer or 32-bit float PCM) or synthesised
// by content code. Immutable once shared; backends upload it on first play.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
  public:
    // frames x channels samples of silence. frequency and channels must be
    // positive.
    AudioClip(std::string name, int frames, int channels, int frequency);

    // Parses a RIFF/WAVE file; null (and an error in the log naming the
    // problem) for anything it cannot read.
    static std::shared_ptr<AudioClip> FromWav(std::string name,
                                              std::span<const std::uint8_t> bytes);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return frames_; }  // frames per channel
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

    std::vector<float>& data() { return data_; }
    const std::vector<float>& data() const { return data_; }
    // Copies samples starting at frame `offset`; false when they do not fit.
    bool SetData(std::span<const float> samples, int offsetFrames);

    // The clip as 16-bit little-endian PCM WAV bytes.
    std::vector<std::uint8_t> ToWav() const;

  private:
    std::string name_;
    int frames_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace eng
