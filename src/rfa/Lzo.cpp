/*
 * Wraps the LZO library for raw LZO1X segment streams. initialise runs lzo_init once per process
 * before the first compression or decode. A Compressor keeps one work buffer large enough for all
 * three methods, so any method can reuse it. decompressExact also treats a stream that decodes to
 * fewer bytes than expected as an error, and errorText turns every code, including that one, into
 * words for messages.
 */
#include "rfa/Lzo.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace tarvelon::rfa::lzo {

namespace {

// Short output has no code of its own in the library.
constexpr int shortOutput = -1000;

void initialise()
{
    static std::once_flag once;
    // If the lambda throws, call_once leaves the flag unset, so a later call tries lzo_init again.
    std::call_once(once, [] {
        if (lzo_init() != LZO_E_OK)
            throw std::runtime_error("The LZO library does not work on this system.");
    });
}

}  // namespace

Compressor::Compressor()
    : m_work(std::max<std::size_t>(LZO1X_999_MEM_COMPRESS,
                                   std::max<std::size_t>(LZO1X_1_MEM_COMPRESS, LZO1X_1_15_MEM_COMPRESS)))
{
    initialise();
}

void Compressor::compress(std::string_view in, std::vector<std::uint8_t>& out, Method method)
{
    // Sized for the worst case, e.g. 4096 input bytes give 4096 + 256 + 67 = 4419; the vector is
    // then cut to the real length.
    out.resize(std::size_t(maxStreamSize(in.size())));
    lzo_uint size = out.size();
    const auto* src = reinterpret_cast<const lzo_bytep>(in.data());
    int result = LZO_E_ERROR;
    switch (method) {
    case Method::Best: result = lzo1x_999_compress(src, in.size(), out.data(), &size, m_work.data()); break;
    case Method::Fast: result = lzo1x_1_compress(src, in.size(), out.data(), &size, m_work.data()); break;
    case Method::Fast15: result = lzo1x_1_15_compress(src, in.size(), out.data(), &size, m_work.data()); break;
    }
    // The compressors cannot fail on a buffer of this size; a failure is a broken library.
    if (result != LZO_E_OK)
        throw std::runtime_error("LZO compression failed (" + std::to_string(result) + ").");
    out.resize(size);
}

int decompressExact(const std::uint8_t* stream, std::size_t streamSize, std::uint8_t* out, std::size_t size)
{
    initialise();
    // written goes in as the capacity of out and comes back as the count produced. No work memory
    // is passed because LZO1X decoding needs none.
    lzo_uint written = size;
    const int result = lzo1x_decompress_safe(stream, streamSize, out, &written, nullptr);
    if (result != LZO_E_OK)
        return result;
    // A stream stated as 1000 bytes that decodes to 900 returns shortOutput.
    return written == size ? 0 : shortOutput;
}

const char* errorText(int code)
{
    switch (code) {
    case 0: return "no error";
    case shortOutput: return "it decodes to fewer bytes than stated";
    case LZO_E_INPUT_OVERRUN: return "the stream ends too early";
    case LZO_E_OUTPUT_OVERRUN: return "it decodes to more bytes than stated";
    case LZO_E_LOOKBEHIND_OVERRUN: return "it refers back before its start";
    case LZO_E_EOF_NOT_FOUND: return "the stream has no end marker";
    case LZO_E_INPUT_NOT_CONSUMED: return "bytes follow the end of the stream";
    default: return "it is not a valid LZO1X stream";
    }
}

}  // namespace tarvelon::rfa::lzo
