#include "picture/Dxt.h"


namespace tarvelon::picture {

namespace {

struct Colour {
    std::uint32_t r, g, b;
};

std::uint32_t word16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t word32(const std::uint8_t* p)
{
    return word16(p) | word16(p + 2) << 16;
}

Colour expand565(std::uint32_t c)
{
    const std::uint32_t r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

// The four colours of a colour block; the fourth is transparent black in the
// three-colour mode (first endpoint not above the second), which DXT1 alone honours.
void palette(const std::uint8_t* block, bool threeColourMode, std::uint8_t out[4][4])
{
    const std::uint32_t e0 = word16(block), e1 = word16(block + 2);
    const Colour c0 = expand565(e0), c1 = expand565(e1);
    const auto put = [&](int i, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        out[i][0] = std::uint8_t(r), out[i][1] = std::uint8_t(g), out[i][2] = std::uint8_t(b), out[i][3] = std::uint8_t(a);
    };
    put(0, c0.r, c0.g, c0.b, 255);
    put(1, c1.r, c1.g, c1.b, 255);
    if (e0 > e1 || !threeColourMode) {
        put(2, (2 * c0.r + c1.r) / 3, (2 * c0.g + c1.g) / 3, (2 * c0.b + c1.b) / 3, 255);
        put(3, (c0.r + 2 * c1.r) / 3, (c0.g + 2 * c1.g) / 3, (c0.b + 2 * c1.b) / 3, 255);
    } else {
        put(2, (c0.r + c1.r) / 2, (c0.g + c1.g) / 2, (c0.b + c1.b) / 2, 255);
        put(3, 0, 0, 0, 0);
    }
}

// The eight alpha values of a DXT5 alpha block.
void alphaPalette(const std::uint8_t* block, std::uint32_t out[8])
{
    const std::uint32_t a0 = block[0], a1 = block[1];
    out[0] = a0;
    out[1] = a1;
    if (a0 > a1) {
        for (std::uint32_t i = 1; i < 7; ++i)
            out[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (std::uint32_t i = 1; i < 5; ++i)
            out[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        out[6] = 0;
        out[7] = 255;
    }
}

constexpr std::uint32_t fieldBits = 0x55555555u;

// The sum of the sixteen two-bit fields of x.
std::uint32_t fieldSum(std::uint32_t x)
{
    x = (x & 0x33333333u) + (x >> 2 & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return (x * 0x01010101u) >> 24;
}

std::uint64_t alphaIndices(const std::uint8_t* block)
{
    std::uint64_t bits = 0;
    for (int i = 5; i >= 0; --i)
        bits = bits << 8 | block[2 + i];
    return bits;
}

}  // namespace

void decodeBlock(BlockFormat format, const std::uint8_t* block, std::uint8_t* pixels)
{
    const std::uint8_t* colour = format == BlockFormat::Dxt1 ? block : block + 8;
    std::uint8_t colours[4][4];
    palette(colour, format == BlockFormat::Dxt1, colours);
    const std::uint32_t indices = word32(colour + 4);
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* c = colours[indices >> (2 * i) & 3];
        for (int k = 0; k < 4; ++k)
            pixels[4 * i + k] = c[k];
    }
    if (format == BlockFormat::Dxt3) {
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t nibble = block[i / 2] >> (4 * (i % 2)) & 15;
            pixels[4 * i + 3] = std::uint8_t(nibble * 17);
        }
    } else if (format == BlockFormat::Dxt5) {
        std::uint32_t alphas[8];
        alphaPalette(block, alphas);
        const std::uint64_t bits = alphaIndices(block);
        for (int i = 0; i < 16; ++i)
            pixels[4 * i + 3] = std::uint8_t(alphas[bits >> (3 * i) & 7]);
    }
}

void blockMean(BlockFormat format, const std::uint8_t* block, std::uint8_t* mean)
{
    const std::uint8_t* colour = format == BlockFormat::Dxt1 ? block : block + 8;
    const std::uint32_t e0 = word16(colour), e1 = word16(colour + 2);
    const Colour c0 = expand565(e0), c1 = expand565(e1);
    const std::uint32_t first[3] = {c0.r, c0.g, c0.b}, second[3] = {c1.r, c1.g, c1.b};
    // The indices' two bit planes, one bit in each two-bit field.
    const std::uint32_t indices = word32(colour + 4);
    const std::uint32_t a = indices & fieldBits, b = indices >> 1 & fieldBits;
    if (format != BlockFormat::Dxt1 || e0 > e1) {
        // The first endpoint's weight in thirds: index 0 gives it 3, index 2 two, index 3
        // one, index 1 none; the field that holds it is (not a) then (not a xor b).
        const std::uint32_t w0 = fieldSum((~a & fieldBits) << 1 | (~(a ^ b) & fieldBits));
        for (int k = 0; k < 3; ++k)
            mean[k] = std::uint8_t((w0 * first[k] + (48 - w0) * second[k] + 24) / 48);
        mean[3] = 255;
    } else {
        // Halves: index 0 gives the first endpoint 2, index 1 the second 2, index 2 one
        // to each; index 3 is transparent black.
        const std::uint32_t n1 = fieldSum(a & ~b), n2 = fieldSum(b & ~a), n3 = fieldSum(a & b);
        const std::uint32_t n0 = 16 - n1 - n2 - n3;
        for (int k = 0; k < 3; ++k)
            mean[k] = std::uint8_t(((2 * n0 + n2) * first[k] + (2 * n1 + n2) * second[k] + 16) / 32);
        mean[3] = std::uint8_t((255 * (16 - n3) + 8) / 16);
    }
    if (format == BlockFormat::Dxt3) {
        std::uint32_t sum = 0;
        for (int i = 0; i < 8; ++i)
            sum += (block[i] & 15u) + (block[i] >> 4);
        mean[3] = std::uint8_t((sum * 17 + 8) / 16);
    } else if (format == BlockFormat::Dxt5) {
        std::uint32_t alphas[8];
        alphaPalette(block, alphas);
        const std::uint64_t bits = alphaIndices(block);
        std::uint32_t sum = 0;
        for (int i = 0; i < 16; ++i)
            sum += alphas[bits >> (3 * i) & 7];
        mean[3] = std::uint8_t((sum + 8) / 16);
    }
}

}  // namespace tarvelon::picture
