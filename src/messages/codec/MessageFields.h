// The field descriptors a message class lists in its static Fields() table: one per schema
// field, naming the member, the field number and the schema name. MessageBase reads, writes,
// sizes, merges, compares and hashes a message by walking the table; MessageJson converts it.
// Build entries with Field<&Class::member>(number, "name") (the codec follows from the member's
// type; pass one explicitly for sint/fixed kinds) and MapField<&Class::map, &Value::key>(...).
#pragma once

#include <google/protobuf/io/coded_stream.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "messages/codec/Cloner.h"
#include "messages/codec/Comparator.h"
#include "messages/codec/DictionaryConcat.h"
#include "messages/codec/ElementCodecs.h"
#include "messages/codec/FieldCodec.h"
#include "messages/codec/FieldHash.h"
#include "messages/codec/FieldMeta.h"
#include "messages/codec/MessageKeyException.h"
#include "messages/codec/MessageMap.h"
#include "messages/codec/WireArray.h"

namespace runmat {

enum class FieldCategory { Value, Message, Repeated, Map };

namespace detail {

template <class C, class T>
C OwnerOf(T C::*);
template <class C, class T>
T TypeOf(T C::*);

template <auto Member>
using Owner = decltype(OwnerOf(Member));
template <auto Member>
using MemberType = decltype(TypeOf(Member));

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct Unoptional {
    using Type = T;
};
template <class T>
struct Unoptional<std::optional<T>> {
    using Type = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
constexpr bool kIsMessage = std::is_base_of_v<Message, T>;

// The codec a member of type T gets unless the table names one.
template <class T>
constexpr const auto& DefaultCodec() {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return kInt32Codec;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return kInt64Codec;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return kUInt32Codec;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return kUInt64Codec;
    else if constexpr (std::is_same_v<T, bool>)
        return kBoolCodec;
    else if constexpr (std::is_same_v<T, float>)
        return kFloatCodec;
    else if constexpr (std::is_same_v<T, double>)
        return kDoubleCodec;
    else if constexpr (std::is_same_v<T, std::string>)
        return kStringCodec;
    else if constexpr (std::is_same_v<T, Bytes>)
        return kBytesCodec;
    else if constexpr (std::is_enum_v<T>)
        return kEnumCodec<T>;
    else {
        static_assert(kIsMessage<T>, "no codec for this member type");
        return kMessageClassCodec<T>;
    }
}

template <class T>
using DefaultCodecType = std::remove_cvref_t<decltype(DefaultCodec<T>())>;

// Rethrows a parse error with the field's name in its path.
template <class Fn>
void WithContext(std::string_view name, Fn&& fn) {
    try {
        fn();
    } catch (InvalidProtocolBufferException& e) {
        e.AddContext(name);
        throw;
    }
}

// Room made for a list or map when the first run of its field arrives: most lists in these
// messages are short, and this saves the first few regrowths of every one of them.
inline constexpr std::size_t kFirstRunCapacity = 8;

// The size of the elements of one unpacked field, each with its tag.
template <class Codec, class Range>
std::size_t UnpackedSize(std::uint32_t tag, const Range& elements) {
    std::size_t size = std::size(elements) * CodedOutputStream::VarintSize32(tag);
    for (const auto& element : elements)
        size += Codec::Size(element);
    return size;
}

// Writes the elements of one unpacked field, each with its tag; messages with the sizes the
// enclosing CalculateSize cached.
template <class Codec, class Range>
std::uint8_t* WriteUnpackedToArray(std::uint32_t tag, const Range& elements, std::uint8_t* target) {
    for (const auto& element : elements) {
        target = WireArray::WriteVarint32(tag, target);
        target = Codec::WriteToArray(element, target);
    }
    return target;
}

}  // namespace detail

// A scalar, enum, string or bytes field. A plain member is present when it is not its zero
// value; a std::optional member (strings, bytes) is present when it holds a value.
template <auto Member, class Codec>
struct ValueField {
    using Owner = detail::Owner<Member>;
    using Stored = detail::MemberType<Member>;
    using Value = typename Codec::Type;
    using CodecType = Codec;
    static constexpr FieldCategory kCategory = FieldCategory::Value;
    static constexpr bool kOptional = detail::IsOptional<Stored>::value;
    static constexpr WireType kWireType = Codec::kWireType;
    static constexpr auto kMember = Member;
    static_assert(std::is_same_v<typename detail::Unoptional<Stored>::Type, Value>,
                  "the codec does not match the member's type");

