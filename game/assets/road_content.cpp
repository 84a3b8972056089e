// Reading and checking assets/roads.json (the builder is road_builder.cpp).
//
// The file's shape, in short (lengths in world units, angles in degrees):
//   { "lengthOfRoad": 20, "roadWidth": 10, "startBehind": 30, "coinTurnSeconds": 2,
//     "end": {"length": 90, "finishAt": 3},
//     "roads": [block, ...], "bonus": [block, ...] }
//   block: {"name": "E1 Gates", "grade": "Easy", "continue": [0.5], "items": [item, ...]}
//          (bonus blocks have no grade)
//   items: {"kind": "box", "at": [x, z], "size": [w, h, d], "mat": "crash"|"bump",
//           "y": bottom, "float": true, "yaw": 0, "mass": 1}
//          {"kind": "cylinder", ..., "size": [diameter, height]}
//          {"kind": "sphere", ..., "size": diameter}
//          {"kind": "row", "shape": "box", "xs": [x, ...], "z": z, ...the shape's members}
//          {"kind": "stack", "at": [x, z], "size": [w, h, d], "count": n, "mat": ...}
//          {"kind": "slide", "at": [x, z], "from": dx0, "to": dx1, "period": s, "items": [...]}
//          {"kind": "swing", "at": [x, z], "pivot": height, "angle": a, "period": s, "items": [...]}
//          {"kind": "turn", "at": [x, z], "period": s, "reverse": false, "items": [...]}
//          {"kind": "coins", "from": [x, z], "to": [x, z], "count": n, "y": 0.7}
//          {"kind": "arc", "from": [x, z], "to": [x, z], "bulge": dx, "count": n, "y": 0.7}
#include "game/assets/road_content.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/system/json_text.h"

namespace zestrun {
namespace {

using Json = nlohmann::json;

constexpr float kCoinHeight = 0.7f;  // coin centres above the road, unless an item says otherwise
constexpr int kMinPerGrade = 4;      // the pools' top-up at 3 entries needs 4 blocks per grade

// Reads one block's items; every failure sets `error` to the place and the reason.
class Reader {
public:
    // The reader keeps a reference to the content while it is still being filled. The road's width
    // and length must therefore be read into it before any block, since the place checks compare
    // against them.
    Reader(const RoadContent& content, std::string& error) : content_(content), error_(error) {}

    // Returns false so that a check can report and leave in one statement.
    bool Fail(const std::string& where, const std::string& why) {
        error_ = where + ": " + why;
        return false;
    }

    // A missing optional key leaves the output untouched, so whatever the caller put there
    // beforehand acts as the default.
    bool Number(const Json& j, const char* key, const std::string& where, float& out, bool required) {
        if (!j.contains(key)) return required ? Fail(where, std::string("\"") + key + "\" is missing") : true;
        // A number past the float range (1e39) would become infinity: a level that never ends.
        if (!engine::FloatValue(j[key], out))
            return Fail(where, std::string("\"") + key + "\" must be a number within the range of a 32-bit float");
        return true;
    }

    // The sign is tested when the key is present; a default kept for a missing key is not judged
    // here. The negated comparison refuses 0 along with negative numbers.
    bool Positive(const Json& j, const char* key, const std::string& where, float& out, bool required) {
        if (!Number(j, key, where, out, required)) return false;
        if (j.contains(key) && !(out > 0.0f))
            return Fail(where, std::string("\"") + key + "\" must be above 0, not " + j[key].dump());
        return true;
    }

    // Unlike the other readers of numbers, this one has no optional form: a missing count is an
    // error.
    bool Count(const Json& j, const char* key, const std::string& where, int& out) {
        if (!j.contains(key) || !engine::IntValue(j[key], out) || out < 1 || out > 200)
            return Fail(where, std::string("\"") + key + "\" must be a whole number from 1 to 200");
        return true;
    }

    bool Flag(const Json& j, const char* key, const std::string& where, bool& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return Fail(where, std::string("\"") + key + "\" must be true or false");
        out = j[key].get<bool>();
        return true;
    }

