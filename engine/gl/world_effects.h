// WorldEffects: the window's side of VisualEffects (internal).
//
// Takes the requests of each frame and plays them out: sparks, debris and
// the car's dust as particles of their own (with their own random numbers,
// never the game's), floating labels projected to the screen, a short
// squash of a renderer's drawn shape and a knocked block's flight (their
// transforms are left alone), a flash over the world, and the marks the
// painter draws on the screen: coins flying to their counter, the streak's
// combo, announcements and speed lines. In reduced motion nothing flies,
// spins, rises or streaks: the coins and blocks simply go, the type stands.
// With ZESTRUN_EFFECTS=off the coins, knocks, announcements, dust and speed
// lines are dropped as they come (a frame to compare the window's cost
// against).
#pragma once

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/gl/gl_program.h"
#include "engine/render/color.h"
#include "engine/render/visual_effects.h"

namespace engine {

class MeshRenderer;

// Something the painter draws over the world, in screen pixels (top-left origin).
struct ScreenMark {
    enum class Kind { Sprite, Bar, Text };
    Kind kind = Kind::Text;
    float x = 0.0f;  // the box's top-left corner
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color;
    std::string text;     // Text: centred in the box, the display face; Sprite: the picture's name
    float pixels = 0.0f;  // Text: the type's size
};

class WorldEffects final {
public:
    struct Spark {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 0.5f;
        float size = 0.2f;
        float gravity = 6.0f;
        Color color;
        bool grows = false;  // a puff of dust swells as it fades; sparks shrink
    };
    struct ScreenLabel {  // for the painter: top-left pixels
        float x = 0.0f;
        float y = 0.0f;
        std::string text;
        float pixels = 20.0f;
        Color color;
    };

    WorldEffects();

    // Takes the new requests and ages everything by `dt` seconds (0: a redraw of the same moment).
    void Update(float dt);
    // The sparks as billboards: centre and size, then colour, eight floats each.
    void AppendSparks(std::vector<float>& out) const;
    // The drawn scale factor of a renderer being squashed; (1, 1, 1) for every other.
    Vector3 SquashOf(const MeshRenderer* renderer) const;
    bool anySquash() const { return !squashes_.empty(); }
    // Whether some renderer is drawn elsewhere than its transform says (squashed or knocked).
    bool changesPoses() const { return !squashes_.empty() || !knocks_.empty(); }
    // Where `renderer` is drawn, given its transform's pose: false when it is not drawn at all (knocked away).
    bool DrawnPose(const MeshRenderer* renderer, Vector3& position, Quaternion& rotation, Vector3& scale) const;
    // Labels placed on a screen of `width` x `height` pixels through `viewProjection`.
    std::vector<ScreenLabel> Labels(const gl::Mat4& viewProjection, int width, int height) const;
    Color flash() const;  // the flash's colour now; alpha 0 when none

    // The screen marks of this frame, placed through `viewProjection`; ClearMarks when no world is drawn.
    void PlaceMarks(const gl::Mat4& viewProjection, int width, int height);
    void ClearMarks() { marks_.clear(); }
    const std::vector<ScreenMark>& marks() const { return marks_; }

    // A world point on a screen of `width` x `height` pixels (top-left origin); false behind the eye.
    static bool ToScreen(const gl::Mat4& viewProjection, Vector3 p, int width, int height, float& x, float& y);

    // The car's forward speed as the effects see it (units per second, smoothed).
    float carSpeed() const { return carVelocity_.z; }
    int streak() const { return streak_.count; }

private:
    struct Label {
        LabelRequest request;
        float age = 0.0f;
    };
    struct Squash {
        float age = 0.0f;
        float seconds = 0.25f;
    };
    struct Knock {
        Handle<MeshRenderer> renderer;
        Vector3 start{};
        Vector3 velocity{};
        Quaternion rotation{};
        Vector3 axis{};
        float age = 0.0f;
    };
    struct Flight {  // a coin on its way to the counter
        Vector3 from{};
        std::string sprite;
        Handle<GameObject> counter;
        float age = 0.0f;
        float bend = 0.0f;  // which way its arc bulges, -1 to 1
    };
    struct Streak {
        int count = 0;
        float sinceLast = 1e9f;  // seconds since its latest coin
        float comboAge = 1e9f;   // since the combo line last grew
        Vector3 at{};            // the latest coin
        Handle<GameObject> counter;
    };
    struct Announcement {
        AnnounceRequest request;
        float age = 1e9f;
    };
    struct SpeedLine {
        float x = 0.0f;      // share of the screen's width
        float phase = 0.0f;  // share of the screen's height travelled
        float length = 0.0f;
    };

    void Take();
    void TakeCoin(const CoinRequest& coin);
    void TakeKnock(const KnockRequest& knock);
    void TakeDrive(const DriveState& drive, float dt);
    void AgeScreen(float dt);
    void EmitDust(float dt);
    void PlaceFlights(const gl::Mat4& viewProjection, int width, int height);
    void PlaceStreak(const gl::Mat4& viewProjection, int width, int height);
    void PlaceAnnouncement(int width, int height);
    void PlaceSpeedLines(int width, int height);

    bool on_ = true;  // ZESTRUN_EFFECTS is not "off"
    std::vector<Spark> sparks_;
    std::vector<Label> labels_;
    std::unordered_map<const MeshRenderer*, Squash> squashes_;
    std::unordered_map<const MeshRenderer*, Knock> knocks_;
    std::vector<Flight> flights_;
    Streak streak_;
    Announcement announcement_;
    std::vector<SpeedLine> speedLines_;
    std::vector<ScreenMark> marks_;
    FlashRequest flash_{Color{0, 0, 0, 0}, 0.0f};
    float flashAge_ = 0.0f;
    float dt_ = 0.0f;  // the latest frame's seconds
    Vector3 carPosition_{};
    Vector3 carVelocity_{};
    bool carSeen_ = false;
    bool carRunning_ = false;
    float dustOwed_ = 0.0f;
    VisualEffects::Pending pending_;
    std::mt19937 random_{977u};
};

}  // namespace engine