    int number;
    std::string_view name;

    static bool Present(const Owner& o) {
        if constexpr (kOptional) {
            return (o.*Member).has_value();
        } else if constexpr (std::is_same_v<Value, float>) {
            // `!= 0.0f` on the bits: both zeros are absent, a NaN is present.
            return (std::bit_cast<std::uint32_t>(o.*Member) << 1) != 0;
        } else if constexpr (std::is_same_v<Value, double>) {
            return (std::bit_cast<std::uint64_t>(o.*Member) << 1) != 0;
        } else {
            return (o.*Member) != Value{};
        }
    }
    static const Value& Get(const Owner& o) {
        if constexpr (kOptional) {
            return *(o.*Member);
        } else {
            return o.*Member;
        }
    }
    void Read(Owner& o, CodedInputStream& in) const {
        if constexpr (std::is_same_v<Stored, std::optional<std::string>>) {
            auto& value = o.*Member;
            if (!value) value.emplace();
            StringMessageCodec::ReadInto(in, *value);
        } else {
            o.*Member = Codec::Read(in);
        }
    }
    std::uint8_t* WriteToArray(const Owner& o, std::uint8_t* target) const {
        if (!Present(o)) return target;
        target = WireArray::WriteVarint32(MakeTag(number, kWireType), target);
        return Codec::WriteToArray(Get(o), target);
    }
    std::size_t Size(const Owner& o) const {
        if (!Present(o)) return 0;
        return CodedOutputStream::VarintSize32(MakeTag(number, kWireType)) + Codec::Size(Get(o));
    }
    void Merge(Owner& to, const Owner& from) const { to.*Member = from.*Member; }
    bool Equal(const Owner& a, const Owner& b) const {
        return Comparator::Equals(a.*Member, b.*Member);
    }
    std::size_t Hash(const Owner& o) const { return FieldHash::Of(o.*Member); }
};

// An embedded message held as std::optional: absent is distinct from present and empty.
template <auto Member>
struct MessageField {
    using Owner = detail::Owner<Member>;
    using Stored = detail::MemberType<Member>;
    using Value = typename detail::Unoptional<Stored>::Type;
    using CodecType = MessageClassCodec<Value>;
    static constexpr FieldCategory kCategory = FieldCategory::Message;
    static constexpr WireType kWireType = WireType::LengthDelimited;
    static constexpr auto kMember = Member;
    static_assert(detail::IsOptional<Stored>::value && detail::kIsMessage<Value>,
                  "an embedded message member must be a std::optional of a message class");

    int number;
    std::string_view name;

    void Read(Owner& o, CodedInputStream& in) const {
        auto& value = o.*Member;
        if (!value) value.emplace();
        CodecType::ReadInto(in, *value);
    }
    // Relies on the size the enclosing CalculateSize cached for the sub-message.
    std::uint8_t* WriteToArray(const Owner& o, std::uint8_t* target) const {
        const auto& value = o.*Member;
        if (!value) return target;
        target = WireArray::WriteVarint32(MakeTag(number, kWireType), target);
        return CodecType::WriteToArray(*value, target);
    }
    std::size_t Size(const Owner& o) const {
        const auto& value = o.*Member;
        if (!value) return 0;
        return CodedOutputStream::VarintSize32(MakeTag(number, kWireType)) +
               CodecType::Size(*value);
    }
    void Merge(Owner& to, const Owner& from) const {
        const auto& incoming = from.*Member;
        if (!incoming) return;
        auto& value = to.*Member;
        if (!value) value.emplace();
        value->MergeFrom(*incoming);
    }
    bool Equal(const Owner& a, const Owner& b) const {
        return Comparator::Equals(a.*Member, b.*Member);
    }
    std::size_t Hash(const Owner& o) const { return FieldHash::Of(o.*Member); }
};

// A repeated field held as std::vector, written unpacked (one tag per element). Reads, writes
// and sizes its elements through Codec's statics; `meta` describes it to FieldCodec users.
template <auto Member, class Codec>
struct RepeatedField {
    using Owner = detail::Owner<Member>;
    using Stored = detail::MemberType<Member>;
    using Value = typename Stored::value_type;
    using CodecType = Codec;
    static constexpr FieldCategory kCategory = FieldCategory::Repeated;
    static constexpr auto kMember = Member;
    static_assert(std::is_same_v<typename Codec::Type, Value>,
                  "the codec does not match the list's element type");

