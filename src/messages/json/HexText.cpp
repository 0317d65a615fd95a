/*
 * Reads and writes bytes as pairs of hex digits. `TryParse` does the reading for both `Parse`,
 * which throws its reason, and `IsHex`, which just tests whether there is one, so the two cannot
 * disagree.
 */
#include "messages/json/HexText.h"

#include <cctype>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

namespace runmat {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The cast matters: std::isspace is undefined for most negative values, and a plain char above
// 0x7F can be negative.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The bytes, or the reason the text is not hex.
std::optional<std::string> TryParse(std::string_view text, Bytes& out) {
    // The first digit of an unfinished pair, or -1 between bytes. For "96" it becomes 9, then 9 *
    // 16 + 6 = 150 is stored and it returns to -1.
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSpace(c)) {
            // Positions in messages count from 1: "0 8" fails at character 2.
            if (high >= 0)
                return fmt::format("a byte is split by white space at character {}", i + 1);
            continue;
        }
        const int digit = DigitValue(c);
        if (digit < 0) return fmt::format("'{}' at character {} is not a hex digit", c, i + 1);
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) return std::string("odd number of hex digits");
    return std::nullopt;
}

}  // namespace

std::string HexText::Format(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        // Empty text marks the first byte, so no space leads or trails.
        if (!text.empty()) text.push_back(' ');
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return text;
}

Bytes HexText::Parse(std::string_view text) {
    Bytes bytes;
    if (auto error = TryParse(text, bytes)) throw std::invalid_argument("invalid hex: " + *error);
    return bytes;
}

bool HexText::IsHex(std::string_view text) {
    Bytes bytes;
    return !TryParse(text, bytes).has_value();
}

}  // namespace runmat
