/// @file MeshBuilderTest.cpp
/// Procedural meshes: closed solids with outward faces, the heights a reveal
/// works in, merged parts keeping their colours, and the reveal split.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/engine/render/Mesh.h"

namespace engine {
namespace {

/// Twice the signed volume enclosed by the faces, by the divergence
/// theorem: positive only when every face points out.
float Volume(const Mesh& m) {
    // Each triangle adds a · (b × c), six times the signed volume of the tetrahedron it forms with
    // the origin, hence the single division by 6 at the end.
    float six = 0;
    for (const MeshFace& f : m.faces)
        for (std::size_t k = 1; k + 1 < f.index.size(); ++k) {
            // Faces are fanned from their first corner: a quad gives 0-1-2 and 0-2-3. On a concave
            // face, fan triangles that turn the other way count negative, so the sum still comes
            // out right.
            const Vector3 a = m.vertices[static_cast<std::size_t>(f.index[0])];
            const Vector3 b = m.vertices[static_cast<std::size_t>(f.index[k])];
            const Vector3 c = m.vertices[static_cast<std::size_t>(f.index[k + 1])];
            six += Vector3::Dot(a, Vector3::Cross(b, c));
        }
    return six / 6.f;
}

/// Every edge is shared by exactly two faces running it in opposite directions.
bool Closed(const Mesh& m) {
    // Edges keep their direction, and the modulo adds the one from the last corner back to the
    // first. They are compared by vertex index, so two vertices at the same place with different
    // indices count as a gap.
    std::vector<std::pair<int, int>> edges;
    for (const MeshFace& f : m.faces)
        for (std::size_t k = 0; k < f.index.size(); ++k)
            edges.emplace_back(f.index[k], f.index[(k + 1) % f.index.size()]);
    for (const auto& [a, b] : edges) {
        // The inner scan also meets the edge itself, so forward is 1 when no other face runs it
        // the same way. A neighbour turned inward makes forward 2 and backward 0.
        int forward = 0, backward = 0;
        for (const auto& [c, d] : edges) {
            forward += c == a && d == b;
            backward += c == b && d == a;
        }
        if (forward != 1 || backward != 1) return false;
    }
    return true;
}

struct SolidCase {
    const char* name;
    std::function<Mesh()> build;
    float volume;     ///< of the ideal shape; low-poly falls a little short
    float tolerance;  ///< share of the volume
    float height;
    // GoogleTest finds this by argument lookup and prints the case's name when a test fails.
    friend void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.name; }
};

class SolidTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidTest, IsClosedWithOutwardFacesAndStandsOnItsOrigin) {
    const SolidCase& c = GetParam();
    const Mesh m = c.build();
    ASSERT_FALSE(m.faces.empty());
    EXPECT_TRUE(Closed(m)) << "a gap or a face turned inward";
    // The tolerance is relative: for the cylinder it allows 3% of 2π, about 0.19.
    EXPECT_NEAR(Volume(m), c.volume, c.volume * c.tolerance);
    EXPECT_FLOAT_EQ(m.minY(), 0.f);
    EXPECT_FLOAT_EQ(m.maxY(), c.height);
    for (const MeshFace& f : m.faces) {
        EXPECT_GE(f.index.size(), 3u);
        EXPECT_NEAR(m.FaceNormal(f).Length(), 1.f, 1e-4f);
    }
}

constexpr float kPi = 3.14159265f;
// The outline runs counterclockwise and encloses 2 * 1.5 - 1 * 1 = 2, the outer rectangle less the
// opening.
const Vector2 kArch[] = {{-1, 0},   {-0.5f, 0}, {-0.5f, 1}, {0.5f, 1},
                         {0.5f, 0}, {1, 0},     {1, 1.5f},  {-1, 1.5f}};  // concave: an arch
// Pairs of radius and height. The profile starts and ends at radius 0, so the turned solid closes
// on its axis. The smooth vase would hold about 1.003; with sixteen sides about 0.977 is left, the
// value expected below.
const Vector2 kVase[] = {{0, 0}, {0.5f, 0}, {0.7f, 0.5f}, {0.3f, 1}, {0, 1.2f}};

