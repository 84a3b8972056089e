// MeshRenderer's own material: made once on first use, named after its
// source, independent of the shared one and of the copies' own materials.
// (With the physics tests: the obstacle contact compares these names.)
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"

namespace physicstest {
namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

TEST(MeshRendererMaterial, FirstUseCopiesTheSharedMaterialOnce) {
    auto player = std::make_shared<Material>("Player", Color{1, 0, 0, 1});
    MeshRenderer renderer;
    renderer.sharedMaterial = player;
    EXPECT_EQ(renderer.drawnMaterial(), player);

    const engine::MaterialRef own = renderer.material();
    EXPECT_EQ(own->name, "Player (Instance)");
    EXPECT_NE(own, player);
    EXPECT_EQ(renderer.material(), own);  // the same copy every time, not "Player (Instance) (Instance)"
    EXPECT_EQ(renderer.drawnMaterial(), own);

    // Apart from now on, both ways: the colour themes repaint the shared one only.
    own->color = Color{0, 1, 0, 1};
    player->color = Color{0, 0, 1, 1};
    EXPECT_EQ(renderer.material()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(player->name, "Player");
    EXPECT_EQ(renderer.sharedMaterial, player);
}

TEST(MeshRendererMaterial, WithoutSharedMaterialMakesADefaultOne) {
    MeshRenderer renderer;
    EXPECT_EQ(renderer.drawnMaterial(), nullptr);
    ASSERT_NE(renderer.material(), nullptr);
    EXPECT_EQ(renderer.material()->name, "Default (Instance)");
    EXPECT_EQ(renderer.drawnMaterial(), renderer.material());
}

// An obstacle made from a template whose renderer already has its own copy:
// each instance makes its own, from the shared material.
TEST(MeshRendererMaterial, InstantiatedCopyDoesNotShareTheOwnMaterial) {
    engine::Engine e;
    auto obstacleMaterial = std::make_shared<Material>("Obstacle");
    engine::GameObject* prefab = e.CreateTemplate("Obstacle");
    auto* original = prefab->AddComponent<MeshRenderer>();
    original->sharedMaterial = obstacleMaterial;
    original->mesh = engine::MeshKind::Sphere;
    original->material()->color = Color{1, 0, 0, 1};

    engine::GameObject* copy = e.Instantiate(*prefab);
    auto* cloned = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->mesh, engine::MeshKind::Sphere);
    EXPECT_EQ(cloned->sharedMaterial, obstacleMaterial);
    EXPECT_EQ(cloned->drawnMaterial(), obstacleMaterial);  // not the template's red copy
    EXPECT_NE(cloned->material(), original->material());
    EXPECT_EQ(cloned->material()->name, "Obstacle (Instance)");
    EXPECT_EQ(cloned->material()->color, Color::White());
}

}  // namespace
}  // namespace physicstest
