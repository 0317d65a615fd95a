// Names of enumeration values for text forms (JSON, the rarity lists of the configuration).
// An enumeration opts in by specialising EnumNames<E> with a `kValues` array of name/value
// pairs; EnumName and ParseEnum look them up.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace runmat {

template <class E>
struct EnumNames;  // specialise: static constexpr std::array<std::pair<std::string_view, E>, N>
                   // kValues

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::kValues;
};

// The value's name, or nothing for a value the enumeration does not declare.
template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
    for (const auto& [name, v] : EnumNames<E>::kValues) {
        if (v == value) return name;
    }
    return std::nullopt;
}

// The value with this exact name (case matters), or nothing.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& [n, v] : EnumNames<E>::kValues) {
        if (n == name) return v;
    }
    return std::nullopt;
}

}  // namespace runmat
