#include "engine/gl/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/math.h"

namespace engine {
namespace {

constexpr int kSegments = 28;    // around the round shapes
constexpr int kRings = 14;       // pole to pole on a sphere
constexpr int kLowSegments = 9;  // the faceted shapes of the scenery
constexpr int kLowRings = 6;

struct Builder {
    std::vector<float> out;
    int segments = kSegments;
    int rings = kRings;

    void Vertex(Vector3 p, Vector3 n) { out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
        Vertex(a, n);
        Vertex(b, n);
        Vertex(c, n);
    }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        Triangle(a, b, c, n);
        Triangle(a, c, d, n);
    }
    // A vertex on a sphere of radius r around `centre`, normal pointing out.
    void SphereVertex(Vector3 centre, float r, float theta, float phi) {
        const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        Vertex(centre + n * r, n);
    }
    // Latitude bands from theta0 to theta1 of a sphere around `centre`.
    void SphereBand(Vector3 centre, float r, float theta0, float theta1, int bands) {
        for (int i = 0; i < bands; ++i) {
            const float t0 = theta0 + (theta1 - theta0) * i / bands;
            const float t1 = theta0 + (theta1 - theta0) * (i + 1) / bands;
            for (int j = 0; j < segments; ++j) {
                const float p0 = 2.0f * kPi * j / segments;
                const float p1 = 2.0f * kPi * (j + 1) / segments;
                SphereVertex(centre, r, t0, p0);
                SphereVertex(centre, r, t1, p0);
                SphereVertex(centre, r, t1, p1);
                SphereVertex(centre, r, t0, p0);
                SphereVertex(centre, r, t1, p1);
                SphereVertex(centre, r, t0, p1);
            }
        }
    }
    // An open tube of radius r from y0 to y1.
    void Tube(float r, float y0, float y1) {
        for (int j = 0; j < segments; ++j) {
            const float p0 = 2.0f * kPi * j / segments;
            const float p1 = 2.0f * kPi * (j + 1) / segments;
            const Vector3 n0{std::cos(p0), 0, std::sin(p0)};
            const Vector3 n1{std::cos(p1), 0, std::sin(p1)};
            Vertex(n0 * r + Vector3{0, y0, 0}, n0);
            Vertex(n0 * r + Vector3{0, y1, 0}, n0);
            Vertex(n1 * r + Vector3{0, y1, 0}, n1);
            Vertex(n0 * r + Vector3{0, y0, 0}, n0);
            Vertex(n1 * r + Vector3{0, y1, 0}, n1);
            Vertex(n1 * r + Vector3{0, y0, 0}, n1);
        }
    }
    void Disc(float r, float y, Vector3 n) {
        for (int j = 0; j < segments; ++j) {
            const float p0 = 2.0f * kPi * j / segments;
            const float p1 = 2.0f * kPi * (j + 1) / segments;
            Triangle({0, y, 0}, {std::cos(p0) * r, y, std::sin(p0) * r}, {std::cos(p1) * r, y, std::sin(p1) * r}, n);
        }
    }
};

}  // namespace

PrimitiveMesh BuildPrimitive(MeshKind kind) {
    Builder b;
    const float h = 0.5f;
    switch (kind) {
        case MeshKind::Box:
            b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
            b.Quad({-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h}, {0, 0, 1});
            b.Quad({-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-1, 0, 0});
            b.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
            b.Quad({-h, -h, -h}, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {0, -1, 0});
            b.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
            break;
        case MeshKind::Cylinder:
            b.Tube(h, -h, h);
            b.Disc(h, h, {0, 1, 0});
            b.Disc(h, -h, {0, -1, 0});
            break;
        case MeshKind::Sphere:
            b.SphereBand({0, 0, 0}, h, 0.0f, kPi, kRings);
            break;
        case MeshKind::LowSphere:
            b.segments = kLowSegments;
            b.SphereBand({0, 0, 0}, h, 0.0f, kPi, kLowRings);
            break;
        case MeshKind::LowCylinder:
            b.segments = kLowSegments;
            b.Tube(h, -h, h);
            b.Disc(h, h, {0, 1, 0});
            b.Disc(h, -h, {0, -1, 0});
            break;
        case MeshKind::Capsule:
            b.SphereBand({0, h, 0}, h, 0.0f, kPi / 2, kRings / 2);
            b.Tube(h, -h, h);
            b.SphereBand({0, -h, 0}, h, kPi / 2, kPi, kRings / 2);
            break;
        case MeshKind::RoadStrip:
            b.Quad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
            break;
    }
    // Vertices equal in position and normal become one (compared by their bits:
    // a shared vertex is computed the same way by both of its triangles).
    // A triangle with two corners in one place (the spheres' bands at their poles) covers no pixel: it is left
    // out, which spares software GL its setup and changes no picture.
    // The same triangles again by facing: those a view from outside sees clockwise first, then the others, each
    // with its corners in the order built (turning one round would move its pixels by a rounding).
    PrimitiveMesh mesh;
    std::map<std::array<std::uint32_t, 6>, std::uint16_t> seen;
    const auto at = [&b](std::size_t v) { return Vector3{b.out[v], b.out[v + 1], b.out[v + 2]}; };
    const auto normal = [&b](std::size_t v) { return Vector3{b.out[v + 3], b.out[v + 4], b.out[v + 5]}; };
    const auto same = [](Vector3 p, Vector3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    std::vector<std::uint16_t> counterClockwise;
    for (std::size_t v = 0; v < b.out.size(); v += 18) {
        const Vector3 p0 = at(v), p1 = at(v + 6), p2 = at(v + 12);
        if (same(p0, p1) || same(p1, p2) || same(p0, p2)) continue;
        const Vector3 outward = normal(v) + normal(v + 6) + normal(v + 12);
        std::vector<std::uint16_t>& group =
            Dot(Cross(p1 - p0, p2 - p0), outward) > 0.0f ? mesh.byFacing : counterClockwise;
        for (std::size_t corner = v; corner < v + 18; corner += 6) {
            std::array<std::uint32_t, 6> key{};
            std::memcpy(key.data(), &b.out[corner], sizeof key);
            auto [it, added] = seen.emplace(key, static_cast<std::uint16_t>(mesh.vertices.size() / 6));
            if (added) {
                mesh.vertices.insert(mesh.vertices.end(), b.out.begin() + static_cast<std::ptrdiff_t>(corner),
                                     b.out.begin() + static_cast<std::ptrdiff_t>(corner + 6));
                mesh.radius = std::max(mesh.radius, at(corner).magnitude());
            }
            mesh.indices.push_back(it->second);
            group.push_back(it->second);
        }
    }
    mesh.clockwise = mesh.byFacing.size();
    mesh.byFacing.insert(mesh.byFacing.end(), counterClockwise.begin(), counterClockwise.end());
    return mesh;
}

}  // namespace engine
