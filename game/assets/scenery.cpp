/*
 * Reads roadside props from JSON and lays them out along both sides of the road. ParseScenery
 * fills a local SceneryContent through a Checker, which notes bad values and lets reading go on
 * with a fallback, and hands the content over only if nothing was noted. LayOutScenery then walks
 * the stretch row by row, picks props by weight and sets them beyond the road edge. Its random
 * numbers come from one Sequence built from seed and level, so equal arguments give the same
 * layout, and adding or moving a draw changes what is placed after it.
 */
#include "game/assets/scenery.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/system/json_text.h"

namespace zestrun {
namespace {

using Json = nlohmann::json;

// Collects every bad value of the file, one line each.
class Checker {
public:
    explicit Checker(std::string origin) : origin_(std::move(origin)) {}

    // The break goes in front of every line but the first, so the text never ends with an empty
    // line. ok() tests this same text, so one call is enough to make the parse fail.
    void Bad(const std::string& where, const std::string& why) {
        if (!lines_.empty()) lines_ += "\n";
        lines_ += origin_ + ": " + where + ": " + why;
    }
    bool ok() const { return lines_.empty(); }
    const std::string& lines() const { return lines_; }

    float Number(const Json& j, const char* key, const std::string& where, float fallback, float low, float high) {
        // The key is tested first because operator[] on a const Json has no defined result for a
        // missing key; the readers below do the same.
        if (!j.contains(key)) return fallback;
        const Json& v = j[key];
        float out = 0.0f;
        // Both bounds are allowed values.
        if (!engine::FloatValue(v, out) || out < low || out > high) {
            Bad(where, std::string("\"") + key + "\" must be a number from " + engine::NumberText(low) + " to " +
                           engine::NumberText(high) + ", not " + v.dump());
            // The fallback only lets the rest of the file be checked; the noted line already makes
            // ParseScenery drop the content.
            return fallback;
        }
        return out;
    }

    bool Flag(const Json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return false;
        // Only a JSON true or false passes, not 0, 1 or "true"; get<bool>() would throw on those.
        if (!j[key].is_boolean()) {
            Bad(where, std::string("\"") + key + "\" must be true or false");
            return false;
        }
        return j[key].get<bool>();
    }

    engine::Vector3 Triple(const Json& j, const char* key, const std::string& where, engine::Vector3 fallback,
                           float low) {
        if (!j.contains(key)) return fallback;
        const Json& v = j[key];
        float xyz[3] = {};
        bool good = v.is_array() && v.size() == 3;
        // Stops at the first bad entry; testing good before v[i] also keeps a value that is no
        // three-entry array from being indexed.
        for (std::size_t i = 0; good && i < 3; ++i) good = engine::FloatValue(v[i], xyz[i]) && !(xyz[i] < low);
        if (!good) {
            // Callers without a real lower bound pass -1e9, and the message then leaves the bound
            // out.
            Bad(where, std::string("\"") + key + "\" must be three numbers" +
                           (low > -1e8f ? " above " + engine::NumberText(low) : std::string()) + ", not " + v.dump());
            return fallback;
        }
        return {xyz[0], xyz[1], xyz[2]};
    }

