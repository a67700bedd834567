/// @file Mesh.h
/// Procedural low-poly meshes: flat-shaded convex faces grouped in coloured
/// parts, the builders that make island objects and monuments without any
/// binary asset, and the library renderers find them in by name.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

/// One flat face: a convex polygon whose corners run so that
/// Cross(v1 - v0, v2 - v0) points out of the solid.
struct MeshFace {
    std::vector<int> index;
    int part = 0;
};

/// Every builder puts the base of its shape at y = 0, centred on the y axis,
/// so an object stands on its origin and a reveal range reads as heights.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<MeshFace> faces;
    /// Colour of each part (a face's `part` indexes it); a renderer's slot
    /// material multiplies it.
    std::vector<Color> partColors;

    Vector3 FaceNormal(const MeshFace& face) const;
    float minY() const;
    float maxY() const;
    std::size_t triangleCount() const;
};

/// Builders of single-part meshes in one colour.
namespace meshbuild {
/// A box of `size`, base on y = 0.
Mesh Box(Vector3 size, Color color = Color::white());
/// A prism with `sides` flat sides; radii of the bottom and top rings
/// (a top radius of 0 makes a pyramid).
Mesh Prism(int sides, float bottomRadius, float topRadius, float height,
           Color color = Color::white());
/// A low-poly cylinder (12 sides unless told).
Mesh Cylinder(float radius, float height, int sides = 12, Color color = Color::white());
/// A cone with its apex on top.
Mesh Cone(float radius, float height, int sides = 12, Color color = Color::white());
/// A 2D outline on the xy plane (either winding, concave allowed, no
/// self-crossings) extruded `depth` along z, centred on z = 0.
Mesh Extrude(std::span<const Vector2> outline, float depth, Color color = Color::white());
/// A profile of (radius, height) points from bottom to top turned about
/// the y axis in `sides` steps; a radius of 0 closes the shape to a point.
Mesh Lathe(std::span<const Vector2> profile, int sides, Color color = Color::white());
}  // namespace meshbuild

/// Merges parts into one mesh, each part placed by its own position,
/// rotation and scale and drawn in its own colour.
class MeshBuilder {
public:
    /// Adds `shape` (all its faces become one new part) and returns the part's index.
    int Add(const Mesh& shape, const Color& color, Vector3 position = Vector3::zero(),
            Vector3 eulerDegrees = Vector3::zero(), Vector3 scale = Vector3::one());
    Mesh Build() const { return mesh_; }
    const Mesh& mesh() const { return mesh_; }

private:
    Mesh mesh_;
};

/// Procedural meshes by name, for MeshRenderer::mesh.
class MeshLibrary {
public:
    static void Register(const std::string& name, Mesh mesh);
    /// The mesh, or null when no mesh has that name.
    static const Mesh* Find(const std::string& name);
    static void Clear();
};

/// Splits a convex polygon by the plane y = `height` into the part at or
/// below it and the part above it (either may come out empty).
void SplitAtHeight(std::span<const Vector3> polygon, float height, std::vector<Vector3>& below,
                   std::vector<Vector3>& above);

/// Triangulates a simple 2D polygon (counter-clockwise) into triangles of
/// indices into it, by ear clipping.
std::vector<int> Triangulate(std::span<const Vector2> polygon);

}  // namespace engine
