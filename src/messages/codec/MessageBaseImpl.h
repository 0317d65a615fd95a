// The bodies of MessageBase's members, for the one file that instantiates a message class's
// codec (`template class MessageBase<X>;`, declared `extern template` beside the class). Kept
// out of MessageBase.h so that the many files that only use a message do not instantiate the
// whole codec again just to find that it is defined elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "messages/codec/MessageBase.h"

namespace runmat {

template <class Derived>
void MessageBase<Derived>::MergeFrom(const Message* other) {
    if (other == nullptr) return;
    const auto* same = dynamic_cast<const Derived*>(other);
    if (same == nullptr) detail::ThrowCannotMerge(other->TypeName(), Derived::kTypeName);
    MergeFrom(*same);
}

template <class Derived>
void MessageBase<Derived>::MergeFrom(const Derived& other) {
    ForEachField([&](const auto& field) { field.Merge(Self(), other); });
}

template <class Derived>
void MessageBase<Derived>::ReadFrom(CodedInputStream& input) {
    for (;;) {
        const std::uint32_t tag = input.ReadTag();
        if (tag == 0) {
            if (input.ConsumedEntireMessage()) return;
            InvalidProtocolBufferException::Throw(
                input, "invalid tag (zero, malformed, or input ends inside the message)");
        }
        if (!ReadKnownField(tag, input)) SkipUnknownField(tag, input);
    }
}

template <class Derived>
void MessageBase<Derived>::WriteTo(CodedOutputStream& output) const {
    CalculateSize();
    WriteWithCachedSizes(output);
}

template <class Derived>
void MessageBase<Derived>::WriteWithCachedSizes(CodedOutputStream& output) const {
    const std::size_t size = CachedSize();
    if (size == 0) return;
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        detail::ThrowTooLarge(Derived::kTypeName, size);
    if (std::uint8_t* target = output.GetDirectBufferForNBytesAndAdvance(static_cast<int>(size))) {
        WriteWithCachedSizesToArray(target);
        return;
    }
    Bytes buffer(size);
    WriteWithCachedSizesToArray(buffer.data());
    output.WriteRaw(buffer.data(), static_cast<int>(size));
}

template <class Derived>
std::uint8_t* MessageBase<Derived>::WriteWithCachedSizesToArray(std::uint8_t* target) const {
    ForEachField([&](const auto& field) { target = field.WriteToArray(Self(), target); });
    return target;
}

template <class Derived>
std::size_t MessageBase<Derived>::CalculateSize() const {
    std::size_t size = 0;
    ForEachField([&](const auto& field) { size += field.Size(Self()); });
    cachedSize_.Set(size);
    return size;
}

template <class Derived>
std::unique_ptr<Message> MessageBase<Derived>::CloneMessage() const {
    return std::make_unique<Derived>(Self());
}

template <class Derived>
bool MessageBase<Derived>::Equals(const Message& other) const {
    const auto* same = dynamic_cast<const Derived*>(&other);
    return same != nullptr && Equals(*same);
}

template <class Derived>
bool MessageBase<Derived>::Equals(const Derived& other) const {
    bool equal = true;
    ForEachField([&](const auto& field) { equal = equal && field.Equal(Self(), other); });
    return equal;
}

template <class Derived>
std::size_t MessageBase<Derived>::Hash() const {
    std::size_t seed = std::hash<std::string_view>{}(Derived::kTypeName);
    ForEachField([&](const auto& field) { seed = FieldHash::Combine(seed, field.Hash(Self())); });
    return seed;
}

template <class Derived>
bool MessageBase<Derived>::ReadKnownField(std::uint32_t tag, CodedInputStream& input) {
    static constexpr auto kReaders = MakeReadTable(std::make_index_sequence<kFieldCount>{});
    const std::uint32_t number = tag >> 3;
    if (number >= kReaders.size() || kReaders[number] == nullptr) return false;
    kReaders[number](Self(), tag, input);
    return true;
}

}  // namespace runmat
