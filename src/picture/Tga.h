#pragma once

#include "picture/Image.h"

#include <string>
#include <string_view>

// TGA pictures: the colour tiles of source levels and the in-game map of a few mods.
namespace tarvelon::picture {

// Larger sides are refused; real tiles are 1024 pixels.
inline constexpr int maxTgaSide = 4096;

// Rows top first as the picture is meant to be seen (its origin flag honoured). StepError
// "Cannot read picture "name": ..." for a file that is no TGA picture, claims more
// pixels than it can hold or is larger than maxTgaSide.
Image readTga(std::string_view bytes, const std::string& name);

}  // namespace tarvelon::picture
