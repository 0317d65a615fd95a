// The wire primitives of the encoding written straight into a byte array: varints, fixed-width
// little-endian values and raw bytes. The caller has sized the array (CalculateSize), so no
// call checks for room; each returns the position just past what it wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace runmat {

class WireArray {
  public:
    static std::uint8_t* WriteVarint32(std::uint32_t value, std::uint8_t* target) {
        while (value >= 0x80) {
            *target++ = static_cast<std::uint8_t>(value | 0x80);
            value >>= 7;
        }
        *target++ = static_cast<std::uint8_t>(value);
        return target;
    }

    static std::uint8_t* WriteVarint64(std::uint64_t value, std::uint8_t* target) {
        while (value >= 0x80) {
            *target++ = static_cast<std::uint8_t>(value | 0x80);
            value >>= 7;
        }
        *target++ = static_cast<std::uint8_t>(value);
        return target;
    }

    static std::uint8_t* WriteFixed32(std::uint32_t value, std::uint8_t* target) {
        for (int i = 0; i < 4; ++i)
            target[i] = static_cast<std::uint8_t>(value >> (8 * i));
        return target + 4;
    }

    static std::uint8_t* WriteFixed64(std::uint64_t value, std::uint8_t* target) {
        for (int i = 0; i < 8; ++i)
            target[i] = static_cast<std::uint8_t>(value >> (8 * i));
        return target + 8;
    }

    // A varint length followed by the bytes.
    static std::uint8_t* WriteLengthDelimited(const void* data, std::size_t size,
                                              std::uint8_t* target) {
        target = WriteVarint64(size, target);
        CopyBytes(data, size, target);
        return target + size;
    }

    // Most strings of a message are short: copy up to 16 bytes with two overlapping
    // fixed-size moves instead of a call.
    static void CopyBytes(const void* data, std::size_t size, std::uint8_t* target) {
        const auto* from = static_cast<const std::uint8_t*>(data);
        if (size > 16) {
            std::memcpy(target, from, size);
        } else if (size >= 8) {
            Move<8>(from, target);
            Move<8>(from + size - 8, target + size - 8);
        } else if (size >= 4) {
            Move<4>(from, target);
            Move<4>(from + size - 4, target + size - 4);
        } else if (size != 0) {
            // An empty container may have no storage at all: its pointer is never read.
            target[0] = from[0];
            target[size / 2] = from[size / 2];
            target[size - 1] = from[size - 1];
        }
    }

  private:
    template <std::size_t N>
    static void Move(const std::uint8_t* from, std::uint8_t* to) {
        std::uint8_t chunk[N];
        std::memcpy(chunk, from, N);
        std::memcpy(to, chunk, N);
    }
};

}  // namespace runmat
