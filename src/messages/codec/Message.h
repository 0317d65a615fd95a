// The interface every message class implements (configuration, save and network messages).
// Message classes are plain data holders; MessageBase implements this interface for them from
// their field table. Callers parse with MessageReader and serialise with MessageWriter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace google::protobuf::io {
class CodedInputStream;
class CodedOutputStream;
}  // namespace google::protobuf::io

namespace runmat {

using CodedInputStream = google::protobuf::io::CodedInputStream;
using CodedOutputStream = google::protobuf::io::CodedOutputStream;

// The in-memory form of a `bytes` field and of an encoded message.
using Bytes = std::vector<std::uint8_t>;

class Message {
  public:
    virtual ~Message() = default;

    // Merges `other` (same class, or null for nothing) into this message.
    virtual void MergeFrom(const Message* other) = 0;
    // Reads fields until the end of the input or of the current limit, merging into this object.
    virtual void ReadFrom(CodedInputStream& input) = 0;
    // Writes every present field in ascending field-number order.
    virtual void WriteTo(CodedOutputStream& output) const = 0;
    // The exact number of bytes WriteTo produces. Also remembers the size of this message and
    // of every sub-message for the WriteWithCachedSizes that follows.
    virtual std::size_t CalculateSize() const = 0;
    // WriteTo without sizing: relies on the sizes the last CalculateSize remembered, so the
    // message must not change in between. Lets one sizing pass serve a whole encoding.
    virtual void WriteWithCachedSizes(CodedOutputStream& output) const = 0;
    // WriteWithCachedSizes into `target`, which must have room for the size the last
    // CalculateSize returned; returns the position just past the last byte written. Nothing
    // checks the room: a message changed since its CalculateSize may write past it.
    virtual std::uint8_t* WriteWithCachedSizesToArray(std::uint8_t* target) const = 0;
    virtual std::unique_ptr<Message> CloneMessage() const = 0;
    // Value equality; false for a message of another class.
    virtual bool Equals(const Message& other) const = 0;
    virtual std::size_t Hash() const = 0;
    // The class name, as the registry and error messages spell it ("GameConfig").
    virtual std::string_view TypeName() const = 0;

  protected:
    Message() = default;
    Message(const Message&) = default;
    Message(Message&&) = default;
    Message& operator=(const Message&) = default;
    Message& operator=(Message&&) = default;
};

}  // namespace runmat
