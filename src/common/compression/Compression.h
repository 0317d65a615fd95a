#pragma once
// gzip (RFC 1952) of whole byte arrays, on zlib. Used by the network client
// for compressed payloads. Decompress rejects anything that is not a complete,
// intact gzip stream with CompressionError and never returns partial output.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace runmat {

class CompressionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Compression {
  public:
    // A gzip stream from outside can expand a thousandfold; output beyond this
    // many bytes is refused instead of exhausting memory.
    static constexpr std::size_t kDefaultMaxDecompressedSize = std::size_t{256} << 20;

    // The gzip encoding of raw (deflate, default level), as a new array.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> raw);
    // The decoded bytes of one or more concatenated gzip members. Throws
    // CompressionError for a corrupt, truncated or non-gzip input, trailing
    // bytes that are not a gzip member, or output above maxSize.
    static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> gzip,
                                                std::size_t maxSize = kDefaultMaxDecompressedSize);
};

}  // namespace runmat
