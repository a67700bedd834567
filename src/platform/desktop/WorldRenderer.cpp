/// @file WorldRenderer.cpp
#include "platform/desktop/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/Mesh.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vector3;

enum class FaceRole { Top, Side, Bottom };

struct Face {
    std::array<int, 6> index{};
    int count = 0;
    FaceRole role = FaceRole::Side;
};

struct MeshShape {
    std::vector<Vector3> vertices;
    std::vector<Face> faces;  ///< bottom and sides before the top, so the top wins
    Vector3 center;
    bool doubleSided = false;
    /// Side faces list their two bottom corners first and get the seam band.
    bool bandedSides = false;
};

MeshShape MakeHexPrism() {
    MeshShape m;
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i < 6; ++i) {
            const float a = 60.f * static_cast<float>(i) * engine::kDeg2Rad;
            m.vertices.push_back(
                {0.5f * std::cos(a), static_cast<float>(level), 0.5f * std::sin(a)});
        }
    m.faces.push_back({{5, 4, 3, 2, 1, 0}, 6, FaceRole::Bottom});
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        m.faces.push_back({{i, j, 6 + j, 6 + i}, 4, FaceRole::Side});
    }
    m.faces.push_back({{6, 7, 8, 9, 10, 11}, 6, FaceRole::Top});
    m.center = {0, 0.5f, 0};
    m.bandedSides = true;
    return m;
}

MeshShape MakeBox() {
    MeshShape m;
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(
            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m.faces.push_back({{0, 1, 5, 4}, 4, FaceRole::Bottom});
    m.faces.push_back({{0, 2, 3, 1}, 4, FaceRole::Side});
    m.faces.push_back({{4, 5, 7, 6}, 4, FaceRole::Side});
    m.faces.push_back({{0, 4, 6, 2}, 4, FaceRole::Side});
    m.faces.push_back({{1, 3, 7, 5}, 4, FaceRole::Side});
    m.faces.push_back({{2, 6, 7, 3}, 4, FaceRole::Top});
    return m;
}

MeshShape MakeQuad() {
    MeshShape m;
    m.vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    m.faces.push_back({{0, 1, 2, 3}, 4, FaceRole::Top});
    m.doubleSided = true;
    return m;
}

const MeshShape* ShapeFor(std::string_view mesh) {
    static const MeshShape hex = MakeHexPrism(), box = MakeBox(), quad = MakeQuad();
    if (mesh == engine::meshes::kHexPrism) return &hex;
    if (mesh == engine::meshes::kBox) return &box;
    if (mesh == engine::meshes::kQuad) return &quad;
    return nullptr;
}

Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Lifted(const Color& c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

float Cross2(const PixelVertex& o, const PixelVertex& a, const PixelVertex& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Convex hull (monotone chain) of `points` into `hull`; `index` is scratch.
void ConvexHull(const std::vector<PixelVertex>& points, std::vector<int>& index,
                std::vector<PixelVertex>& hull) {
    hull.clear();
    const int n = static_cast<int>(points.size());
    if (n < 3) return;
    index.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) index[static_cast<std::size_t>(i)] = i;
    std::sort(index.begin(), index.end(), [&](int a, int b) {
        const PixelVertex& p = points[static_cast<std::size_t>(a)];
        const PixelVertex& q = points[static_cast<std::size_t>(b)];
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    hull.resize(static_cast<std::size_t>(2 * n));
    std::size_t k = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t floor = pass == 0 ? 0 : k + 1;
        for (int step = 0; step < n; ++step) {
            const int i = pass == 0 ? step : n - 1 - step;
            if (pass == 1 && step == 0) continue;
            const PixelVertex& p =
                points[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])];
            while (k >= floor + 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
            hull[k++] = p;
        }
    }
    hull.resize(k > 0 ? k - 1 : 0);
}

constexpr float kMaxLight = 1.15f;
constexpr float kBevelInset = 0.8f;
constexpr float kBevelLift = 0.12f;
/// Share of a side face's height taken by its darker bottom band.
constexpr float kSeamShare = 0.28f;

}  // namespace

float LightAt(const Lighting& lighting, Vector3 normal) {
    const Vector3 toLight = lighting.toLight.Normalized();
    return std::min(kMaxLight, lighting.ambient +
                                   lighting.diffuse * std::max(0.f, Vector3::Dot(normal, toLight)));
}

Color TopFaceCentreColour(const Lighting& lighting, const Color& base) {
    return Lifted(Scaled(base, LightAt(lighting, Vector3::up())), kBevelLift);
}

void WorldRenderer::Draw(const engine::World& world, const engine::Camera& camera,
                         const SDL_Rect& viewport, GeometryBatch& batch) {
    items_.clear();
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component.get());
            if (!mesh || !mesh->enabled() || !mesh->visible) continue;
            if (!camera.Sees(object->layer())) continue;
            const MeshShape* shape = ShapeFor(mesh->mesh);
            if (!shape) {
                // Not one of the board's shapes: a procedural mesh, if one has that name.
                if (const engine::Mesh* custom = engine::MeshLibrary::Find(mesh->mesh))
                    AddProcedural(*mesh, *custom, camera);
                continue;
            }
            const Vector3 center = object->transform().TransformPoint(shape->center);
            items_.push_back(
                {mesh, camera.ViewDepth(center), object->InstanceId(), false, center.y});
        }
    }
    FindColumns(camera);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.baseY != b.baseY) return a.baseY < b.baseY;
        return a.order < b.order;
    });
    drawn_ = 0;
    for (const Item& item : items_) DrawMesh(item, camera, viewport, batch);
}

