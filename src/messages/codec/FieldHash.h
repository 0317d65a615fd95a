// Hash values of fields, combined into a message's Hash(). Consistent with Comparator:
// values it calls equal hash alike (+0.0 and -0.0, every NaN, maps in any order).
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "messages/codec/Message.h"
#include "messages/codec/MessageMap.h"

namespace runmat {

// Of turns one value into a number, and its container overloads call Of again on their elements,
// so nested values follow the same rules. Combine folds the results together and depends on their
// order.
class FieldHash {
  public:
    static std::size_t Combine(std::size_t seed, std::size_t value) {
        return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
    }

    static std::size_t Of(float v) { return Of(static_cast<double>(v)); }
    static std::size_t Of(double v) {
        // NaNs differ in their bits and -0.0 == 0.0 holds, so each group is reduced to one value
        // before hashing.
        if (std::isnan(v)) return 0x7ff8;
        return std::hash<double>{}(v == 0.0 ? 0.0 : v);
    }
    static std::size_t Of(const std::string& v) { return std::hash<std::string>{}(v); }
    static std::size_t Of(const Bytes& v) {
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
    }
    static std::size_t Of(const Message& v) { return v.Hash(); }
    template <class T>
    static std::size_t Of(const T& v) {
        // A concrete message class matches this template better than the Message overload, so it
        // has to be caught here.
        if constexpr (std::is_base_of_v<Message, T>) {
            return v.Hash();
        } else if constexpr (std::is_enum_v<T>) {
            return std::hash<std::underlying_type_t<T>>{}(
                static_cast<std::underlying_type_t<T>>(v));
        } else {
            return std::hash<T>{}(v);
        }
    }
    template <class T>
    static std::size_t Of(const std::optional<T>& v) {
        // Mixing in 1 keeps a present zero distinct from an absent value's 0.
        return v.has_value() ? Combine(1, Of(*v)) : 0;
    }
    template <class T>
    static std::size_t Of(const std::vector<T>& v) {
        std::size_t seed = v.size();
        for (const T& item : v)
            seed = Combine(seed, Of(item));
        return seed;
    }
    template <class K, class V>
    static std::size_t Of(const MessageMap<K, V>& v) {
        std::size_t sum = v.size();
        // Addition ignores entry order, while Combine ties each key to its own value.
        for (const auto& entry : v)
            sum += Combine(Of(entry.key), Of(entry.value));
        return sum;
    }
};

}  // namespace runmat
