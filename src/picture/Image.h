#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel buffers shared by the readers of a level's pictures and pathmaps; the window
// turns one into a QImage, the command line writes it as PNG.
namespace tarvelon::picture {

// Rows top first, four bytes a pixel: red, green, blue, alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0);

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
    const std::uint8_t* at(int x, int y) const
    {
        return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

// 0xRRGGBBAA
constexpr std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | a;
}

// The area editor's picture: the whole world on 512 x 512 pixels, north up.
inline constexpr int frameSize = 512;

// A rectangle on a picture in pixels, right and bottom exclusive; fractions allowed.
struct Placement {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Draws source into the placement on target, scaled with a box filter (each target
// pixel the mean of the source pixels it covers, the nearest one when it covers less
// than one); flipped upside down when flip is set. Target pixels outside stay.
void drawScaled(Image& target, const Image& source, Placement to, bool flip = false);

// Source over target, by the source's alpha.
void blendOver(Image& target, const Image& source);

}  // namespace tarvelon::picture
