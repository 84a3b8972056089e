// VisualEffects: short answers on screen to what happens in play.
//
// Game code asks for a burst of sparks, a floating label, a squash of a
// shape, a flash of the screen, a coin taken (sparkles, the streak's count
// and a coin flying to the counter), a block knocked away, a line of big
// type across the screen, and says once a frame where the car is; the
// window draws them and forgets them. They are only ever seen: nothing here
// moves an object, touches physics, draws the game's random numbers or
// lasts beyond a second or two. Until a window switches the effects on
// (SetEnabled), every request returns at once, so the headless game pays
// nothing for them. The switch and the requests are the run's (its
// RenderQueue, render_queue.h): the application switches them on for each
// run a window draws. ZESTRUN_EFFECTS=off leaves the window without the
// event effects (for comparing frame times).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

class MeshRenderer;

struct BurstRequest {
    Vector3 position{};
    Color color = Color::White();
    int count = 20;
    float speed = 4.0f;     // units per second
    float size = 0.2f;      // units
    float lifetime = 0.6f;  // seconds
    bool rise = false;      // true: sparkles that drift up; false: debris that falls
};

struct LabelRequest {
    Vector3 position{};  // where it starts, in the world; it floats up from there
    std::string text;
    Color color = Color::White();
    float seconds = 0.8f;
};

struct SquashRequest {
    const MeshRenderer* renderer = nullptr;  // only compared, never read
    float seconds = 0.25f;
};

struct FlashRequest {
    Color color = Color::White();
    float seconds = 0.2f;
};

// A coin taken at `position`: it counts into the current streak and, drawn as the picture `sprite`, flies to
// `counter` (a UI object).
struct CoinRequest {
    Vector3 position{};
    std::string sprite;
    Handle<GameObject> counter;
};

// A block bumped aside: its drawn shape leaves its body, flies off along `push` and spins away.
struct KnockRequest {
    Handle<MeshRenderer> renderer;
    Vector3 position{};     // the block's place when it was hit
    Quaternion rotation{};  // and its turn
    Vector3 push{};         // units per second
};

// Big type across the middle of the screen: "GO", a level's kind.
struct AnnounceRequest {
    std::string text;
    std::string below;  // a smaller line under it; may be empty
    Color color = Color::White();
    float seconds = 1.0f;
};

// Where the car is this frame, for its dust and the speed lines.
struct DriveState {
    Vector3 position{};
    bool running = false;
};

class VisualEffects final {
public:
    static void SetEnabled(bool enabled);  // the current run's: a window draws it
    static bool enabled();

    static void Burst(const BurstRequest& burst);
    static void Label(const LabelRequest& label);
    static void Squash(const MeshRenderer* renderer, float seconds = 0.25f);
    static void Flash(Color color, float seconds = 0.2f);
    static void Coin(const CoinRequest& coin);
    static void Knock(const KnockRequest& knock);
    static void Announce(const AnnounceRequest& announce);
    static void Drive(const DriveState& drive);

    // What was asked for since the last call, for the window (the lists are emptied).
    struct Pending {
        std::vector<BurstRequest> bursts;
        std::vector<LabelRequest> labels;
        std::vector<SquashRequest> squashes;
        std::vector<FlashRequest> flashes;
        std::vector<CoinRequest> coins;
        std::vector<KnockRequest> knocks;
        std::vector<AnnounceRequest> announcements;
        std::vector<DriveState> drives;
    };
    static void TakePending(Pending& out);
};

}  // namespace engine