    // [x, z]: in a block x must lie on the road and z within the block.
    bool Place(const Json& j, const char* key, const std::string& where, float& x, float& z, bool onRoad) {
        if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2 || !j[key][0].is_number() ||
            !j[key][1].is_number())
            return Fail(where, std::string("\"") + key + "\" must be [x, z]");
        if (!engine::FloatValue(j[key][0], x) || !engine::FloatValue(j[key][1], z))
            return Fail(where, std::string("\"") + key + "\" must be finite");
        // Shapes inside a moving group pass false, because their positions are offsets from the
        // group's origin and not places on the road.
        if (!onRoad) return true;
        // The road is centred on x = 0, so a width of 10 allows x from -5 to 5, both edges
        // included.
        const float half = content_.roadWidth / 2;
        if (std::fabs(x) > half)
            return Fail(where, std::string("\"") + key + "\" x = " + engine::NumberText(x) + " is off the road (-" +
                                   engine::NumberText(half) + " to " + engine::NumberText(half) + ")");
        if (z < 0.0f || z > content_.lengthOfRoad)
            return Fail(where, std::string("\"") + key + "\" z = " + engine::NumberText(z) +
                                   " is outside the block (0 to " + engine::NumberText(content_.lengthOfRoad) + ")");
        return true;
    }

    // The members of a box, cylinder or sphere other than its place.
    bool ShapeBody(const Json& j, const std::string& kind, const std::string& where, ObstacleShape& s) {
        // Fills the kind, size, surface and the optional members, but leaves x and z to the
        // caller, since a row takes them from other keys than a single shape does.
        if (kind == "box") {
            s.kind = ShapeKind::Box;
            if (!Size3(j, where, s.size)) return false;
        } else if (kind == "cylinder") {
            s.kind = ShapeKind::Cylinder;
            const Json* v = j.contains("size") ? &j["size"] : nullptr;
            if (!v || !v->is_array() || v->size() != 2 || !PositiveAt(*v, 0) || !PositiveAt(*v, 1))
                return Fail(where, "a cylinder's \"size\" is [diameter, height], both above 0");
            // The diameter serves both x and z, with the height between them: [1, 2] becomes (1,
            // 2, 1).
            s.size = {Float((*v)[0]), Float((*v)[1]), Float((*v)[0])};
        } else if (kind == "sphere") {
            s.kind = ShapeKind::Sphere;
            const Json* v = j.contains("size") ? &j["size"] : nullptr;
            float diameter = 0.0f;
            if (!v || !engine::FloatValue(*v, diameter) || !(diameter > 0.0f))
                return Fail(where, "a sphere's \"size\" is its diameter, above 0");
            s.size = engine::Vector3::one() * diameter;
        } else {
            return Fail(where, "unknown shape \"" + kind + "\"; use box, cylinder or sphere");
        }
        if (!j.contains("mat") || !j["mat"].is_string() || (j["mat"] != "bump" && j["mat"] != "crash"))
            return Fail(where, "\"mat\" must be \"bump\" (the car's colour) or \"crash\"");
        s.surface = j["mat"] == "bump" ? Surface::Bump : Surface::Crash;
        // The height and the float mark are set here, so this has to run before CheckPlace, which
        // weighs one against the other.
        if (!Number(j, "y", where, s.at.y, false) || !Number(j, "yaw", where, s.yaw, false) ||
            !Positive(j, "mass", where, s.mass, false) || !Flag(j, "float", where, s.floating))
            return false;
        return true;
    }