    engine::Color Colour(const Json& j, const char* key, const std::string& where, engine::Color fallback) {
        if (!j.contains(key)) return fallback;
        const Json& v = j[key];
        // Whatever its width: 4294967400 is refused, not wrapped to 104.
        std::uint8_t rgb[3] = {};
        // Exactly three entries, so a colour with a fourth one for alpha is refused.
        bool good = v.is_array() && v.size() == 3;
        for (std::size_t i = 0; good && i < 3; ++i) good = engine::ByteValue(v[i], rgb[i]);
        if (!good) {
            Bad(where, std::string("\"") + key + "\" must be [red, green, blue], whole numbers from 0 to 255, not " +
                           v.dump());
            return fallback;
        }
        return engine::Color::FromBytes(rgb[0], rgb[1], rgb[2]);
    }

private:
    std::string origin_;
    std::string lines_;
};

// A "mesh" or "theme" that is not text ends the part at once, while an unknown mesh name is noted
// and the remaining fields are still checked.
void ReadPart(Checker& in, const Json& j, const std::string& where, PropPart& part) {
    if (!j.is_object()) return in.Bad(where, "a part must be an object");
    std::string mesh;
    if (!engine::OptionalText(j, "mesh", mesh)) return in.Bad(where, "\"mesh\" must be a text");
    if (mesh == "box")
        part.mesh = engine::MeshKind::Box;
    else if (mesh == "cylinder")
        part.mesh = engine::MeshKind::LowCylinder;  // props are low-poly: many stand in view at once
    else if (mesh == "sphere")
        part.mesh = engine::MeshKind::LowSphere;
    else if (mesh == "capsule")
        part.mesh = engine::MeshKind::Capsule;
    else
        in.Bad(where, "\"mesh\" must be box, cylinder, sphere or capsule");
    part.at = in.Triple(j, "at", where, {}, -1e9f);
    part.size = in.Triple(j, "size", where, engine::Vector3::one(), 0.0f);
    part.tint = in.Colour(j, "tint", where, engine::Color::White());
    part.amount = in.Number(j, "amount", where, 1.0f, 0.0f, 1.0f);
    std::string theme = "sky";
    if (!engine::OptionalText(j, "theme", theme)) return in.Bad(where, "\"theme\" must be a text");
    if (theme == "sky")
        part.theme = ThemeColour::Sky;
    else if (theme == "player")
        part.theme = ThemeColour::Player;
    else if (theme == "obstacle")
        part.theme = ThemeColour::Obstacle;
    else if (theme == "road")
        part.theme = ThemeColour::Road;
    else
        in.Bad(where, "\"theme\" must be sky, player, obstacle or road, not \"" + theme + "\"");
}

void ReadProp(Checker& in, const Json& j, const std::string& where, Prop& prop) {
    if (!j.is_object()) return in.Bad(where, "a prop must be an object");
    // A name of the wrong type is cleared, so it is reported below like a missing one.
    if (!engine::OptionalText(j, "name", prop.name)) prop.name.clear();
    // Later messages carry index and name, as in props[2] "tree" parts[0], so a fault can be found
    // without counting entries.
    const std::string at = prop.name.empty() ? where : where + " \"" + prop.name + "\"";
    if (prop.name.empty()) in.Bad(where, "a prop needs a \"name\"");
    prop.weight = in.Number(j, "weight", at, 1.0f, 0.001f, 1000.0f);
    prop.radius = in.Number(j, "radius", at, 1.0f, 0.05f, 50.0f);
    if (j.contains("scale")) {
        const Json& s = j["scale"];
        // Read into locals and stored only as a valid pair, so minScale never exceeds maxScale;
        // equal ends fix the size. Without "scale" the defaults of Prop stay.
        float low = 0.0f, high = 0.0f;
        if (!s.is_array() || s.size() != 2 || !engine::FloatValue(s[0], low) || !engine::FloatValue(s[1], high) ||
            !(low > 0.0f) || high < low || high > 20.0f)
            in.Bad(at, "\"scale\" must be [smallest, largest], above 0 and at most 20, not " + s.dump());
        else
            prop.minScale = low, prop.maxScale = high;
    }
    prop.far = in.Flag(j, "far", at);
    prop.flat = in.Flag(j, "flat", at);
    if (!j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
        return in.Bad(at, "\"parts\" must be a list of shapes, not empty");
    // Tested before the loop, so an overlong list costs one message and none of its parts is read.
    if (j["parts"].size() > kMaxPropParts)
        return in.Bad(at, "\"parts\" lists " + std::to_string(j["parts"].size()) + " shapes; a prop has at most " +
                              std::to_string(kMaxPropParts));
    for (std::size_t i = 0; i < j["parts"].size(); ++i) {
        PropPart part;
        ReadPart(in, j["parts"][i], at + " parts[" + std::to_string(i) + "]", part);
        prop.parts.push_back(part);
    }
}

// A small generator of the scenery's own (splitmix64): the game's random numbers are never touched.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215 /
    // 16777216, so rounding never gives 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float Between(float a, float b) { return a + (b - a) * Unit(); }

private:
    std::uint64_t state_;
};

// Weighted choice among the props whose far flag matches. With weights 1 and 3 and a Unit() of
// 0.5, r starts at 2, falls to 1 and then to -2, so the second is taken. It uses one draw whatever
// the outcome.
std::size_t Pick(const SceneryContent& content, Sequence& random, bool far) {
    float total = 0.0f;
    for (const Prop& p : content.props)
        if (p.far == far) total += p.weight;
    float r = random.Unit() * total;
    for (std::size_t i = 0; i < content.props.size(); ++i) {
        if (content.props[i].far != far) continue;
        r -= content.props[i].weight;
        if (r < 0.0f) return i;
    }
    // Rounding in the subtractions can leave r at 0 or just above after the last prop, so the last
    // match is taken. With no match at all the result is size(), which the caller must test before
    // indexing.
    for (std::size_t i = content.props.size(); i-- > 0;)
        if (content.props[i].far == far) return i;
    return content.props.size();
}

}  // namespace

bool ParseScenery(const std::string& text, const std::string& origin, SceneryContent& out, std::string& error) {
    Json j;
    std::string why;
    if (!engine::ParseJsonText(text, j, why)) {
        error = origin + ": " + why;
        return false;
    }
    Checker in(origin);
    SceneryContent content;
    if (!j.is_object()) {
        error = origin + ": not a JSON object with \"props\"";
        return false;
    }
    content.clearance = in.Number(j, "clearance", "top", content.clearance, 0.0f, 100.0f);
    // The lower bound matters to LayOutScenery, whose loop advances by spacing and would never end
    // with 0.
    content.spacing = in.Number(j, "spacing", "top", content.spacing, 0.5f, 100.0f);
    content.depth = in.Number(j, "depth", "top", content.depth, 1.0f, 500.0f);
    if (j.contains("ground")) {
        if (!j["ground"].is_object()) {
            in.Bad("ground", "must be an object with \"tint\" and \"amount\"");
        } else {
            content.groundTint = in.Colour(j["ground"], "tint", "ground", content.groundTint);
            content.groundAmount = in.Number(j["ground"], "amount", "ground", content.groundAmount, 0.0f, 1.0f);
        }
    }
    if (j.contains("props") && j["props"].is_array() && j["props"].size() > kMaxProps) {
        in.Bad("top",
               "\"props\" lists " + std::to_string(j["props"].size()) + " props; at most " + std::to_string(kMaxProps));
    } else if (!j.contains("props") || !j["props"].is_array() || j["props"].empty()) {
        in.Bad("top", "\"props\" must be a list of props, not empty");
    } else {
        for (std::size_t i = 0; i < j["props"].size(); ++i) {
            Prop prop;
            ReadProp(in, j["props"][i], "props[" + std::to_string(i) + "]", prop);
            content.props.push_back(std::move(prop));
        }
    }
    if (!in.ok()) {
        error = in.lines();
        return false;
    }
    // The only write to out, so a failed parse leaves the caller's content as it was.
    out = std::move(content);
    return true;
}

bool LoadScenery(const std::filesystem::path& file, SceneryContent& out, std::string& error) {
    return engine::LoadAssetFile(file, out, error, &ParseScenery);
}

// Each row tries three props on each side: two near ones and a far one. An empty prop list or an
// empty stretch gives an empty result.
std::vector<PlacedProp> LayOutScenery(const SceneryContent& content, float roadHalfWidth, float from, float to,
                                      int level, std::uint64_t seed) {
    std::vector<PlacedProp> placed;
    if (content.props.empty() || to <= from) return placed;
    // The level goes through 32 unsigned bits first, so a negative one does not fill the upper
    // bits when widened and shifted.
    Sequence random(seed * 0x100000001B3ull ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(level)) << 17) ^
                    0x5CE4E27ull);
    const float edge = roadHalfWidth + content.clearance;
    for (float z = from; z < to; z += content.spacing) {
        for (const float side : {-1.0f, 1.0f}) {
            // Two near props and, now and then, a far one at the back of the strip.
            for (int k = 0; k < 3; ++k) {
                const bool far = k == 2;
                // Lets about 35 of 100 far places through; a skipped one has still used a draw.
                if (far && random.Unit() > 0.35f) continue;
                const std::size_t index = Pick(content, random, far);
                // Happens when no prop has the wanted far flag, for example in a file with near
                // props only.
                if (index >= content.props.size()) continue;
                const Prop& prop = content.props[index];
                const float scale = random.Between(prop.minScale, prop.maxScale);
                const float reach = prop.radius * scale;
                // Adding the scaled radius keeps the prop's inner side off the clearance: half
                // width 5, clearance 2, radius 1 and scale 1.5 put the centre at 8.5 or more, the
                // inner side at 7.
                const float near = edge + reach;
                // With depth 40 and near at 8.5, the first prop falls between 8.5 and 28.5, the
                // second 10 further out, and a far one between 36.5 and 48.5. The product of two
                // draws averages a quarter, which crowds near props towards the road.
                const float x = far ? near + content.depth * random.Between(0.7f, 1.0f)
                                    : near + content.depth * 0.5f * random.Unit() * random.Unit() +
                                          (k == 1 ? content.depth * 0.25f : 0.0f);
                // Braces evaluate left to right, so the z offset is drawn before the 0 to 360
                // value; plain call arguments would leave that order open. The offset can reach
                // past the end: rows at 0, 4 and 8 of a stretch to 10 place props up to 12.
                placed.push_back({index,
                                  {side * x, 0.0f, z + random.Between(0.0f, content.spacing)},
                                  random.Between(0.0f, 360.0f),
                                  scale});
            }
        }
    }
    return placed;
}

}  // namespace zestrun
