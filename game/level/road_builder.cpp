// Building the road's objects from RoadContent (the reader is road_content.cpp).
#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"
#include "game/level/road_builder.h"
#include "game/player/coin_script.h"
#include "game/player/obstacle_script.h"

namespace zestrun {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kRailWidth = 0.3f;
constexpr float kRailHeight = 0.25f;
constexpr float kContinueThickness = 0.5f;
constexpr float kContinueHeight = 3.0f;
constexpr Vector3 kCoinScale{0.8f, 0.1f, 0.8f};  // a disc of 0.8, standing up to face the car
constexpr float kCoinRadius = 0.6f;              // of the trigger, before the object's scale

// Everything one build shares: the content, the materials, the coins' clip.
struct Kit {
    // References, not copies: the content, materials and extras must outlive the kit, which lives
    // on the stack of one build function.
    const RoadContent& content;
    const RoadMaterials& materials;
    const RoadExtras& extras;
    std::shared_ptr<const engine::AnimatorController> coinTurn;  // null when coins stand still
};

GameObject* Child(GameObject* parent, std::string name, Vector3 localPosition) {
    GameObject* o = parent->engine().CreateObject(std::move(name), &parent->transform());
    // Set after the object is parented, so the position counts from the parent and not from the
    // world.
    o->transform().setLocalPosition(localPosition);
    return o;
}

// A shape that is only seen: no collider, no body.
GameObject* Decor(GameObject* parent, std::string name, engine::MeshKind mesh, const engine::MaterialRef& material,
                  Vector3 center, Vector3 size) {
    GameObject* o = Child(parent, std::move(name), center);
    // The scale carries the size, so whatever is later added to this object, such as the road's
    // collider, is scaled with it.
    o->transform().setLocalScale(size);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = material;
    return o;
}

// A stretch of road from local z `from` to `to`: the strip with its ground
// collider (1 unit thick under the surface) and the two low rails.
void RoadStretch(const Kit& kit, GameObject* parent, float from, float to) {
    // `from` may be negative: a stretch from -10 to 30 is 40 long and centred at z 10.
    const float length = to - from;
    const float width = kit.content.roadWidth;
    GameObject* road = Decor(parent, "Road", engine::MeshKind::RoadStrip, kit.materials.road,
                             {0.0f, 0.0f, from + length / 2}, {width, 1.0f, length});
    auto* ground = road->AddComponent<engine::BoxCollider>();
    // Measured in the strip's own scaled space, where the strip is one unit in each direction. The
    // unit box therefore covers its full width and length, and the centre at -0.5 puts the top of
    // the box at the surface, y 0.
    ground->center = {0.0f, -0.5f, 0.0f};
    ground->size = Vector3::one();
    for (const float side : {-1.0f, 1.0f}) {
        // On a road 6 wide the rail's centre is at 3.15, so its inner face sits on the road's edge
        // at 3.0. Half its height as the centre rests it on the ground.
        Decor(parent, side < 0 ? "RailLeft" : "RailRight", engine::MeshKind::Box, kit.extras.rail,
              {side * (width / 2 + kRailWidth / 2), kRailHeight / 2, from + length / 2},
              {kRailWidth, kRailHeight, length});
    }
}

const char* ShapeName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return "Box";
        case ShapeKind::Cylinder:
            return "Cylinder";
        case ShapeKind::Sphere:
            return "Sphere";
    }
    // Reached only by a value that matches none of the cases.
    return "Obstacle";
}

void Obstacle(const Kit& kit, GameObject* parent, const ObstacleShape& s) {
    // `at` is the foot of the shape while the object's position is its centre: a shape 2 high with
    // its foot at y 0 is centred at y 1.
    GameObject* o = Child(parent, ShapeName(s.kind), {s.at.x, s.at.y + s.size.y / 2, s.at.z});
    o->setTag("Obstacle");
    o->transform().setLocalEulerAngles({0.0f, s.yaw, 0.0f});
    o->transform().setLocalScale(s.size);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    // Bump shapes share the player's material and the rest the obstacle material, so recolouring
    // either one recolours its shapes with it.
    r->sharedMaterial = s.surface == Surface::Bump ? kit.materials.player : kit.materials.obstacle;
    auto* body = o->AddComponent<engine::RigidBody>();
    body->mass = s.mass;
    body->angularDrag = 0.5f;
    // A floating shape keeps its height without gravity, but it is still a body with mass that a
    // hit can move.
    body->setUseGravity(!s.floating);
    switch (s.kind) {
        case ShapeKind::Box:
            r->mesh = engine::MeshKind::Box;
            o->AddComponent<engine::BoxCollider>();
            break;
        case ShapeKind::Cylinder:
            // No cylinder shape in the physics module: its bounding box stands
            // steady on the road where a capsule would roll.
            r->mesh = engine::MeshKind::Cylinder;
            o->AddComponent<engine::BoxCollider>();
            break;
        case ShapeKind::Sphere:
            r->mesh = engine::MeshKind::Sphere;
            // A sphere one unit across, before the object's scale brings it to its size.
            o->AddComponent<engine::SphereCollider>()->radius = 0.5f;
            break;
    }
    o->AddComponent<ObstacleScript>();
}