    // A shape item, or a row of them, appended to `out`.
    bool Shapes(const Json& j, const std::string& where, bool onRoad, std::vector<ObstacleShape>& out) {
        std::string kind;
        // Items inside a group arrive here without their kind having been checked. A kind that is
        // neither a row nor a shape, such as a nested "slide", ends in the unknown shape error, so
        // groups cannot hold groups.
        if (!engine::OptionalText(j, "kind", kind)) return Fail(where, "\"kind\" must be a text");
        if (kind == "row") {
            // The shape is read once and serves as a pattern: "xs" of [-3, 0, 3] yields three
            // copies that differ in x alone and share the row's z.
            ObstacleShape s;
            if (!j.contains("shape") || !j["shape"].is_string())
                return Fail(where, "a row needs \"shape\": box, cylinder or sphere");
            if (!ShapeBody(j, j["shape"].get<std::string>(), where, s)) return false;
            float z = 0.0f;
            if (!Number(j, "z", where, z, true)) return false;
            if (!j.contains("xs") || !j["xs"].is_array() || j["xs"].empty())
                return Fail(where, "a row needs \"xs\", a list of x positions");
            for (const Json& x : j["xs"]) {
                ObstacleShape one = s;
                if (!engine::FloatValue(x, one.at.x)) return Fail(where, "\"xs\" must hold numbers");
                one.at.z = z;
                // The row never goes through Place, so this is where each x is held to the road's
                // width.
                if (!CheckPlace(one, where, onRoad)) return false;
                out.push_back(one);
            }
            return true;
        }
        ObstacleShape s;
        if (!Place(j, "at", where, s.at.x, s.at.z, onRoad) || !ShapeBody(j, kind, where, s)) return false;
        if (!CheckPlace(s, where, onRoad)) return false;
        out.push_back(s);
        return true;
    }

    // The origin must lie on the road, while the shapes added to the group are placed relative to
    // it. On failure the group may be half filled, so the caller must drop it.
    bool Group(const Json& j, const std::string& kind, const std::string& where, ObstacleGroup& g) {
        if (!Place(j, "at", where, g.origin.x, g.origin.z, true)) return false;
        if (kind == "stack") {
            ObstacleShape box;
            int count = 0;
            // The item's kind is "stack", so the shape is passed as a fixed "box" instead of being
            // taken from the file.
            if (!ShapeBody(j, "box", where, box) || !Count(j, "count", where, count)) return false;
            box.floating = false;  // a stack stands on the road and topples when hit
            for (int i = 0; i < count; ++i) {
                ObstacleShape level = box;
                // Each box starts where the one below ends: a height of 0.5 and a count of 3 give
                // y = 0, 0.5 and 1. This replaces the whole position, so a "y" in the item has no
                // effect on a stack.
                level.at = {0.0f, box.size.y * static_cast<float>(i), 0.0f};
                g.shapes.push_back(level);
            }
            // A stack returns here, before the period and the nested items that the moving kinds
            // require.
            g.motion = Motion::None;
            return true;
        }
        if (!Positive(j, "period", where, g.period, true)) return false;
        if (kind == "slide") {
            g.motion = Motion::Slide;
            if (!Number(j, "from", where, g.from, true) || !Number(j, "to", where, g.to, true)) return false;
            // Optional: it raises the origin, and so the whole sliding group.
            if (!Number(j, "y", where, g.origin.y, false)) return false;
        } else if (kind == "swing") {
            g.motion = Motion::Swing;
            float angle = 0.0f;
            // The pivot's height becomes the origin's y, so the shapes of a swing are placed
            // relative to the pivot.
            if (!Positive(j, "pivot", where, g.origin.y, true) || !Positive(j, "angle", where, angle, true))
                return false;
            if (angle >= 90.0f) return Fail(where, "a swing's \"angle\" must stay below 90 degrees");
            // The file gives one angle for both sides: 30 swings from -30 to 30.
            g.from = -angle;
            g.to = angle;
        } else {
            // Block passes only four kinds to this method, so "turn" is the one left. A new kind
            // added there needs its own branch here, or it would be read as a turn.
            g.motion = Motion::Turn;
            bool reverse = false;
            if (!Flag(j, "reverse", where, reverse)) return false;
            // One full turn per period; the sign gives the direction.
            g.to = reverse ? -360.0f : 360.0f;
        }
        if (!j.contains("items") || !j["items"].is_array() || j["items"].empty())
            return Fail(where, "a moving group needs \"items\", its obstacles");
        // This limits the entries in the list, not the obstacles they make, since a row may expand
        // into many. Block counts the resulting shapes once the group is done.
        if (j["items"].size() > kMaxBlockItems) return TooMany(where, "items", j["items"].size(), kMaxBlockItems);
        for (std::size_t i = 0; i < j["items"].size(); ++i) {
            const std::string at = where + " items[" + std::to_string(i) + "]";
            if (!j["items"][i].is_object()) return Fail(at, "an item must be an object");
            // The false skips the road checks, as these coordinates are offsets from the group's
            // origin.
            if (!Shapes(j["items"][i], at, false, g.shapes)) return false;
        }
        // This overrides any "float" in the file, which is why a raised shape inside a group needs
        // no such mark.
        for (ObstacleShape& s : g.shapes) s.floating = true;  // the group carries them; they fall once hit
        return true;
    }

