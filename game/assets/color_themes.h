// The colour themes: a palette and a table of rows that point into it.
//
// Read from assets/themes.json at start-up and checked there: an empty
// table, a malformed colour or a row index outside the palette is an error
// before the game starts, never a wrong colour (or a crash) during play.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace zestrun {

// A colour theme row: palette indices stored as floats (x player, y obstacle,
// z road, w background); the fraction is dropped when the row is applied.
struct ColorRow {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct ColorThemes {
    std::vector<engine::Color> palette;
    std::vector<ColorRow> combinations;
    ColorRow test{};
};

// Checks a table; false with a one-line error naming the row and the index.
bool ValidateColorThemes(const ColorThemes& themes, std::string& error);

// Reads and checks a themes file.
bool LoadColorThemes(const std::filesystem::path& file, ColorThemes& out, std::string& error);
bool ParseColorThemes(const std::string& text, const std::string& origin, ColorThemes& out, std::string& error);

}  // namespace zestrun
