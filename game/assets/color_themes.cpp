/*
 * Turns the JSON text of a themes file into a palette and rows of indices into it, and refuses
 * rows that point outside that palette. Parsing fills a local table, colours before rows, and then
 * puts the whole table through the same range check that other callers can run on a table of their
 * own. The caller's table is assigned after that check passes, so a refused text leaves it as it
 * was. Parse errors come back as one string that starts with the origin of the text.
 */
#include "game/assets/color_themes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/system/json_text.h"

namespace zestrun {
namespace {

// With a palette of 5, -0.5 drops to entry 0 and 4.9 to entry 4, so both pass, while -1 and 5
// fail. NaN fails both comparisons and is refused as well.
bool IsIndex(float component, std::size_t paletteSize) {
    // The fraction is dropped when the row is applied, so anything in (-1, size)
    // lands on an entry. Compared as a float: converting a huge value to int first
    // would be undefined.
    return component > -1.0f && component < static_cast<float>(paletteSize);
}

// The row is written once its four components have been read, so a failure leaves it unchanged.
bool ReadRow(const nlohmann::json& j, ColorRow& row) {
    if (!j.is_array() || j.size() != 4) return false;
    float c[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (!j[k].is_number()) return false;
        // Clamped before narrowing: a double beyond the float range has no float value.
        // Anything this far out is outside every palette and refused by the check.
        c[k] = static_cast<float>(std::clamp(j[k].get<double>(), -1e9, 1e9));
    }
    row = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

bool ValidateColorThemes(const ColorThemes& themes, std::string& error) {
    if (themes.palette.empty()) {
        error = "the palette is empty";
        return false;
    }
    if (themes.combinations.empty()) {
        error = "the table of colour combinations is empty; it needs at least one row";
        return false;
    }
    // The subtraction of 1 in the message below cannot wrap around, because an empty palette was
    // refused above.
    const std::size_t size = themes.palette.size();
    auto check = [&](const ColorRow& row, const std::string& name) {
        for (const float c : {row.x, row.y, row.z, row.w})
            if (!IsIndex(c, size)) {
                error = name + " points at palette entry " + std::to_string(c) + ", outside the palette of " +
                        std::to_string(size) + " colours (0 to " + std::to_string(size - 1) + ")";
                return false;
            }
        return true;
    };
    for (std::size_t i = 0; i < themes.combinations.size(); ++i)
        if (!check(themes.combinations[i], "row " + std::to_string(i))) return false;
    // The test row is not part of the table, so it needs its own check against the same palette.
    return check(themes.test, "the test row");
}

bool ParseColorThemes(const std::string& text, const std::string& origin, ColorThemes& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = origin + ": " + why;
        return false;
    };
    nlohmann::json j;
    if (std::string why; !engine::ParseJsonText(text, j, why)) return fail(why);
    if (!j.is_object() || !j.contains("palette") || !j.contains("combinations") || !j.contains("test"))
        return fail("expected an object with \"palette\", \"combinations\" and \"test\"");
    ColorThemes themes;
    if (!j["palette"].is_array()) return fail("\"palette\" must be a list of colours");
    for (const auto& c : j["palette"]) {
        if (!c.is_array() || c.size() != 4) return fail("each palette colour is [red, green, blue, opacity]");
        std::uint8_t b[4] = {};
        for (int k = 0; k < 4; ++k) {
            if (!engine::ByteValue(c[k], b[k])) return fail("palette components are whole numbers from 0 to 255");
        }
        themes.palette.push_back(engine::Color::FromBytes(b[0], b[1], b[2], b[3]));
    }
    if (!j["combinations"].is_array()) return fail("\"combinations\" must be a list of rows");
    for (const auto& r : j["combinations"]) {
        ColorRow row;
        if (!ReadRow(r, row)) return fail("each combination is a row of four palette indices");
        themes.combinations.push_back(row);
    }
    if (!ReadRow(j["test"], themes.test)) return fail("\"test\" is a row of four palette indices");
    // Here the lambda reads the very string it assigns. The joined text is built as a temporary
    // first, so the validator's message is still whole when the origin is put in front of it.
    if (!ValidateColorThemes(themes, error)) return fail(error);
    out = std::move(themes);
    return true;
}

bool LoadColorThemes(const std::filesystem::path& file, ColorThemes& out, std::string& error) {
    return engine::LoadAssetFile(file, out, error, &ParseColorThemes);
}

}  // namespace zestrun
