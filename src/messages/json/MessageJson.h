// Converts any message class to and from JSON by walking its field table: keys are the
// schema's field names in field-number order, enums by value name, 64-bit integers as numbers,
// bytes as base64, map-like fields as arrays of their values in map order; absent fields are
// omitted and a present empty string is "". Used by runmat-tool through MessageRegistry.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "messages/codec/EnumNames.h"
#include "messages/codec/MessageBase.h"
#include "messages/json/Base64.h"
#include "messages/json/MessageJsonError.h"

namespace runmat {

// Maps messages to JSON and back by visiting the entries of `kFieldTable<M>`, where the category
// of an entry picks, at compile time, the branch that handles it. `ToJson` writes present fields
// through `WriteField`; `FromJson` looks up each key of the object with `ReadFieldIfNamed`. Nested
// messages recurse into the same pair, while single values go through `ValueToJson` and
// `ValueFromJson`, chosen by C++ type. Reading carries a key path down so that `Fail` can name the
// place. The class keeps no state, and a failed read leaves the fields already set as they are.
class MessageJson {
  public:
    using Json = nlohmann::ordered_json;

    // Deeper text is refused while it is parsed: no message nests this far, and copying or
    // printing a deeper value would recurse without bound.
    static constexpr std::size_t kMaxDepth = 64;

    // Parses JSON text. Throws Json::parse_error for bad syntax and MessageJsonError, naming the
    // path, for nesting deeper than maxDepth or a key repeated within one object.
    static Json Parse(std::string_view text, std::size_t maxDepth = kMaxDepth);

    template <class M>
    static Json ToJson(const M& msg) {
        Json object = Json::object();
        // The comma fold runs in table order and ordered_json keeps insertion order, which fixes
        // the order of keys in the output.
        std::apply([&](const auto&... field) { (WriteField(object, field, msg), ...); },
                   kFieldTable<M>);
        return object;
    }

    // Sets the fields the object names, leaving the others as they are. `path` prefixes the
    // keys in error messages.
    template <class M>
    static void FromJson(M& msg, const Json& json, const std::string& path = "") {
        if (!json.is_object()) Fail(path, "expected an object", json);
        // The walk goes over the JSON keys, not the field table, so a misspelled key is reported
        // instead of ignored.
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const Json& value = it.value();
            const std::string keyPath = path.empty() ? key : path + "." + key;
            // The || fold stops at the first field with this name and yields false when none has
            // it.
            const bool known = std::apply(
                [&](const auto&... field) {
                    return (ReadFieldIfNamed(msg, field, key, value, keyPath) || ...);
                },
                kFieldTable<M>);
            if (!known) FailUnknownKey(keyPath, M::kTypeName, KeyNames<M>());
        }
    }

    [[noreturn]] static void Fail(const std::string& path, std::string_view expected,
                                  const Json& got);

  private:
    [[noreturn]] static void FailUnknownKey(const std::string& path, std::string_view typeName,
                                            const std::vector<std::string_view>& keys);

    template <class M>
    static std::vector<std::string_view> KeyNames() {
        return std::apply(
            [](const auto&... field) { return std::vector<std::string_view>{field.name...}; },
            kFieldTable<M>);
    }

    // The branches are `if constexpr` because `stored` has a different type from one category to
    // another, and code for the wrong category might not compile.
    template <class F, class M>
    static void WriteField(Json& object, const F& field, const M& msg) {
        const auto& stored = msg.*F::kMember;
        const std::string key(field.name);
        if constexpr (F::kCategory == FieldCategory::Value) {
            if (F::Present(msg)) object[key] = ValueToJson<typename F::CodecType>(F::Get(msg));
        } else if constexpr (F::kCategory == FieldCategory::Message) {
            if (stored) object[key] = ToJson(*stored);
        } else if constexpr (F::kCategory == FieldCategory::Repeated) {
            // Empty lists are left out, so an empty list and one never filled give the same JSON.
            if (stored.empty()) return;
            Json array = Json::array();
            for (const auto& item : stored)
                array.push_back(ElementToJson(item));
            object[key] = std::move(array);
        } else {
            // Map keys are not written; reading hands the value alone to `F::Add`.
            if (stored.empty()) return;
            Json array = Json::array();
            for (const auto& entry : stored)
                array.push_back(ToJson(entry.value));
            object[key] = std::move(array);
        }
    }