    constexpr RepeatedField(int number, std::string_view name, const Codec& codec)
        : number(number), name(name), meta(false, number, codec.ElementWireType(), codec) {}

    int number;
    std::string_view name;
    FieldMeta<Value> meta;

    constexpr WireType ElementWireType() const { return meta.wireType; }

    // Reads the run of elements with this field's tag.
    void Read(Owner& o, CodedInputStream& in) const {
        auto& list = o.*Member;
        if (list.capacity() < detail::kFirstRunCapacity) list.reserve(detail::kFirstRunCapacity);
        const std::uint32_t tag = meta.MakeTag();
        do {
            if constexpr (requires(Value & v) { Codec::ReadInto(in, v); }) {
                // Strings and messages are read in their final place; one that fails to read
                // is not kept.
                try {
                    Codec::ReadInto(in, list.emplace_back());
                } catch (...) {
                    list.pop_back();
                    throw;
                }
            } else {
                list.push_back(Codec::Read(in));
            }
        } while (in.ExpectTag(tag));
    }
    std::uint8_t* WriteToArray(const Owner& o, std::uint8_t* target) const {
        return detail::WriteUnpackedToArray<Codec>(meta.MakeTag(), o.*Member, target);
    }
    std::size_t Size(const Owner& o) const {
        return detail::UnpackedSize<Codec>(meta.MakeTag(), o.*Member);
    }
    void Merge(Owner& to, const Owner& from) const {
        auto& list = to.*Member;
        const auto incoming = Cloner::Clone(from.*Member);  // `from` may be `to`
        list.insert(list.end(), incoming.begin(), incoming.end());
    }
    bool Equal(const Owner& a, const Owner& b) const {
        return Comparator::Equals(a.*Member, b.*Member);
    }
    std::size_t Hash(const Owner& o) const { return FieldHash::Of(o.*Member); }
};

// A map-like field: a MessageMap of value messages keyed by the value's `KeyMember`, written as
// a repeated message field. On read a duplicate or absent key fails the parse.
template <auto Member, auto KeyMember>
struct MapField {
    using Owner = detail::Owner<Member>;
    using Stored = detail::MemberType<Member>;
    using Key = typename Stored::Key;
    using Value = typename Stored::Value;
    using KeyStored = detail::MemberType<KeyMember>;
    static constexpr FieldCategory kCategory = FieldCategory::Map;
    static constexpr auto kMember = Member;
    static constexpr auto kKeyMember = KeyMember;
    static_assert(std::is_same_v<detail::Owner<KeyMember>, Value>,
                  "the key is not a field of the value");
    static_assert(std::is_same_v<typename detail::Unoptional<KeyStored>::Type, Key>,
                  "the map's key type differs from the key field's type");

    constexpr MapField(int number, std::string_view name)
        : number(number),
          name(name),
          meta(false, number, WireType::LengthDelimited, kMessageClassCodec<Value>) {}

    int number;
    std::string_view name;
    FieldMeta<Value> meta;

    // The value's key, or nothing when its key string is absent.
    static const Key* KeyOf(const Value& v) {
        if constexpr (detail::IsOptional<KeyStored>::value) {
            const auto& key = v.*KeyMember;
            return key ? &*key : nullptr;
        } else {
            return &(v.*KeyMember);
        }
    }
    static void SetKey(Value& v, Key key) { v.*KeyMember = std::move(key); }