// The looping clip of a moving group, keyed from its pose at time 0.
engine::AnimClip GroupClip(const ObstacleGroup& g) {
    using engine::AnimProperty;
    const Vector3 o = g.origin;
    const float t = g.period;
    switch (g.motion) {
        case Motion::Slide:
            // Goes out and back: with origin x 1, from -2, to 2 and period 4, x is -1 at 0 s, 3 at
            // 2 s and -1 at 4 s. The last key equals the first, so the loop has no jump.
            return engine::Looping(engine::Keys(
                "Move", "", AnimProperty::LocalPosition,
                {{0.0f, {o.x + g.from, o.y, o.z}}, {t / 2, {o.x + g.to, o.y, o.z}}, {t, {o.x + g.from, o.y, o.z}}}));
        case Motion::Swing:
            return engine::Looping(engine::Keys("Move", "", AnimProperty::LocalEuler,
                                                {{0.0f, {0, 0, g.from}}, {t / 2, {0, 0, g.to}}, {t, {0, 0, g.from}}}));
        case Motion::Turn:
            // Turns one way instead of back and forth, so the loop is smooth when `to` is a whole
            // number of turns, such as 360.
            return engine::Looping(
                engine::Keys("Move", "", AnimProperty::LocalEuler, {{0.0f, {0, 0, 0}}, {t, {0, g.to, 0}}}));
        case Motion::None:
            break;
    }
    // An empty clip for a group that stands still; Group returns before asking for it.
    return {};
}

const char* GroupName(Motion motion) {
    switch (motion) {
        case Motion::None:
            return "Stack";
        case Motion::Slide:
            return "Slider";
        case Motion::Swing:
            return "Swing";
        case Motion::Turn:
            return "Turner";
    }
    return "Group";
}

// Posts beside the road and a beam over it, carrying a swing's pivot.
void Gantry(const Kit& kit, GameObject* block, const ObstacleGroup& g) {
    // On a road 6 wide the posts stand at 3.6. Being 0.4 thick they begin at 3.4, just outside the
    // rails, which end at 3.3.
    const float half = kit.content.roadWidth / 2 + 0.6f;
    const float top = g.origin.y + 0.35f;
    // A child of the block, not of the swinging group, so the frame stays still while the group
    // moves.
    GameObject* gantry = Child(block, "Gantry", {0.0f, 0.0f, g.origin.z});
    for (const float side : {-1.0f, 1.0f})
        Decor(gantry, "Post", engine::MeshKind::Box, kit.extras.rail, {side * half, top / 2, 0.0f}, {0.4f, top, 0.4f});
    // The extra 0.4 takes the beam to the outer faces of both posts: 7.6 long for posts at 3.6 on
    // either side.
    Decor(gantry, "Beam", engine::MeshKind::Box, kit.extras.rail, {0.0f, top, 0.0f}, {2 * half + 0.4f, 0.3f, 0.4f});
}

void Group(const Kit& kit, GameObject* block, const ObstacleGroup& g) {
    GameObject* group = Child(block, GroupName(g.motion), g.origin);
    // The group starts in the pose of its clip's first key, so it does not jump when the animation
    // begins. The swing's angle below is set for the same reason.
    if (g.motion == Motion::Slide) group->transform().setLocalPosition({g.origin.x + g.from, g.origin.y, g.origin.z});
    if (g.motion == Motion::Swing) {
        group->transform().setLocalEulerAngles({0.0f, 0.0f, g.from});
        Gantry(kit, block, g);
        Decor(group, "Hub", engine::MeshKind::Sphere, kit.extras.rail, {}, Vector3::one() * 0.5f);
    }
    // The shapes are placed relative to the group and parented to it, so moving the group carries
    // them along.
    for (const ObstacleShape& s : g.shapes) Obstacle(kit, group, s);
    if (g.motion == Motion::None) return;
    auto controller = std::make_shared<engine::AnimatorController>();
    // Each moving group has its own controller because the clip is built from its own origin,
    // range and period.
    controller->states.push_back(GroupClip(g));
    controller->defaultState = "Move";
    group->AddComponent<engine::Animator>()->controller = std::move(controller);
}