// Expected volumes come from the usual formulas: 2 * 3 * 4 = 24 for the box, πr²h for the
// cylinder, a third of that for the cone, and 3√3/2 for a hexagon of radius 1. A 24-sided circle
// has about 1.1% less area than a true one, so round solids get 3% while flat-sided ones must
// match closely.
INSTANTIATE_TEST_SUITE_P(
    Builders, SolidTest,
    ::testing::Values(
        SolidCase{"Box",
                  [] {
                      return meshbuild::Box({2, 3, 4});
                  },
                  24, 1e-4f, 3},
        SolidCase{"Cylinder", [] { return meshbuild::Cylinder(1, 2, 24); }, 2 * kPi, 0.03f, 2},
        SolidCase{"Cone", [] { return meshbuild::Cone(1, 3, 24); }, kPi, 0.03f, 3},
        SolidCase{"HexPrism", [] { return meshbuild::Prism(6, 1, 1, 1); }, 3 * std::sqrt(3.f) / 2,
                  1e-4f, 1},
        SolidCase{"ExtrudedArch", [] { return meshbuild::Extrude(kArch, 0.5f); },
                  (2 * 1.5f - 1 * 1) * 0.5f, 1e-4f, 1.5f},
        SolidCase{"LatheVase", [] { return meshbuild::Lathe(kVase, 16); }, 0.977f, 0.02f, 1.2f}));

TEST(MeshBuilderTest, ExtrusionAcceptsEitherWinding) {
    // Reading the arch backwards reverses its winding. The volume must still be +1, area 2 times
    // depth 0.5; faces left inside out would give -1.
    std::vector<Vector2> clockwise(std::rbegin(kArch), std::rend(kArch));
    const Mesh m = meshbuild::Extrude(clockwise, 0.5f);
    EXPECT_TRUE(Closed(m));
    EXPECT_NEAR(Volume(m), 1.f, 1e-4f);
}

TEST(MeshBuilderTest, MergedPartsKeepTheirColoursAndPlacement) {
    MeshBuilder b;
    const Color trunk{0.5f, 0.3f, 0.1f, 1}, crown{0.2f, 0.7f, 0.3f, 1};
    // Add returns the part's index, which also finds its colour in partColors and marks its faces
    // through MeshFace::part.
    EXPECT_EQ(b.Add(meshbuild::Cylinder(0.2f, 1, 8), trunk), 0);
    EXPECT_EQ(b.Add(meshbuild::Cone(0.8f, 1.5f, 8), crown, {0, 1, 0}), 1);
    // A mirrored part is turned back the right way out.
    EXPECT_EQ(b.Add(meshbuild::Box({1, 1, 1}), trunk, {3, 0, 0}, {}, {-1, 1, 1}), 2);
    const Mesh m = b.Build();
    ASSERT_EQ(m.partColors.size(), 3u);
    EXPECT_EQ(m.partColors[1], crown);
    // The crown is 1.5 high and raised by 1, so the top is at 2.5.
    EXPECT_FLOAT_EQ(m.maxY(), 2.5f);
    EXPECT_TRUE(Closed(m));
    EXPECT_GT(Volume(m), 1.f);  // the box alone is 1; nothing subtracts
    int crownFaces = 0;
    // The comparison adds 1 for each face of part 1, the crown.
    for (const MeshFace& f : m.faces) crownFaces += f.part == 1;
    EXPECT_EQ(crownFaces, 9) << "eight sides and the base";
}

TEST(MeshBuilderTest, LibraryFindsMeshesByName) {
    MeshLibrary::Register("Tree", meshbuild::Cone(1, 2));
    ASSERT_NE(MeshLibrary::Find("Tree"), nullptr);
    EXPECT_FLOAT_EQ(MeshLibrary::Find("Tree")->maxY(), 2.f);
    EXPECT_EQ(MeshLibrary::Find("Nothing"), nullptr);
    MeshLibrary::Clear();
    EXPECT_EQ(MeshLibrary::Find("Tree"), nullptr);
}

TEST(MeshBuilderTest, SplitAtHeightCutsAFaceIntoTheShownAndHiddenParts) {
    // An upright quad 1 wide and 2 high. A cut at 0.5 crosses both vertical sides, so each piece
    // has two original corners and two cut points. The cut points belong to both pieces, which is
    // why the checks below allow equality.
    const std::vector<Vector3> side = {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0}};
    std::vector<Vector3> below, above;
    SplitAtHeight(side, 0.5f, below, above);
    ASSERT_EQ(below.size(), 4u);
    ASSERT_EQ(above.size(), 4u);
    for (const Vector3& v : below) EXPECT_LE(v.y, 0.5f);
    for (const Vector3& v : above) EXPECT_GE(v.y, 0.5f);
    // The output vectors are reused without clearing, so the call has to replace their contents:
    // four points below, not eight, and none above.
    SplitAtHeight(side, 5, below, above);
    EXPECT_EQ(below.size(), 4u);
    EXPECT_TRUE(above.empty());
    SplitAtHeight(side, -1, below, above);
    EXPECT_TRUE(below.empty());
    EXPECT_EQ(above.size(), 4u);
}

}  // namespace
}  // namespace engine
