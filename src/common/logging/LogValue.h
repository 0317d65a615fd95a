#pragma once
// One value of a log call, reduced to its string form when the call is made:
// strings, characters, booleans, numbers, enums, exceptions, objects with a
// ToString() or operator<<, and pointers/optionals of those (null = absent).
// LogValues(a, b, c) builds the array that LogHub and the loggers take.

#include <array>
#include <concepts>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

namespace runmat {

template <typename T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsSmartPointer : std::false_type {};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <typename T, typename D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <typename T>
concept LogFormattable = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
    std::is_convertible_v<const T&, std::string_view> || HasToString<T> ||
    std::derived_from<T, std::exception> || std::is_pointer_v<T> || IsOptional<T>::value ||
    IsSmartPointer<T>::value || std::is_null_pointer_v<T> || Streamable<T>;

class LogValue {
  public:
    // An absent value: it prints as nothing.
    LogValue() = default;

    template <typename T>
    requires LogFormattable<std::remove_cvref_t<T>> &&
        (!std::same_as<std::remove_cvref_t<T>, LogValue>)LogValue(
            const T& value)  // NOLINT(google-explicit-constructor): log calls list plain values
        : text_(ToText(value)) {}

    bool IsAbsent() const { return !text_.has_value(); }
    // The string form; empty for an absent value.
    std::string_view Text() const { return text_ ? std::string_view(*text_) : std::string_view(); }

  private:
    template <typename T>
    static std::optional<std::string> ToText(const T& value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_null_pointer_v<V>) {
            return std::nullopt;
        } else if constexpr (std::is_same_v<V, bool>) {
            return std::string(value ? "true" : "false");
        } else if constexpr (std::is_same_v<V, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_arithmetic_v<V>) {
            // Small integer types print as numbers, not as characters.
            if constexpr (std::is_integral_v<V>)
                return fmt::format("{}", +value);
            else
                return fmt::format("{}", value);
        } else if constexpr (std::is_enum_v<V>) {
            return fmt::format("{}", +static_cast<std::underlying_type_t<V>>(value));
        } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
            if (value == nullptr) return std::nullopt;
            return std::string(value);
        } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (HasToString<V>) {
            return std::string(value.ToString());
        } else if constexpr (std::derived_from<V, std::exception>) {
            return std::string(value.what());
        } else if constexpr (std::is_pointer_v<V> && std::is_void_v<std::remove_pointer_t<V>>) {
            if (value == nullptr) return std::nullopt;
            return fmt::format("{}", fmt::ptr(value));
        } else if constexpr (std::is_pointer_v<V> || IsSmartPointer<V>::value ||
                             IsOptional<V>::value) {
            if (!value) return std::nullopt;
            return ToText(*value);
        } else {
            std::ostringstream out;
            out << value;
            return std::move(out).str();
        }
    }

    std::optional<std::string> text_;
};

// The array form of a log call's values, e.g. logger.Info(LogValues("lap", 3)).
template <typename... Args>
requires(std::constructible_from<LogValue, const Args&>&&...)
    std::array<LogValue, sizeof...(Args)> LogValues(const Args&... values) {
    return {LogValue(values)...};
}

}  // namespace runmat