void Coin(const Kit& kit, GameObject* block, Vector3 at) {
    GameObject* coin = Child(block, "Coin", at);
    // The quarter turn about x stands the flat disc on its edge. CoinTurn has to keep this angle
    // in its keys.
    coin->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    coin->transform().setLocalScale(kCoinScale);
    auto* r = coin->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::MeshKind::Cylinder;
    r->sharedMaterial = kit.extras.coin;
    auto* trigger = coin->AddComponent<engine::SphereCollider>();
    trigger->radius = kCoinRadius;
    // A trigger reports the touch without stopping the car.
    trigger->isTrigger = true;
    coin->AddComponent<CoinScript>();
    // The controller is shared by the coins of one build; each coin still has its own animator.
    if (kit.coinTurn) coin->AddComponent<engine::Animator>()->controller = kit.coinTurn;
}

void ContinuePoint(const Kit& kit, GameObject* block, float z) {
    GameObject* point = Child(block, "Continue", {0.0f, 0.0f, z});
    point->setTag("Continue");
    auto* volume = point->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // Half the height as the centre makes the volume start at the road and reach 3 up. It spans
    // the full road width, so a car on the road cannot pass beside it.
    volume->center = {0.0f, kContinueHeight / 2, 0.0f};
    volume->size = {kit.content.roadWidth, kContinueHeight, kContinueThickness};
}

std::shared_ptr<const engine::AnimatorController> CoinTurn(float seconds) {
    // Zero or less means coins that do not turn: no controller is made and Coin adds no animator.
    // It also keeps the two keys below from falling on the same time.
    if (seconds <= 0.0f) return nullptr;
    auto controller = std::make_shared<engine::AnimatorController>();
    // The keys set the whole rotation, so x stays at 90 in both; with 0 the coin would lie flat. A
    // full 360 about y brings the loop back to its starting pose.
    controller->states.push_back(
        engine::Looping(engine::Keys("Turn", "", engine::AnimProperty::LocalEuler,
                                     {{0.0f, {90.0f, 0.0f, 0.0f}}, {seconds, {90.0f, 360.0f, 0.0f}}})));
    controller->defaultState = "Turn";
    return controller;
}

GameObject* Block(engine::Engine& engine, const Kit& kit, const BlockContent& blockContent) {
    // Positions in the content are local to the block, whose road runs from z 0 to lengthOfRoad.
    GameObject* block = engine.CreateTemplate(blockContent.name);
    RoadStretch(kit, block, 0.0f, kit.content.lengthOfRoad);
    for (const float z : blockContent.continues) ContinuePoint(kit, block, z);
    for (const ObstacleShape& s : blockContent.shapes) Obstacle(kit, block, s);
    for (const ObstacleGroup& g : blockContent.groups) Group(kit, block, g);
    for (const Vector3& c : blockContent.coins) Coin(kit, block, c);
    return block;
}

engine::ParticleSystem* Confetti(GameObject* finish, const char* name, float x, engine::Color color) {
    GameObject* o = Child(finish, name, {x, 0.2f, 0.0f});
    o->transform().setLocalEulerAngles({-70.0f, 0.0f, 0.0f});  // up and a little forward
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->duration = 1.2f;
    p->lifetime = 1.6f;
    p->rate = 120.0f;
    p->speed = 8.0f;
    p->size = 0.22f;
    p->startColor = color;
    return p;
}

}  // namespace

GameObject* BuildBlockTemplate(engine::Engine& engine, const RoadContent& content, const BlockContent& block,
                               const RoadMaterials& materials, const RoadExtras& extras) {
    // Makes a coin controller for this one block, whereas BuildRoad shares a single one among its
    // blocks.
    const Kit kit{content, materials, extras, CoinTurn(content.coinTurnSeconds)};
    return Block(engine, kit, block);
}

