#pragma once

#include "picture/Image.h"

#include <string>

namespace tarvelon::picture {

// The picture as PNG bytes, alpha kept.
std::string pngBytes(const Image& image);

}  // namespace tarvelon::picture