    // Serves both kinds: for "coins" the bulge stays 0 and the line is straight, while "arc" must
    // give one.
    bool Coins(const Json& j, const std::string& kind, const std::string& where, std::vector<engine::Vector3>& out) {
        float x0 = 0, z0 = 0, x1 = 0, z1 = 0, bulge = 0, y = kCoinHeight;
        int count = 0;
        if (!Place(j, "from", where, x0, z0, true) || !Place(j, "to", where, x1, z1, true) ||
            !Count(j, "count", where, count) || !Number(j, "y", where, y, false))
            return false;
        if (kind == "arc" && !Number(j, "bulge", where, bulge, true)) return false;
        for (int i = 0; i < count; ++i) {
            // Runs from 0 to 1 so that the first and last coins sit on the two ends. A single coin
            // goes to the middle, which also avoids dividing by 0.
            const float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
            // The sine is 0 at both ends and 1 halfway, so the bulge is the sideways shift at the
            // middle. From [0, 0] to [0, 8] with a bulge of 2 and 3 coins, the places are about
            // (0, 0), (2, 4) and (0, 8).
            const float x = x0 + (x1 - x0) * t + bulge * std::sin(engine::kPi * t);
            // Place has checked the two ends, but the bulge can still carry coins between them off
            // the road: ends at x = 4 with a bulge of 2 reach 6 on a road whose edge is at 5.
            if (std::fabs(x) > content_.roadWidth / 2)
                return Fail(where, "the arc leaves the road at coin " + std::to_string(i) +
                                       " (x = " + engine::NumberText(x) + ")");
            out.push_back({x, y, z0 + (z1 - z0) * t});
        }
        return true;
    }

    // Fills the block as it reads, so after a failure it holds a part of the file's block and must
    // not be kept.
    bool Block(const Json& j, const std::string& where, bool bonus, BlockContent& b) {
        if (!j.is_object()) return Fail(where, "a block must be an object");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return Fail(where, "a block needs a \"name\"");
        b.name = j["name"].get<std::string>();
        // From here on errors carry the block's name as well as its position in the list.
        const std::string at = where + " \"" + b.name + "\"";
        if (!bonus) {
            std::string grade;
            // A grade that is not a text is cleared so that it falls through to the same message
            // as an unknown grade.
            if (!engine::OptionalText(j, "grade", grade)) grade.clear();
            if (grade == "Easy")
                b.grade = RoadGrade::Easy;
            else if (grade == "Medium")
                b.grade = RoadGrade::Medium;
            else if (grade == "Hard")
                b.grade = RoadGrade::Hard;
            else
                return Fail(at, "\"grade\" must be \"Easy\", \"Medium\" or \"Hard\"");
        }
        if (!j.contains("continue") || !j["continue"].is_array() || j["continue"].empty() || j["continue"].size() > 2)
            return Fail(at, "\"continue\" must list one or two z positions of continue points");
        for (const Json& z : j["continue"]) {
            float at_z = 0.0f;
            // The block's far end is excluded, unlike in Place: with a length of 20, a continue
            // point may be at 19.9 but not at 20.
            if (!engine::FloatValue(z, at_z) || at_z < 0.0f || at_z >= content_.lengthOfRoad)
                return Fail(at, "a continue point's z must be a number from 0 to below the block's length");
            b.continues.push_back(at_z);
        }
        if (!j.contains("items") || !j["items"].is_array()) return Fail(at, "\"items\" must be a list");
        if (j["items"].size() > kMaxBlockItems) return TooMany(at, "items", j["items"].size(), kMaxBlockItems);
        for (std::size_t i = 0; i < j["items"].size(); ++i) {
            const Json& item = j["items"][i];
            const std::string here = at + " items[" + std::to_string(i) + "]";
            if (!item.is_object() || !item.contains("kind") || !item["kind"].is_string())
                return Fail(here, "an item is an object with a \"kind\"");
            const std::string kind = item["kind"].get<std::string>();
            if (kind == "stack" || kind == "slide" || kind == "swing" || kind == "turn") {
                // Read into a local group and moved into the block once complete.
                ObstacleGroup g;
                if (!Group(item, kind, here, g)) return false;
                b.groups.push_back(std::move(g));
            } else if (kind == "coins" || kind == "arc") {
                if (!Coins(item, kind, here, b.coins)) return false;
            } else if (kind == "box" || kind == "cylinder" || kind == "sphere" || kind == "row") {
                if (!Shapes(item, here, true, b.shapes)) return false;
            } else {
                return Fail(here, "unknown kind \"" + kind +
                                      "\"; use box, cylinder, sphere, row, stack, slide, swing, turn, coins or arc");
            }
            // Counted as they grow, so that a row of 200 in each of 64 items stops at the first too many.
            std::size_t obstacles = b.shapes.size();
            // The shapes carried by groups count towards the same limit as the block's own: 10
            // loose shapes and a stack of 5 make 15.
            for (const ObstacleGroup& g : b.groups) obstacles += g.shapes.size();
            if (obstacles > kMaxBlockObstacles) return TooMany(here, "obstacles", obstacles, kMaxBlockObstacles);
            if (b.coins.size() > kMaxBlockCoins) return TooMany(here, "coins", b.coins.size(), kMaxBlockCoins);
        }
        return true;
    }

