/// @file Mesh.cpp
#include "platform/engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"

namespace engine {
namespace {

// Builds polygon meshes from boxes, revolved profiles and extruded outlines, joins them into
// larger ones, and cuts or triangulates polygons. Winding ties these together: FaceNormal takes
// its direction from the order of a face's indexes, and the shape builders order them so that the
// normals of an ordinary shape point outwards. MeshBuilder copies finished shapes into one mesh,
// with a part colour for each. Finished meshes are shared by name through a single table that is
// emptied for a new engine run.
float SignedArea(std::span<const Vector2> p) {
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        // Shoelace sum: the result is positive for a counterclockwise outline (x right, y up). The
        // unit square taken that way sums to 2 and gives an area of 1.
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of the triangle o, a, b: positive when the path turns left. (0,0), (1,0),
// (0,1) gives 1; three points in a line give 0.
float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counterclockwise, as the point must lie left of each side. Points on a side count
// as inside.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Starts a mesh with one part colour, which is why the shape builders give their faces part 0.
Mesh Single(Color color) {
    Mesh m;
    m.partColors.push_back(color);
    return m;
}

int AddVertex(Mesh& m, Vector3 v) {
    m.vertices.push_back(v);
    return static_cast<int>(m.vertices.size()) - 1;
}

}  // namespace

// Sums over the edges, the closing one included, and follows the index order by the right-hand
// rule: (0,0,0), (1,0,0), (0,1,0) gives +z, and the reverse order gives -z.
Vector3 Mesh::FaceNormal(const MeshFace& face) const {
    // Newell's method: robust for polygons with a short first edge.
    Vector3 n;
    for (std::size_t i = 0; i < face.index.size(); ++i) {
        const Vector3 a = vertices[static_cast<std::size_t>(face.index[i])];
        const Vector3 b =
            vertices[static_cast<std::size_t>(face.index[(i + 1) % face.index.size()])];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n.Normalized();
}

float Mesh::minY() const {
    // Starts from a real vertex and not from 0, so a mesh lying wholly above 0 gets its true
    // lowest point; 0 is the answer for an empty mesh only.
    float y = vertices.empty() ? 0.f : vertices.front().y;
    for (const Vector3& v : vertices) y = std::min(y, v.y);
    return y;
}

float Mesh::maxY() const {
    float y = vertices.empty() ? 0.f : vertices.front().y;
    for (const Vector3& v : vertices) y = std::max(y, v.y);
    return y;
}

std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    // A polygon of n corners splits into n - 2 triangles, so a box of six quads counts 12. The
    // size check keeps the unsigned subtraction from wrapping on an empty face.
    for (const MeshFace& f : faces) n += f.index.size() >= 3 ? f.index.size() - 2 : 0;
    return n;
}

namespace meshbuild {

// The box stands on y = 0, centred in x and z. Vertices 0 to 3 are the bottom square and 4 to 7
// the top one in the same order, so 4 + i lies right above i.
Mesh Box(Vector3 size, Color color) {
    const Vector2 half{size.x * 0.5f, size.z * 0.5f};
    const Vector2 square[] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Mesh m = Single(color);
    for (int level = 0; level < 2; ++level)
        for (const Vector2& c : square) AddVertex(m, {c.x, level * size.y, c.y});
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        m.faces.push_back({{i, 4 + i, 4 + j, j}, 0});
    }
    m.faces.push_back({{0, 1, 2, 3}, 0});
    // Reversed against the bottom face, so that this normal points up where that one points down.
    m.faces.push_back({{7, 6, 5, 4}, 0});
    return m;
}

Mesh Prism(int sides, float bottomRadius, float topRadius, float height, Color color) {
    const Vector2 profile[] = {{bottomRadius, 0}, {topRadius, height}};
    return Lathe(profile, sides, color);
}

Mesh Cylinder(float radius, float height, int sides, Color color) {
    return Prism(sides, radius, radius, height, color);
}

// The zero top radius becomes a single tip vertex in Lathe, so the sides come out as triangles and
// no top cap is made.
Mesh Cone(float radius, float height, int sides, Color color) {
    return Prism(sides, radius, 0, height, color);
}

// A profile point is a radius in x and a height in y. The points should run from bottom to top,
// since the winding of sides and caps faces outwards in that direction. Fewer than two points give
// a mesh with a colour but no faces.
Mesh Lathe(std::span<const Vector2> profile, int sides, Color color) {
    Mesh m = Single(color);
    sides = std::max(3, sides);
    if (profile.size() < 2) return m;
    // One ring of vertices per profile point; a point on the axis is one vertex.
    std::vector<std::vector<int>> rings;
    for (const Vector2& p : profile) {
        std::vector<int> ring;
        if (p.x <= 1e-6f) {
            // The one vertex is repeated for each side, so this ring can be indexed like the
            // others when the sides are joined.
            ring.assign(static_cast<std::size_t>(sides), AddVertex(m, {0, p.y, 0}));
        } else {
            for (int i = 0; i < sides; ++i) {
                const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(sides);
                ring.push_back(AddVertex(m, {p.x * std::cos(a), p.y, p.x * std::sin(a)}));
            }
        }
        rings.push_back(std::move(ring));
    }
    for (std::size_t k = 0; k + 1 < rings.size(); ++k)
        for (int i = 0; i < sides; ++i) {
            const auto si = static_cast<std::size_t>(i);
            const auto sj = static_cast<std::size_t>((i + 1) % sides);
            std::vector<int> quad = {rings[k][si], rings[k + 1][si], rings[k + 1][sj],
                                     rings[k][sj]};
            // Drops the repeats an axis point causes. A tip above turns {a, t, t, b} into {a, t,
            // b}; a tip below gives {t, a, b, t}, whose equal ends are not neighbours and need the
            // next line. Two axis points in a row leave two corners and no face.
            quad.erase(std::unique(quad.begin(), quad.end()), quad.end());
            if (quad.size() > 1 && quad.front() == quad.back()) quad.pop_back();
            if (quad.size() >= 3) m.faces.push_back({std::move(quad), 0});
        }
    if (profile.front().x > 1e-6f) {
        std::vector<int> cap(rings.front().begin(), rings.front().end());
        m.faces.push_back({std::move(cap), 0});
    }
    if (profile.back().x > 1e-6f) {
        // Taken backwards so that the top cap faces up; the bottom cap uses the ring order as it
        // is and faces down.
        std::vector<int> cap(rings.back().rbegin(), rings.back().rend());
        m.faces.push_back({std::move(cap), 0});
    }
    return m;
}

Mesh Extrude(std::span<const Vector2> outline, float depth, Color color) {
    Mesh m = Single(color);
    if (outline.size() < 3) return m;
    std::vector<Vector2> ccw(outline.begin(), outline.end());
    // The outline may come in either direction, but the walls and Triangulate below need it
    // counterclockwise.
    if (SignedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
    const int n = static_cast<int>(ccw.size());
    const float half = depth * 0.5f;
    for (const Vector2& p : ccw) AddVertex(m, {p.x, p.y, -half});
    for (const Vector2& p : ccw) AddVertex(m, {p.x, p.y, half});
    // Vertices 0 to n - 1 lie at -half and n to 2n - 1 at +half, so n + i is the partner of i.
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        m.faces.push_back({{i, j, n + j, n + i}, 0});
    }
    const std::vector<int> triangles = Triangulate(ccw);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // One triangulation serves both caps: reversed for the one facing -z, shifted by n for the
        // one facing +z.
        m.faces.push_back({{c, b, a}, 0});
        m.faces.push_back({{n + a, n + b, n + c}, 0});
    }
    return m;
}

}  // namespace meshbuild