GameObject* BuildEndPiece(engine::Engine& engine, const RoadContent& content, const RoadMaterials& materials,
                          const RoadExtras& extras) {
    // The end piece has no coins, so no turning clip is made.
    const Kit kit{content, materials, extras, nullptr};
    const float half = content.roadWidth / 2;
    GameObject* end = engine.CreateObject("EndRoad");
    RoadStretch(kit, end, 0.0f, content.endLength);

    // The finish volume first: its first two children are the confetti that
    // the car starts when it crosses.
    GameObject* finish = Child(end, "Finish", {0.0f, 0.0f, content.finishAt});
    // The tag and the trigger belong to the same object, the one that also holds the confetti.
    finish->setTag("Finish");
    auto* volume = finish->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->center = {0.0f, 2.0f, 0.0f};
    volume->size = {content.roadWidth, 4.0f, 1.0f};
    // Left before right: the order of creation is the order of the children. Both stand 0.4 inside
    // the road's edge, at -2.6 and 2.6 on a road 6 wide.
    Confetti(finish, "ConfettiLeft", -(half - 0.4f), engine::Color::FromBytes(255, 210, 60));
    Confetti(finish, "ConfettiRight", half - 0.4f, engine::Color::FromBytes(255, 90, 150));

    // A chequered line on the road and an arch over it.
    const int squares = static_cast<int>(std::round(content.roadWidth));
    // The whole number of squares is stretched to fill the road exactly: a width of 6.4 gives 6
    // squares of about 1.07.
    const float side = content.roadWidth / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i) {
            // Row 0 starts dark and row 1 light, so neighbours differ along and across the line.
            const bool dark = (i + row) % 2 == 0;
            // The squares are half as deep as they are wide. With a side of 1 the rows are centred
            // 0.25 before and after finishAt and meet on it. At 0.02 thick and centred at 0.01,
            // they lie on the road rather than in it.
            Decor(end, "Chequer", engine::MeshKind::Box, dark ? extras.finishDark : extras.rail,
                  {-half + side * (static_cast<float>(i) + 0.5f), 0.01f,
                   content.finishAt + (static_cast<float>(row) - 0.5f) * side / 2},
                  {side, 0.02f, side / 2});
        }
    for (const float s : {-1.0f, 1.0f})
        Decor(end, "ArchPost", engine::MeshKind::Box, extras.rail, {s * (half + 0.6f), 2.4f, content.finishAt},
              {0.4f, 4.8f, 0.4f});
    // The 1.6 covers the posts: their outer faces lie 0.8 beyond each edge of the road. The banner
    // spans 4.2 to 5.0 in height, overlapping the tops of the posts at 4.8.
    Decor(end, "ArchBanner", engine::MeshKind::Box, extras.finishDark, {0.0f, 4.6f, content.finishAt},
          {content.roadWidth + 1.6f, 0.8f, 0.3f});
    return end;
}

BuiltRoad BuildRoad(engine::Engine& engine, const RoadContent& content, const RoadMaterials& materials,
                    engine::Text* levelText, Vector3 origin) {
    const RoadExtras extras;
    // One kit serves the whole road, so the blocks' coins share a single turning controller.
    const Kit kit{content, materials, extras, CoinTurn(content.coinTurnSeconds)};

    GameObject* builder = engine.CreateObject("RoadManager");
    builder->transform().setPosition(origin);
    // Under the car's start: the road behind the builder and the first
    // LengthOfRoad in front of it, where no block is laid.
    RoadStretch(kit, Child(builder, "StartRoad", {}), -content.startBehind, content.lengthOfRoad);

    // The manager is wired before it is added, so that its Awake finds its
    // fields even when this runs outside a scene build.
    RoadManager wired;
    wired.LengthOfRoad = content.lengthOfRoad;
    // Blocks are added in the order of the content, so an index into Roads or BonusRoads is also
    // an index into the content's list.
    for (const BlockContent& b : content.roads) wired.Roads.emplace_back(Block(engine, kit, b));
    for (const BlockContent& b : content.bonus) wired.BonusRoads.emplace_back(Block(engine, kit, b));
    // Created without a parent, so the builder's origin does not shift it.
    GameObject* end = BuildEndPiece(engine, content, materials, extras);
    wired.EndRoad = end;
    wired.LevelText = levelText;
    auto* manager = builder->AddComponent<RoadManager>(wired);
    // Relies on BuildEndPiece naming the finish volume "Finish"; the result is used unchecked, so
    // the two names must change together.
    return {manager, end, end->transform().Find("Finish")->gameObject()};
}

}  // namespace zestrun
