#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Raw LZO1X streams as the archive's segments hold them: no header, no length prefix.
namespace tarvelon::rfa::lzo {

enum class Method {
    Best,    // LZO1X-999, what shipped archives use
    Fast,    // LZO1X-1
    Fast15,  // LZO1X-1(15)
};

// Work memory of one compressing thread; reuse it for every segment.
class Compressor {
public:
    Compressor();
    // Replaces out with the stream of in.
    void compress(std::string_view in, std::vector<std::uint8_t>& out, Method method = Method::Best);

private:
    std::vector<std::uint8_t> m_work;
};

// The largest stream that LZO1X produces for size input bytes; streams above it are
// not genuine.
constexpr std::uint64_t maxStreamSize(std::uint64_t size)
{
    return size + size / 16 + 67;
}

// Decodes stream into exactly size bytes at out. Returns 0 on success, or the library's
// error code; a stream that yields fewer bytes, or leaves input over, is an error too.
int decompressExact(const std::uint8_t* stream, std::size_t streamSize, std::uint8_t* out, std::size_t size);

// Words for a code from decompressExact.
const char* errorText(int code);

}  // namespace tarvelon::rfa::lzo