// The whole shape becomes one new part in the given colour; its own part colours and part numbers
// are not carried over. The returned index is the place of that colour in partColors.
int MeshBuilder::Add(const Mesh& shape, const Color& color, Vector3 position, Vector3 eulerDegrees,
                     Vector3 scale) {
    const int part = static_cast<int>(mesh_.partColors.size());
    mesh_.partColors.push_back(color);
    const Matrix4 m = Matrix4::TRS(position, Quaternion::Euler(eulerDegrees), scale);
    const int offset = static_cast<int>(mesh_.vertices.size());
    for (const Vector3& v : shape.vertices) mesh_.vertices.push_back(m.MultiplyPoint(v));
    // A mirrored part turns inside out; its faces are turned back.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    for (const MeshFace& f : shape.faces) {
        MeshFace copy{f.index, part};
        for (int& i : copy.index) i += offset;
        // Only an odd number of negative scales mirrors: (-1, 1, 1) is reversed here, while (-1,
        // -1, 1) amounts to a half turn and keeps its order.
        if (mirrored) std::reverse(copy.index.begin(), copy.index.end());
        mesh_.faces.push_back(std::move(copy));
    }
    return part;
}

namespace {
std::map<std::string, std::shared_ptr<const Mesh>>& Meshes() {
    static std::map<std::string, std::shared_ptr<const Mesh>> meshes;
    // A new engine run starts without the last run's meshes.
    static const bool registered = ProcessState::Register("MeshLibrary", [] { meshes.clear(); });
    (void)registered;
    return meshes;
}
}  // namespace

