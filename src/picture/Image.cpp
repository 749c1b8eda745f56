/*
 * Fills RGBA buffers and draws them onto one another. spans maps a placement on the target to
 * ranges of source pixels for each axis, drawScaled averages the source over each target pixel's
 * ranges, and blendOver composites one equally sized image over another by alpha.
 */
#include "picture/Image.h"

#include <algorithm>
#include <cmath>

namespace tarvelon::picture {

Image::Image(int w, int h, std::uint32_t fill) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4)
{
    // fill is 0xRRGGBBAA, unpacked to bytes in R, G, B, A order.
    const std::uint8_t bytes[4] = {std::uint8_t(fill >> 24), std::uint8_t(fill >> 16), std::uint8_t(fill >> 8),
                                   std::uint8_t(fill)};
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        std::copy(bytes, bytes + 4, rgba.begin() + std::ptrdiff_t(i));
}

namespace {

// For each target pixel of one axis, the source pixels it covers: [first, last).
struct Span {
    int target = 0;
    int first = 0, last = 0;
};

std::vector<Span> spans(double from, double to, int sourceSize, int targetSize)
{
    std::vector<Span> result;
    if (!(to > from) || sourceSize <= 0)
        return result;
    // Takes the target pixels whose centres lie in [from, to), clipped to the target: from 10.3
    // gives 10, since pixel 10's centre is 10.5.
    const int begin = std::max(0, int(std::ceil(from - 0.5)));
    const int end = std::min(targetSize, int(std::ceil(to - 0.5)));
    // Source pixels per target pixel: 1024 over 0..512 gives 2, so t = 5 covers [10, 12).
    const double scale = sourceSize / (to - from);
    for (int t = begin; t < end; ++t) {
        const double u0 = (t - from) * scale;
        const double u1 = (t + 1 - from) * scale;
        int first = std::clamp(int(std::floor(u0)), 0, sourceSize - 1);
        // Keeps at least one source pixel in each span.
        int last = std::clamp(int(std::ceil(u1)), first + 1, sourceSize);
        if (u1 - u0 < 1) {  // less than a source pixel: the nearest one
            first = std::clamp(int(std::floor((u0 + u1) / 2)), 0, sourceSize - 1);
            last = first + 1;
        }
        result.push_back({t, first, last});
    }
    return result;
}

}  // namespace

void drawScaled(Image& target, const Image& source, Placement to, bool flip)
{
    if (source.empty() || target.empty())
        return;
    const auto columns = spans(to.left, to.right, source.width, target.width);
    const auto rows = spans(to.top, to.bottom, source.height, target.height);
    std::vector<std::uint32_t> sums(std::size_t(target.width) * 4);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int v = row.first; v < row.last; ++v) {
                // Flipping mirrors the source row only; the spans stay unflipped.
                const int sourceRow = flip ? source.height - 1 - v : v;
                const std::uint8_t* p = source.at(column.first, sourceRow);
                for (int u = column.first; u < column.last; ++u, p += 4)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
            }
            // At least 1, as every span holds a pixel; the mean rounds to nearest.
            const std::uint32_t n = std::uint32_t(row.last - row.first) * std::uint32_t(column.last - column.first);
            std::uint8_t* out = target.at(column.target, row.target);
            for (int c = 0; c < 4; ++c)
                out[c] = std::uint8_t((sum[c] + n / 2) / n);
        }
    }
}

void blendOver(Image& target, const Image& source)
{
    // Images of different sizes are left unblended.
    if (source.width != target.width || source.height != target.height)
        return;
    for (std::size_t i = 0; i < target.rgba.size(); i += 4) {
        const std::uint32_t a = source.rgba[i + 3];
        if (a == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            target.rgba[i + std::size_t(c)] = std::uint8_t(
                (source.rgba[i + std::size_t(c)] * a + target.rgba[i + std::size_t(c)] * (255 - a) + 127) / 255);
        target.rgba[i + 3] = std::uint8_t(std::max<std::uint32_t>(target.rgba[i + 3], a));
    }
}

}  // namespace tarvelon::picture
