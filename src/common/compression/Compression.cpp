/*
 * Runs whole byte arrays through zlib's streaming calls, collecting the output in a growing vector
 * by way of a fixed stack block. Both directions share one loop shape: FeedInput tops up the
 * input, zlib fills the block, and the filled part is appended. ZStream holds the zlib state, so a
 * throw from the middle of a loop still frees it.
 */
#include "common/compression/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace runmat {
namespace {

// windowBits 15 plus 16 selects the gzip wrapper in both directions.
constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kBlockSize = 4096;
// zlib counts in 32-bit uInt; larger inputs are fed in slices of this size.
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();

// zlib leaves msg null for some failures, so the numeric code stands in.
std::string ZlibMessage(const z_stream& stream, int code) {
    if (stream.msg != nullptr) return stream.msg;
    return "zlib error " + std::to_string(code);
}

// Owns an inflate or deflate stream so every exit path releases it.
class ZStream {
  public:
    explicit ZStream(bool deflating) : deflating_(deflating) {}
    ~ZStream() {
        // A stream whose init failed has nothing to end, so MarkStarted must follow a successful
        // init.
        if (!started_) return;
        if (deflating_) {
            deflateEnd(&stream_);
        } else {
            inflateEnd(&stream_);
        }
    }
    // A copy would end the same zlib state twice.
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;

    z_stream& Get() { return stream_; }
    void MarkStarted() { started_ = true; }

  private:
    // Zeroed fields give zlib its default allocators and an empty input, which the init calls
    // read.
    z_stream stream_{};
    bool deflating_;
    bool started_ = false;
};

// Hands zlib the next slice of input when its current one is used up.
void FeedInput(z_stream& stream, const std::uint8_t*& next, std::size_t& remaining) {
    if (stream.avail_in != 0 || remaining == 0) return;
    // With a 32-bit uInt, 5 GiB of input goes in as 4294967295 bytes and then 1073741825.
    const std::size_t slice = std::min(remaining, kMaxSlice);
    stream.next_in = const_cast<Bytef*>(next);
    stream.avail_in = static_cast<uInt>(slice);
    next += slice;
    remaining -= slice;
}

std::size_t InputLeft(const z_stream& stream, std::size_t remaining) {
    return stream.avail_in + remaining;
}

}  // namespace

std::vector<std::uint8_t> Compression::Compress(std::span<const std::uint8_t> raw) {
    ZStream holder(true);
    z_stream& stream = holder.Get();
    const int init = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                                  Z_DEFAULT_STRATEGY);
    if (init != Z_OK)
        throw CompressionError("cannot start gzip compression: " + ZlibMessage(stream, init));
    holder.MarkStarted();

    std::vector<std::uint8_t> out;
    const std::uint8_t* next = raw.data();
    std::size_t remaining = raw.size();
    std::uint8_t block[kBlockSize];
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        FeedInput(stream, next, remaining);
        // Z_FINISH waits until deflate has consumed every byte, including later slices; empty
        // input gets it on the first round and still yields a complete gzip stream.
        const int flush = InputLeft(stream, remaining) == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_out = block;
        stream.avail_out = sizeof block;
        code = deflate(&stream, flush);
        if (code == Z_STREAM_ERROR)
            throw CompressionError("gzip compression failed: " + ZlibMessage(stream, code));
        out.insert(out.end(), block, block + (sizeof block - stream.avail_out));
    }
    return out;
}

std::vector<std::uint8_t> Compression::Decompress(std::span<const std::uint8_t> gzip,
                                                  std::size_t maxSize) {
    // Gives empty input its own message; the loop would report it as truncated.
    if (gzip.empty()) throw CompressionError("not a gzip stream: the input is empty");
    ZStream holder(false);
    z_stream& stream = holder.Get();
    const int init = inflateInit2(&stream, kGzipWindowBits);
    if (init != Z_OK)
        throw CompressionError("cannot start gzip decompression: " + ZlibMessage(stream, init));
    holder.MarkStarted();

    std::vector<std::uint8_t> out;
    const std::uint8_t* next = gzip.data();
    std::size_t remaining = gzip.size();
    std::uint8_t block[kBlockSize];
    for (;;) {
        FeedInput(stream, next, remaining);
        stream.next_out = block;
        stream.avail_out = sizeof block;
        const int code = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof block - stream.avail_out;
        if (code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_MEM_ERROR ||
            code == Z_STREAM_ERROR) {
            throw CompressionError("corrupt gzip stream: " + ZlibMessage(stream, code));
        }
        // Subtracting avoids overflow, since out never exceeds maxSize. With a limit of 10000 and
        // 8192 bytes held, 1808 more pass and 1809 throw, before anything is appended.
        if (produced > maxSize - out.size()) {
            throw CompressionError("gzip stream expands beyond the limit of " +
                                   std::to_string(maxSize) + " bytes");
        }
        out.insert(out.end(), block, block + produced);
        if (code == Z_STREAM_END) {
            // RFC 1952 allows several members back to back; decode each in turn.
            if (InputLeft(stream, remaining) == 0) return out;
            // The reset keeps the unread input, so the next member starts right after the last
            // trailer; bytes that are no gzip header then fail as a data error.
            inflateReset(&stream);
            continue;
        }
        // Z_BUF_ERROR only means that no progress was possible. It proves truncation once no input
        // is left and nothing came out; otherwise the next round supplies more input or a fresh
        // block.
        if (code == Z_BUF_ERROR && produced == 0 && InputLeft(stream, remaining) == 0) {
            throw CompressionError("truncated gzip stream: it ends before its trailer");
        }
    }
}

}  // namespace runmat