    // Adds `v` under its key field; throws MessageKeyException (offset: `offset`) when the key
    // is absent or already present.
    static void Add(Stored& map, Value&& v, long offset) {
        const Key* key = KeyOf(v);
        if (key == nullptr) throw MessageKeyException("entry without a key", offset);
        Key copy = *key;
        if (!map.TryAddMoved(std::move(copy), std::move(v))) {
            throw MessageKeyException("duplicate key " + Quoted(copy), offset);
        }
    }
    // Keys the map's pending value (`pending`) by its key field; throws MessageKeyException
    // (offset: `offset`) when the key is absent or already present, the value dropped.
    static void KeyPending(Stored& map, const Value& pending, long offset) {
        const Key* key = KeyOf(pending);
        if (key == nullptr) {
            map.DropPending();
            throw MessageKeyException("entry without a key", offset);
        }
        Key copy = *key;
        if (!map.KeyPending(std::move(copy))) {
            throw MessageKeyException("duplicate key " + Quoted(copy), offset);
        }
    }
    // Rebuilds the map from its values keyed by their current key fields.
    static void Refresh(Stored& map) {
        Stored rebuilt;
        rebuilt.reserve(map.size());
        for (auto& entry : map)
            Add(rebuilt, std::move(entry.value), -1);
        map = std::move(rebuilt);
    }

    // Reads the run of entries straight into the map, each parsed in its final place.
    void Read(Owner& o, CodedInputStream& in) const {
        auto& map = o.*Member;
        if (map.empty()) map.reserve(detail::kFirstRunCapacity);
        const std::uint32_t tag = meta.MakeTag();
        do {
            Value& v = map.AppendPending();
            try {
                MessageClassCodec<Value>::ReadInto(in, v);
            } catch (...) {
                map.DropPending();
                throw;
            }
            KeyPending(map, v, in.CurrentPosition());
        } while (in.ExpectTag(tag));
    }
    std::uint8_t* WriteToArray(const Owner& o, std::uint8_t* target) const {
        return detail::WriteUnpackedToArray<MessageClassCodec<Value>>(meta.MakeTag(),
                                                                      (o.*Member).Values(), target);
    }
    std::size_t Size(const Owner& o) const {
        return detail::UnpackedSize<MessageClassCodec<Value>>(meta.MakeTag(), (o.*Member).Values());
    }
    void Merge(Owner& to, const Owner& from) const {
        DictionaryConcat::Concat(from.*Member, to.*Member);
    }
    bool Equal(const Owner& a, const Owner& b) const {
        return Comparator::Equals(a.*Member, b.*Member);
    }
    std::size_t Hash(const Owner& o) const { return FieldHash::Of(o.*Member); }

  private:
    static std::string Quoted(const Key& key) {
        if constexpr (std::is_same_v<Key, std::string>) {
            return "\"" + key + "\"";
        } else if constexpr (std::is_same_v<Key, bool>) {
            return key ? "true" : "false";
        } else {
            return std::to_string(key);
        }
    }
};

// Field<&Class::member>(number, "name"): the descriptor for the member's kind, with the
// default codec for its element type.
template <auto Member>
constexpr auto Field(int number, std::string_view name) {
    using Stored = detail::MemberType<Member>;
    if constexpr (detail::IsVector<Stored>::value && !std::is_same_v<Stored, Bytes>) {
        using Value = typename Stored::value_type;
        return RepeatedField<Member, detail::DefaultCodecType<Value>>(
            number, name, detail::DefaultCodec<Value>());
    } else {
        using Value = typename detail::Unoptional<Stored>::Type;
        if constexpr (detail::kIsMessage<Value>) {
            return MessageField<Member>{number, name};
        } else {
            return ValueField<Member, detail::DefaultCodecType<Value>>{number, name};
        }
    }
}

// Field<&Class::member, SInt32MessageCodec>(number, "name"): a single field with another codec.
template <auto Member, class Codec>
constexpr auto Field(int number, std::string_view name) {
    return ValueField<Member, Codec>{number, name};
}

// Field<&Class::list>(number, "name", kSInt32Codec): a repeated field with another codec.
template <auto Member, class Codec>
constexpr auto Field(int number, std::string_view name, const Codec& codec) {
    return RepeatedField<Member, Codec>(number, name, codec);
}

}  // namespace runmat