    template <class M, class F>
    static bool ReadFieldIfNamed(M& msg, const F& field, const std::string& key, const Json& value,
                                 const std::string& path) {
        if (key != field.name) return false;
        auto& stored = msg.*F::kMember;
        if constexpr (F::kCategory == FieldCategory::Value) {
            stored = ValueFromJson<typename F::CodecType>(value, path);
        } else if constexpr (F::kCategory == FieldCategory::Message) {
            // A nested message already present is updated field by field, unlike the arrays below,
            // which are replaced whole.
            if (!stored) stored.emplace();
            FromJson(*stored, value, path);
        } else if constexpr (F::kCategory == FieldCategory::Repeated) {
            using Element = typename F::Value;
            if (!value.is_array()) Fail(path, "expected an array", value);
            // Cleared before the items are read, so a bad item leaves the list holding just those
            // before it.
            stored.clear();
            for (std::size_t i = 0; i < value.size(); ++i) {
                stored.push_back(ElementFromJson<Element>(value[i], ItemPath(path, i)));
            }
        } else {
            using Value = typename F::Value;
            if (!value.is_array()) Fail(path, "expected an array", value);
            stored.clear();
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string itemPath = ItemPath(path, i);
                Value item;
                FromJson(item, value[i], itemPath);
                // `F::Add` reports a refused entry, such as a repeated map key, with the codec's
                // exception. It is rethrown as a JSON error so that callers handle one type and
                // see the item's path, for example "root.tracks[2]".
                try {
                    F::Add(stored, std::move(item), -1);
                } catch (const InvalidProtocolBufferException& e) {
                    throw MessageJsonError(itemPath, e.Reason());
                }
            }
        }
        return true;
    }

    // A message item recurses; other items use the default codec type of their C++ type, not one
    // taken from the field.
    template <class T>
    static Json ElementToJson(const T& item) {
        if constexpr (std::is_base_of_v<Message, T>) {
            return ToJson(item);
        } else {
            return ValueToJson<detail::DefaultCodecType<T>>(item);
        }
    }

    template <class T>
    static T ElementFromJson(const Json& value, const std::string& path) {
        if constexpr (std::is_base_of_v<Message, T>) {
            T item;
            FromJson(item, value, path);
            return item;
        } else {
            return ValueFromJson<detail::DefaultCodecType<T>>(value, path);
        }
    }

    template <class Codec, class T>
    static Json ValueToJson(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            return Json(v);
        } else if constexpr (std::is_same_v<T, Bytes>) {
            return Json(Base64::Encode(v));
        } else if constexpr (std::is_enum_v<T>) {
            // A value without a name is written as its number, which `EnumFromJson` also accepts
            // within the 32-bit range.
            if constexpr (NamedEnum<T>) {
                if (auto name = EnumName(v)) return Json(std::string(*name));
            }
            return Json(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            return FloatToJson(v);
        } else {
            return Json(v);
        }
    }

    // The return type is deduced as `Codec::Type`. JSON null passes none of the type checks and is
    // refused, so it cannot be used to clear a field.
    template <class Codec>
    static auto ValueFromJson(const Json& value, const std::string& path) {
        using T = typename Codec::Type;
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) Fail(path, "expected true or false", value);
            return value.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) Fail(path, "expected a string", value);
            return value.get<std::string>();
        } else if constexpr (std::is_same_v<T, Bytes>) {
            if (!value.is_string()) Fail(path, "expected a base64 string", value);
            auto bytes = Base64::Decode(value.get<std::string>());
            // A string that is not padded base64 gets the same message as a value that is no
            // string.
            if (!bytes) Fail(path, "expected a base64 string", value);
            return std::move(*bytes);
        } else if constexpr (std::is_enum_v<T>) {
            return EnumFromJson<T>(value, path);
        } else if constexpr (std::is_floating_point_v<T>) {
            return FloatFromJson<T>(value, path);
        } else {
            return IntegerFromJson<T>(value, path);
        }
    }

    // "NaN", "Infinity", "-Infinity", else the shortest text that reads back as the same
    // value, so 0.1f prints as 0.1.
    static Json FloatToJson(float v);
    static Json FloatToJson(double v);
    // "path[i]", the path of an array's item in error messages.
    static std::string ItemPath(const std::string& path, std::size_t i);
    static std::string ExpectedInteger(std::int64_t min, std::uint64_t max);

    template <class T>
    static T FloatFromJson(const Json& value, const std::string& path) {
        // JSON has no literal for these three, so they arrive as the strings `FloatToJson` writes.
        // Another string falls through to the number check and fails there.
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
            if (text == "Infinity") return std::numeric_limits<T>::infinity();
            if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
        }
        if (!value.is_number()) Fail(path, "expected a number", value);
        const double number = value.get<double>();
        // Converting a finite double beyond float's range is undefined, so 1e39 is refused for
        // float but accepted for double. Infinity is let through because the conversion keeps it.
        if (std::is_same_v<T, float> && std::isfinite(number) &&
            std::abs(number) > std::numeric_limits<float>::max()) {
            Fail(path, "expected a number within float range", value);
        }
        return static_cast<T>(number);
    }

    template <class T>
    static T IntegerFromJson(const Json& value, const std::string& path) {
        const std::string expected =
            ExpectedInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        // The parser stores integers without a minus sign as unsigned. They are compared as
        // unsigned because 18446744073709551615 would not fit in int64; for int32, 3000000000
        // exceeds 2147483647 and fails.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                Fail(path, expected, value);
            }
            return static_cast<T>(v);
        }
        // Numbers written with a fraction or exponent are stored as floating point and refused
        // here, 2.0 included, as are integers too large for 64 bits.
        if (!value.is_number_integer()) Fail(path, expected, value);
        const auto v = value.get<std::int64_t>();
        // From parsed text, a number gets here just when written with a minus sign, so -1 fails
        // for an unsigned T and is range-checked for a signed one.
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0) Fail(path, expected, value);
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                Fail(path, expected, value);
            }
        }
        return static_cast<T>(v);
    }

    // Takes a name or a number. Numbers are checked for the int32 range but not against the names,
    // so a value without a name can be read.
    template <class E>
    static E EnumFromJson(const Json& value, const std::string& path) {
        if constexpr (NamedEnum<E>) {
            if (value.is_string()) {
                if (auto parsed = ParseEnum<E>(value.get<std::string>())) return *parsed;
                // An unknown name stops here with the full list of names rather than the general
                // message below.
                Fail(path, "expected one of " + EnumNameList<E>(), value);
            }
        }
        if (!value.is_number_integer()) Fail(path, "expected an enumeration value name", value);
        return static_cast<E>(IntegerFromJson<std::int32_t>(value, path));
    }

    // The names in the order of `EnumNames<E>::kValues`, separated by commas, for the message
    // above.
    template <class E>
    static std::string EnumNameList() {
        std::string list;
        for (const auto& [name, v] : EnumNames<E>::kValues) {
            if (!list.empty()) list += ", ";
            list += name;
        }
        return list;
    }
};

}  // namespace runmat

// Declares (EXTERN = extern) or instantiates (EXTERN empty) the JSON conversions of message
// class M, inside namespace runmat, so that the library owning M compiles them once for every
// file that converts one.
#define RUNMAT_MESSAGE_JSON_TEMPLATES(EXTERN, M)                        \
    EXTERN template MessageJson::Json MessageJson::ToJson<M>(const M&); \
    EXTERN template void MessageJson::FromJson<M>(M&, const MessageJson::Json&, const std::string&)