void MeshLibrary::Register(const std::string& name, Mesh mesh) {
    // A name registered again drops the old mesh, so a pointer from Find holds only until then or
    // until Clear.
    Meshes()[name] = std::make_shared<const Mesh>(std::move(mesh));
}

const Mesh* MeshLibrary::Find(const std::string& name) {
    auto it = Meshes().find(name);
    return it == Meshes().end() ? nullptr : it->second.get();
}

void MeshLibrary::Clear() {
    Meshes().clear();
}

// Walks the edges once and sends each corner to its side; a corner exactly at the height counts as
// below. The polygon must not view either output vector, as both are emptied first.
void SplitAtHeight(std::span<const Vector3> polygon, float height, std::vector<Vector3>& below,
                   std::vector<Vector3>& above) {
    below.clear();
    above.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = polygon[i], b = polygon[(i + 1) % n];
        const bool aBelow = a.y <= height, bBelow = b.y <= height;
        (aBelow ? below : above).push_back(a);
        if (aBelow != bBelow) {
            // The ends lie on different sides, so their heights differ and the divisor is not
            // zero. From y = 1 to y = 3 with height 1.5 the cut is at 0.25. It goes to both
            // halves, so they meet without a gap.
            const Vector3 cut = Vector3::Lerp(a, b, (height - a.y) / (b.y - a.y));
            below.push_back(cut);
            above.push_back(cut);
        }
    }
    if (below.size() < 3) below.clear();
    if (above.size() < 3) above.clear();
}

// Ear clipping for a counterclockwise outline: `left` holds the corners still uncut, and each pass
// cuts off one whose triangle contains no other remaining corner. A full run on n corners gives n
// - 2 triangles of three indexes, so 9 for a pentagon; fewer than three corners give none.
std::vector<int> Triangulate(std::span<const Vector2> polygon) {
    std::vector<int> out;
    std::vector<int> left(polygon.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<int>(i);
    auto at = [&](std::size_t k) { return polygon[static_cast<std::size_t>(left[k])]; };
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < polygon.size() * polygon.size()) {
        bool clipped = false;
        for (std::size_t k = 0; k < left.size(); ++k) {
            const std::size_t p = (k + left.size() - 1) % left.size(), q = (k + 1) % left.size();
            const Vector2 a = at(p), b = at(k), c = at(q);
            if (Cross2(a, b, c) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (std::size_t o = 0; o < left.size() && empty; ++o)
                if (o != p && o != k && o != q && InsideTriangle(at(o), a, b, c)) empty = false;
            if (!empty) continue;
            out.insert(out.end(), {left[p], left[k], left[q]});
            // Only the ear's tip goes; its neighbours stay for later triangles. Positions shift
            // with the erase, so the search starts over.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        if (!clipped) {
            Log::Warning("Mesh: outline could not be triangulated; is it self-crossing?");
            // The triangles found so far are still returned, so the result may cover only part of
            // the outline.
            return out;
        }
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

}  // namespace engine
