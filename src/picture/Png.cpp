/*
 * Encodes an Image as PNG bytes through the image library's callback writer, which appends each
 * chunk of output to a string.
 */
#include "picture/Png.h"

#include "lines/StepError.h"

#include <stb_image_write.h>

namespace tarvelon::picture {

std::string pngBytes(const Image& image)
{
    std::string out;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
    };
    // An empty image is refused before encoding, and a failed write also throws.
    if (image.empty()
        || !stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw StepError("Cannot encode the picture as PNG.");
    return out;
}

}  // namespace tarvelon::picture