    bool TooMany(const std::string& where, const char* what, std::size_t count, std::size_t most) {
        return Fail(where, std::to_string(count) + " " + what + ", more than the " + std::to_string(most) +
                               " a block may hold");
    }

private:
    // The caller must have checked the array's size first, because indexing a constant JSON array
    // past its end is undefined.
    static bool PositiveAt(const Json& a, std::size_t i) {
        float v = 0.0f;
        return engine::FloatValue(a[i], v) && v > 0.0f;
    }
    // The result of the conversion is ignored, so a value that had not been checked before could
    // pass unnoticed as 0.
    static float Float(const Json& v) {  // after PositiveAt
        float out = 0.0f;
        engine::FloatValue(v, out);
        return out;
    }

    bool Size3(const Json& j, const std::string& where, engine::Vector3& size) {
        const Json* v = j.contains("size") ? &j["size"] : nullptr;
        if (!v || !v->is_array() || v->size() != 3 || !PositiveAt(*v, 0) || !PositiveAt(*v, 1) || !PositiveAt(*v, 2))
            return Fail(where, "a box's \"size\" is [width, height, depth], all above 0");
        size = {Float((*v)[0]), Float((*v)[1]), Float((*v)[2])};
        return true;
    }

    // Group members skip both tests: their x is relative to the group, and Group marks them as
    // floating after they are read.
    bool CheckPlace(const ObstacleShape& s, const std::string& where, bool onRoad) {
        if (!onRoad) return true;
        if (std::fabs(s.at.x) > content_.roadWidth / 2)
            return Fail(where, "x = " + engine::NumberText(s.at.x) + " is off the road");
        // A shape at y = 1 needs "float": true; one at y = 0 rests on the road and passes either
        // way.
        if (s.at.y > 0.0f && !s.floating)
            return Fail(where, "\"y\" lifts it off the road but \"float\" is not true: it would drop at the start");
        return true;
    }

    // Both are references to the caller's objects, which must outlive the reader.
    const RoadContent& content_;
    std::string& error_;
};

}  // namespace