void WorldRenderer::AddProcedural(const engine::MeshRenderer& mesh, const engine::Mesh& custom,
                                  const engine::Camera& camera) {
    const engine::Transform& t = mesh.transform();
    const Vector3 center = t.TransformPoint({0, (custom.minY() + custom.maxY()) * 0.5f, 0});
    Item item{&mesh, camera.ViewDepth(center), mesh.gameObject().InstanceId(), false, center.y};
    item.custom = &custom;
    items_.push_back(item);
}

void WorldRenderer::FindColumns(const engine::Camera& camera) {
    // Tiles in a stack hide each other's tops; skipping those faces saves
    // about a third of the triangles of a full board.
    constexpr float kTolerance = 0.01f;
    uprights_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const engine::MeshRenderer& mesh = *items_[i].renderer;
        if (mesh.mesh != engine::meshes::kHexPrism || mesh.ResolvedColor().a < 0.999f) continue;
        const engine::Transform& t = mesh.transform();
        if (t.up().y < 0.9999f) continue;
        const engine::Matrix4& m = t.localToWorldMatrix();
        const Vector3 base = m.MultiplyPoint({0, 0, 0}), top = m.MultiplyPoint({0, 1, 0});
        const float halfX = (m.MultiplyPoint({0.5f, 0, 0}) - base).Length();
        const float halfZ = (m.MultiplyPoint({0, 0, 0.5f}) - base).Length();
        uprights_.push_back({base.x, base.z, base.y, top.y, halfX, halfZ, i, 0});
    }
    std::sort(uprights_.begin(), uprights_.end(), [](const Upright& a, const Upright& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.z != b.z) return a.z < b.z;
        return a.baseY < b.baseY;
    });
    for (std::size_t i = 0; i < uprights_.size(); ++i) uprights_[i].column = i;
    for (std::size_t i = 0; i + 1 < uprights_.size(); ++i) {
        const Upright& low = uprights_[i];
        for (std::size_t j = i + 1; j < uprights_.size(); ++j) {
            const Upright& high = uprights_[j];
            if (std::fabs(high.x - low.x) > kTolerance) break;
            if (std::fabs(high.z - low.z) > kTolerance) continue;
            // A small gap between tiles still hides the top: seen from above
            // at a slant only a sliver far below a pixel would show.
            const float gap = high.baseY - low.topY;
            const float maxGap = 0.1f * (low.topY - low.baseY);
            if (gap >= -kTolerance && gap <= maxGap + kTolerance &&
                high.halfX >= low.halfX - kTolerance && high.halfZ >= low.halfZ - kTolerance) {
                items_[low.item].topCovered = true;
                uprights_[j].column = low.column;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < uprights_.size(); ++i) {
        const Upright& u = uprights_[i];
        const bool alone = u.column == i && !items_[u.item].topCovered;
        if (alone) continue;
        const Upright& foot = uprights_[u.column];
        items_[u.item].depth = camera.ViewDepth({foot.x, foot.baseY, foot.z});
        items_[u.item].baseY = u.baseY;
    }
}

void WorldRenderer::DrawMesh(const Item& item, const engine::Camera& camera,
                             const SDL_Rect& viewport, GeometryBatch& batch) {
    const engine::MeshRenderer& mesh = *item.renderer;
    if (item.custom) {
        if (meshPainter_.Paint(*item.custom, mesh, camera, viewport, lighting, batch)) ++drawn_;
        return;
    }
    const MeshShape& shape = *ShapeFor(mesh.mesh);
    const Color base = mesh.ResolvedColor();
    if (base.a <= 0.002f) return;
    const engine::Matrix4& m = mesh.transform().localToWorldMatrix();
    const Vector3 cameraPos = camera.transform().position();
    const Vector3 meshCenter = m.MultiplyPoint(shape.center);

    projected_.clear();
    for (const Vector3& v : shape.vertices) {
        const Vector3 w = m.MultiplyPoint(v);
        const Vector3 s = camera.CameraToScreenPoint(camera.WorldToCameraPoint(w));
        const bool valid = s.z > camera.nearClipPlane && std::isfinite(s.x) && std::isfinite(s.y);
        projected_.push_back({static_cast<float>(viewport.x) + s.x,
                              static_cast<float>(viewport.y + viewport.h) - s.y, w, valid});
    }
    for (const Projected& p : projected_)
        if (!p.valid) return;  // crossing the near plane: too close to draw sensibly

    const bool opaque = base.a >= 0.999f;
    hull_.clear();
    for (const Face& face : shape.faces) {
        Vector3 faceCenter;
        for (int i = 0; i < face.count; ++i)
            faceCenter +=
                projected_[static_cast<std::size_t>(face.index[static_cast<std::size_t>(i)])].world;
        faceCenter = faceCenter / static_cast<float>(face.count);
        const Vector3 a = projected_[static_cast<std::size_t>(face.index[0])].world;
        const Vector3 b = projected_[static_cast<std::size_t>(face.index[1])].world;
        const Vector3 c = projected_[static_cast<std::size_t>(face.index[2])].world;
        Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
        if (Vector3::Dot(normal, faceCenter - meshCenter) < 0) normal = -normal;
        const Vector3 view = camera.orthographic ? camera.forward() : faceCenter - cameraPos;
        float facing = Vector3::Dot(normal, view);
        if (shape.doubleSided && facing > 0) {
            normal = -normal;
            facing = -facing;
        }
        if (facing >= 0 || (item.topCovered && face.role == FaceRole::Top)) continue;

        const Color lit = Scaled(base, LightAt(lighting, normal));
        face_.clear();
        for (int i = 0; i < face.count; ++i) {
            const Projected& p =
                projected_[static_cast<std::size_t>(face.index[static_cast<std::size_t>(i)])];
            face_.push_back({p.x, p.y, lit});
        }
        // Flat faces: a software rasteriser fills one colour about three
        // times faster than a gradient.
        if (face.role == FaceRole::Side && shape.bandedSides) {
            // A darker band along the bottom edge separates stacked tiles;
            // the face is split rather than painted over, to fill each pixel once.
            const Color band = Scaled(lit, lighting.sideFalloff);
            PixelVertex lower[4] = {face_[0], face_[1], face_[2], face_[3]};
            for (int k = 2; k < 4; ++k) {
                const PixelVertex& low = face_[static_cast<std::size_t>(3 - k)];
                lower[k].x = low.x + (face_[static_cast<std::size_t>(k)].x - low.x) * kSeamShare;
                lower[k].y = low.y + (face_[static_cast<std::size_t>(k)].y - low.y) * kSeamShare;
            }
            for (PixelVertex& v : lower) v.color = band;
            const PixelVertex upper[4] = {
                {lower[3].x, lower[3].y, lit}, {lower[2].x, lower[2].y, lit}, face_[2], face_[3]};
            batch.FillConvex(lower, false);
            batch.FillConvex(upper, false);
        } else {
            batch.FillConvex(face_, false);
        }
        if (face.role == FaceRole::Top && face.count == 6 && opaque) {
            // A lighter inset on the top face reads as a bevelled tile.
            float cx = 0, cy = 0;
            for (const PixelVertex& v : face_) {
                cx += v.x;
                cy += v.y;
            }
            cx /= 6.f;
            cy /= 6.f;
            const Color inner = Lifted(lit, kBevelLift);
            for (PixelVertex& v : face_) {
                v.x = cx + (v.x - cx) * kBevelInset;
                v.y = cy + (v.y - cy) * kBevelInset;
                v.color = inner;
            }
            batch.FillConvex(face_, false);
        }
        if (opaque)
            for (int i = 0; i < face.count; ++i) {
                const int vi = face.index[static_cast<std::size_t>(i)];
                const Projected& p = projected_[static_cast<std::size_t>(vi)];
                const bool low = face.role == FaceRole::Side &&
                                 shape.vertices[static_cast<std::size_t>(vi)].y < shape.center.y;
                hull_.push_back({p.x, p.y, low ? Scaled(lit, lighting.sideFalloff) : lit});
            }
    }
    if (opaque && !item.topCovered && !hull_.empty()) {
        // The faces have hard edges; a one-pixel soft rim around the whole
        // silhouette smooths them without seams between faces.
        face_.assign(hull_.begin(), hull_.end());
        ConvexHull(face_, hullIndex_, hull_);
        batch.FeatherOutline(hull_, GeometryBatch::kFeather);
    }
    ++drawn_;
}

}  // namespace desktop
