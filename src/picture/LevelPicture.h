#pragma once

#include "picture/Image.h"
#include "picture/LevelSource.h"
#include "picture/Terrain.h"

#include <string>
#include <vector>

// The picture a level gives of itself for the area editor, in the editor's frame: the
// whole world on frameSize x frameSize pixels, north up, world y growing north.
namespace tarvelon::picture {

enum class PictureKind { InGameMap, ColourTiles, Heightmap, Grid };

struct LevelPicture {
    PictureKind kind = PictureKind::Grid;
    Image image;       // frameSize x frameSize; empty for the grid
    std::string file;  // what it was made from, relative to the level
    // Why better pictures were passed over (a blank in-game map, a damaged file), a
    // line each, naming the file.
    std::vector<std::string> passedOver;
};

// "in-game map", "colour tiles", "heightmap", "grid"
std::string kindName(PictureKind kind);
// One line for the window: "The level's in-game map (Textures/InGameMap.dds)".
std::string caption(const LevelPicture& picture);

// The best picture the level holds: its in-game map when it is painted (not black but
// for the grid), placed by the combat area; else its colour tiles; else its heightmap,
// hill-shaded; else none (the grid). frameWorldSize: the world size the editor maps
// its 512 pixels to. Damaged files are passed over, never thrown.
LevelPicture levelPicture(const LevelSource& level, int frameWorldSize);

// A plain grid of eight by eight squares, the window's picture of a level without one.
Image gridPicture();

// Whether an in-game map holds a picture: a blank one is black but for its grid lines
// and labels.
bool isPainted(const Image& map);

}  // namespace tarvelon::picture