bool ParseRoadContent(const std::string& text, const std::string& origin, RoadContent& out, std::string& error) {
    // Parsed into a local object, so that a failure anywhere below leaves the caller's content as
    // it was.
    RoadContent content;
    Reader in(content, error);
    Json j;
    if (std::string why; !engine::ParseJsonText(text, j, why)) return in.Fail(origin, why);
    if (!j.is_object()) return in.Fail(origin, "expected an object with \"roads\" and \"bonus\"");
    // These come before the blocks because the reader measures places against the length and
    // width. Keys that are left out keep the defaults of RoadContent.
    if (!in.Positive(j, "lengthOfRoad", origin, content.lengthOfRoad, false) ||
        !in.Positive(j, "roadWidth", origin, content.roadWidth, false) ||
        !in.Number(j, "startBehind", origin, content.startBehind, false) ||
        !in.Number(j, "coinTurnSeconds", origin, content.coinTurnSeconds, false))
        return false;
    if (content.startBehind < 0.0f || content.coinTurnSeconds < 0.0f)
        return in.Fail(origin, "\"startBehind\" and \"coinTurnSeconds\" cannot be negative");
    if (j.contains("end")) {
        const Json& end = j["end"];
        if (!end.is_object()) return in.Fail(origin, "\"end\" must be an object with \"length\" and \"finishAt\"");
        if (!in.Positive(end, "length", origin + " end", content.endLength, false) ||
            !in.Number(end, "finishAt", origin + " end", content.finishAt, false))
            return false;
        // Both values are compared even if the file gives just one of them, so a short "length"
        // can clash with the default "finishAt".
        if (content.finishAt < 0.0f || content.finishAt >= content.endLength)
            return in.Fail(origin + " end", "\"finishAt\" must lie on the end piece (0 to below its length)");
    }

    // Both lists are required and go through the same steps; they differ in the grade, which only
    // road blocks carry, and in where the blocks are stored.
    for (const char* list : {"roads", "bonus"}) {
        if (!j.contains(list) || !j[list].is_array() || j[list].empty())
            return in.Fail(origin, std::string("\"") + list + "\" must be a list of blocks, not empty");
        if (j[list].size() > kMaxBlocks)
            return in.Fail(origin, std::string("\"") + list + "\" lists " + std::to_string(j[list].size()) +
                                       " blocks; at most " + std::to_string(kMaxBlocks));
        const bool bonus = std::string(list) == "bonus";
        std::vector<BlockContent>& blocks = bonus ? content.bonus : content.roads;
        for (std::size_t i = 0; i < j[list].size(); ++i) {
            BlockContent b;
            if (!in.Block(j[list][i], origin + " " + list + "[" + std::to_string(i) + "]", bonus, b)) return false;
            blocks.push_back(std::move(b));
        }
    }

    // The road builder gives a block its grade by position (n/3 per grade):
    // the marks in the file must agree, or a "Hard" block would be laid as Medium.
    const int n = static_cast<int>(content.roads.size());
    // Twelve blocks give four per grade: positions 0 to 3 are Easy, 4 to 7 Medium and 8 to 11
    // Hard. A "Hard" mark at position 5 is therefore refused.
    for (const RoadGrade grade : {RoadGrade::Easy, RoadGrade::Medium, RoadGrade::Hard}) {
        const GradeRange range = RangeOf(grade, n);
        if (range.size() < kMinPerGrade)
            return in.Fail(origin, "with " + std::to_string(n) + " road blocks the " + std::string(GradeName(grade)) +
                                       " grade holds " + std::to_string(range.size()) +
                                       "; every grade needs at least " + std::to_string(kMinPerGrade) +
                                       " (12 blocks or more)");
        // The range's last position is exclusive, hence the "last - 1" in the message.
        for (int i = range.first; i < range.last; ++i) {
            const BlockContent& b = content.roads[static_cast<std::size_t>(i)];
            if (b.grade != grade)
                return in.Fail(origin, "roads[" + std::to_string(i) + "] \"" + b.name + "\" is marked " +
                                           std::string(GradeName(b.grade)) + ", but with " + std::to_string(n) +
                                           " blocks positions " + std::to_string(range.first) + " to " +
                                           std::to_string(range.last - 1) + " are " + std::string(GradeName(grade)) +
                                           ": keep the blocks easiest first and the three grades the same size");
        }
    }
    // One set covers both lists, so a bonus block cannot share its name with a road block either.
    // An insert reports false in its second member when the name is already there.
    std::set<std::string> names;
    for (const auto* blocks : {&content.roads, &content.bonus})
        for (const BlockContent& b : *blocks)
            if (!names.insert(b.name).second) return in.Fail(origin, "two blocks are named \"" + b.name + "\"");

    // Reached once every check has passed; the reader still refers to the moved content, so it
    // must not be used after this.
    out = std::move(content);
    return true;
}

bool LoadRoadContent(const std::filesystem::path& file, RoadContent& out, std::string& error) {
    return engine::LoadAssetFile(file, out, error, &ParseRoadContent);
}

}  // namespace zestrun
