#pragma once
// The drawing backend behind RenderSystem: the GL renderer on a window, or
// the null renderer for headless runs and tests. Called once per frame from
// the World's render step with the frame's description.

#include <cstdint>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace eng {

struct ImageBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row 0 at the top
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Whether RenderSystem should describe the scene at all (the null
    // renderer says no, so a headless frame costs nothing here).
    virtual bool wantsFrames() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    // The pixels of the last rendered frame; false when there are none.
    virtual bool ReadPixels(ImageBuffer& out) = 0;
    virtual const char* name() const = 0;
};

// Draws nothing. By default it wants no frames, so a headless frame builds
// no scene description; a benchmark or test that measures or reads the
// description makes one that wants them.
class NullRenderer final : public Renderer {
  public:
    explicit NullRenderer(bool wantsFrames = false) : wantsFrames_(wantsFrames) {}
    bool wantsFrames() const override { return wantsFrames_; }
    void Render(const RenderFrame& frame) override {
        (void)frame;
        ++frames_;
    }
    bool ReadPixels(ImageBuffer& out) override {
        (void)out;
        return false;
    }
    const char* name() const override { return "null"; }
    std::int64_t frames() const { return frames_; }

  private:
    bool wantsFrames_;
    std::int64_t frames_ = 0;
};

}  // namespace eng
