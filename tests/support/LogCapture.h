#pragma once
// Captures the engine log for the life of the object, so a test can check
// what was reported (and keep expected errors out of the test output).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
  public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    LogCapture() {
        previous_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { eng::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& line : lines_)
            out.push_back(line.text);
        return out;
    }
    bool Contains(std::string_view fragment) const {
        for (const auto& line : lines_) {
            if (line.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

  private:
    eng::Log::Sink previous_;
    std::vector<Line> lines_;
};

}  // namespace testsupport
