#pragma once

#include "picture/Image.h"
#include "picture/LevelSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The layers of blocked pixels the area editor can lay over a level's picture: the
// pathmaps the game computed, and previews from the terrain before it has.
namespace tarvelon::picture {

// Translucent colours of the two kinds of layer, 0xRRGGBBAA at full cover.
inline constexpr std::uint32_t pathmapColour = 0xDC1E1EA0u;
inline constexpr std::uint32_t previewColour = 0xFF8C00A0u;

struct AvailableLayers {
    // Search maps with pathmaps in Pathfinding/, as the files name them.
    std::vector<std::string> pathmaps;
    // Search maps of the pathfinding script, when the level has a heightmap.
    std::vector<std::string> previews;
};

AvailableLayers availableLayers(const LevelSource& level);

// The world size the level's files give: its terrain script, else the AI's
// aiSettings.setWorldMapSize; 0 when neither does.
int levelWorldSize(const LevelSource& level);

// The finest pathmap of the search map (level 0, or the lowest there is), blocked pixels in pathmapColour over the
// editor's frame of frameWorldSize. StepError naming the file when it is missing,
// damaged or made for another world size.
Image pathmapOverlay(const LevelSource& level, std::string_view mapName, int frameWorldSize);

// The terrain preview of the search map in previewColour. StepError when the level has
// no such search map or no readable heightmap.
Image previewOverlay(const LevelSource& level, std::string_view mapName, int frameWorldSize);

// The share of the picture's pixels a layer covers at all, for the legend.
double coveredShare(const Image& layer);

}  // namespace tarvelon::picture
