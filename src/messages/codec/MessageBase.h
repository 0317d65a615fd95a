// Implements the Message interface for a message class from its field table. A class derives
// as `struct X final : MessageBase<X>`, declares one public member per schema field, a
// `static constexpr std::string_view kTypeName` and a `static constexpr auto Fields()` that
// returns a tuple of descriptors (MessageFields.h) in ascending field-number order.
//
// The members' bodies are in MessageBaseImpl.h: one file per library includes it and
// instantiates the codec of its message classes (`template class MessageBase<X>;`), and each
// class's header declares that instantiation `extern template`.
#pragma once

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "messages/codec/InvalidProtocolBufferException.h"
#include "messages/codec/Message.h"
#include "messages/codec/MessageFields.h"

namespace runmat {

// The field table of message class D, built once.
template <class D>
inline constexpr auto kFieldTable = D::Fields();

namespace detail {

template <class D>
constexpr bool FieldNumbersAscend() {
    int previous = -1;
    bool ascending = true;
    std::apply(
        [&](const auto&... field) {
            ((ascending = ascending && field.number > previous, previous = field.number), ...);
        },
        kFieldTable<D>);
    return ascending;
}

std::string WireTypeName(WireType type);

// The codec's error texts, formatted out of line so that the header needs no formatting
// library and every message class shares one copy.
[[noreturn]] void ThrowCannotMerge(std::string_view from, std::string_view into);
[[noreturn]] void ThrowTooLarge(std::string_view typeName, std::size_t size);
std::string WireTypeMismatch(WireType got, WireType expected);
std::string CannotSkip(std::uint32_t tag);

}  // namespace detail

template <class Derived>
class MessageBase : public Message {
  public:
    void MergeFrom(const Message* other) override;

    // Copies every scalar and string field (zeros and absent strings too), merges present
    // sub-messages, appends lists and combines maps.
    void MergeFrom(const Derived& other);

    void ReadFrom(CodedInputStream& input) final;
    void WriteTo(CodedOutputStream& output) const final;

    // Writes straight into the stream's buffer when it has the room in one piece, else through
    // a buffer of our own.
    void WriteWithCachedSizes(CodedOutputStream& output) const final;

    // Flattened, so that the fields of small sub-messages are written in the loops over them.
    [[gnu::flatten]] std::uint8_t* WriteWithCachedSizesToArray(std::uint8_t* target) const final;
    [[gnu::flatten]] std::size_t CalculateSize() const final;

    // The size the last CalculateSize found.
    std::size_t CachedSize() const { return cachedSize_.Get(); }

    std::unique_ptr<Message> CloneMessage() const final;

    Derived Clone() const { return Derived(Self()); }

    bool Equals(const Message& other) const final;
    bool Equals(const Derived& other) const;

    std::size_t Hash() const final;

    std::string_view TypeName() const final { return Derived::kTypeName; }

    friend bool operator==(const Derived& a, const Derived& b) { return a.Equals(b); }

  protected:
    MessageBase() = default;

  private:
    // Copies and moves start empty: a cached size belongs to the object it was computed for.
    // Atomic so that encoding one message from two threads at once stays race-free (both
    // store the same value).
    class SizeCache {
      public:
        SizeCache() = default;
        // noexcept, so that vectors of messages move rather than copy their elements as they
        // grow.
        SizeCache(const SizeCache&) noexcept {}
        SizeCache& operator=(const SizeCache&) noexcept { return *this; }
        std::size_t Get() const { return size_.load(std::memory_order_relaxed); }
        void Set(std::size_t size) const { size_.store(size, std::memory_order_relaxed); }

      private:
        mutable std::atomic<std::size_t> size_{0};
    };

    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    Derived& Self() { return static_cast<Derived&>(*this); }

    template <class Fn>
    static void ForEachField(Fn&& fn) {
        static_assert(detail::FieldNumbersAscend<Derived>(),
                      "Fields() must list the fields in ascending field-number order");
        std::apply([&](const auto&... field) { (fn(field), ...); }, kFieldTable<Derived>);
    }

    using ReadFn = void (*)(Derived&, std::uint32_t tag, CodedInputStream&);
    static constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(kFieldTable<Derived>)>;

    static constexpr int HighestFieldNumber() {
        int highest = -1;
        std::apply(
            [&](const auto&... field) {
                ((highest = field.number > highest ? field.number : highest), ...);
            },
            kFieldTable<Derived>);
        return highest;
    }

    // One reader per field number from 0 to the highest, null where no field has the number.
    template <std::size_t... I>
    static constexpr auto MakeReadTable(std::index_sequence<I...>) {
        constexpr int highest = HighestFieldNumber();
        static_assert(highest < 4096, "field numbers this high need a sparse dispatch");
        std::array<ReadFn, static_cast<std::size_t>(highest + 1)> table{};
        ((table[static_cast<std::size_t>(std::get<I>(kFieldTable<Derived>).number)] =
              &ReadFieldAt<I>),
         ...);
        return table;
    }

    // Dispatches on the field number; a known field must arrive with its own wire type.
    bool ReadKnownField(std::uint32_t tag, CodedInputStream& input);

    template <std::size_t I>
    static void ReadFieldAt(Derived& self, std::uint32_t tag, CodedInputStream& input) {
        const auto& field = std::get<I>(kFieldTable<Derived>);
        detail::WithContext(field.name, [&] {
            const WireType expected = ExpectedWireType(field);
            if (TagWireType(tag) != expected) {
                InvalidProtocolBufferException::Throw(
                    input, detail::WireTypeMismatch(TagWireType(tag), expected));
            }
            field.Read(self, input);
        });
    }

    template <class F>
    static constexpr WireType ExpectedWireType(const F& field) {
        if constexpr (F::kCategory == FieldCategory::Repeated ||
                      F::kCategory == FieldCategory::Map) {
            return field.meta.wireType;
        } else {
            return F::kWireType;
        }
    }

    SizeCache cachedSize_;

    static void SkipUnknownField(std::uint32_t tag, CodedInputStream& input) {
        if (!google::protobuf::internal::WireFormatLite::SkipField(&input, tag)) {
            InvalidProtocolBufferException::Throw(input, detail::CannotSkip(tag));
        }
    }
};

}  // namespace runmat
