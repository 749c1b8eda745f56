/*
 * Reads a TGA file into an RGBA Image in stages. It checks the header length and total size, asks
 * stb_image for the declared width and height, and bounds the pixel count by what the body can
 * hold. Only then does it decode to four channels and copy the result into the Image. Each refusal
 * goes through refuse, which throws StepError naming the picture.
 */
#include "picture/Tga.h"

#include "lines/StepError.h"
#include "lines/Text.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace tarvelon::picture {

namespace {

[[noreturn]] void refuse(const std::string& name, const std::string& why)
{
    throw StepError("Cannot read picture \"" + name + "\": " + why + ".");
}

}  // namespace

Image readTga(std::string_view bytes, const std::string& name)
{
    constexpr std::size_t headerSize = 18;
    // The 1 GiB ceiling also keeps the int(bytes.size()) casts passed to stb_image within int
    // range.
    if (bytes.size() < headerSize || bytes.size() > std::size_t(1) << 30)
        refuse(name, bytes.size() < headerSize ? "it ends inside its header" : "it is too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &channels))
        refuse(name, "it is no TGA picture");
    if (w > maxTgaSide || h > maxTgaSide)
        refuse(name, "its size " + lines::formatInt(w) + " x " + lines::formatInt(h) + " is larger than "
                   + lines::formatInt(maxTgaSide) + " x " + lines::formatInt(maxTgaSide));
    // Bounded by what the file can hold before anything is allocated: a run-length
    // packet of one byte and one pixel stands for at most 128 pixels.
    const auto pixelBytes = std::uint64_t(std::max(1, (data[16] + 7) / 8));
    // Byte 2 is the image type, and bit 8 marks the run-length types; byte 16 gives bits per
    // pixel, rounded up to whole bytes above.
    const bool runLength = (data[2] & 8) != 0;
    const std::uint64_t body = bytes.size() - headerSize;
    const std::uint64_t pixels = std::uint64_t(w) * std::uint64_t(h);
    // Example: a 1000-byte body of 24-bit pixels holds at most 1000 / 3 = 333 pixels uncompressed,
    // or 1000 / 4 * 128 = 32000 run-length.
    const std::uint64_t holds = runLength ? body / (1 + pixelBytes) * 128 : body / pixelBytes;
    if (pixels > holds)
        refuse(name, "it claims " + lines::formatInt(w) + " x " + lines::formatInt(h) + " pixels but holds "
                   + lines::formatInt(std::int64_t(body)) + " bytes");
    int width = 0, height = 0, got = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(data, int(bytes.size()), &width, &height, &got, 4), stbi_image_free);
    // A decode whose size differs from the probed header is refused, since the checks above were
    // made for w x h.
    if (!decoded || width != w || height != h)
        refuse(name, std::string("it cannot be decoded (") + (stbi_failure_reason() ? stbi_failure_reason() : "") + ")");
    Image image(width, height);
    // Copies image.rgba.size() bytes from stb's width x height x 4 buffer.
    std::memcpy(image.rgba.data(), decoded.get(), image.rgba.size());
    return image;
}

}  // namespace tarvelon::picture
