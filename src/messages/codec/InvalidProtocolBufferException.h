// Raised when bytes cannot be parsed as a message. Owns the reason, the byte offset in the
// input where the problem was seen and the field path from the top-level message down to it;
// MessageBase adds one path element per field it is reading while the error passes through.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "messages/codec/Message.h"

namespace runmat {

class InvalidProtocolBufferException : public std::runtime_error {
  public:
    InvalidProtocolBufferException(std::string reason, long offset);

    // Throws `reason` at the input's current byte offset.
    [[noreturn]] static void Throw(const CodedInputStream& input, std::string reason);

    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& Reason() const { return reason_; }
    // Byte offset in the input, or -1 when the error did not come from reading bytes.
    long Offset() const { return offset_; }
    // "PlayerSave.tournamentInfo.raceInfos", empty until a message adds itself.
    const std::string& Path() const { return path_; }

    // Puts `element` in front of the path; called while the error unwinds out of a field.
    void AddContext(std::string_view element);

  private:
    void Rebuild();

    std::string reason_;
    long offset_;
    std::string path_;
    std::string text_;
};

}  // namespace runmat
