/// @file WorldRenderer.cpp
#include "platform/desktop/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/desktop/Fingerprint.h"
#include "platform/desktop/TileSymbols.h"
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
        // The upper chain may pop back to (not past) the last point of the lower one.
        const std::size_t floor = pass == 0 ? 2 : k + 1;
        for (int step = 0; step < n; ++step) {
            const int i = pass == 0 ? step : n - 1 - step;
            if (pass == 1 && step == 0) continue;
            const PixelVertex& p =
                points[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])];
            while (k >= floor && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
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
/// A side face shorter than this on screen (a board cell's rim) has no room
/// for a band and is filled in one colour.
constexpr float kMinBandedSidePixels = 4.5f;

/// A face counts as painted over when it lies this far (pixels) inside a
/// later mesh's outline; a rim piece, which reaches a pixel or two outwards,
/// a little further.
constexpr float kCoveredMargin = 0.5f;
constexpr float kCoveredRimMargin = 2.5f;
/// How far (pixels) a mesh's drawing reaches outside its outline: the soft
/// rim, its mitred corners and a pixel for rounding.
constexpr float kAreaMargin = 2 * GeometryBatch::kFeather + 1.5f;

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
    Gather(world, camera, viewport);
    DrawGathered(camera, viewport, batch);
}

std::uint64_t WorldRenderer::Gather(const engine::World& world, const engine::Camera& camera,
                                    const SDL_Rect& viewport) {
    Fingerprint print, scene;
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
                if (const engine::Mesh* custom = engine::MeshLibrary::Find(mesh->mesh)) {
                    AddProcedural(*mesh, *custom, camera);
                    scene.Add(++volatileFrames_);
                }
                continue;
            }
            const engine::Matrix4& m = object->transform().localToWorldMatrix();
            const Vector3 center = m.MultiplyPoint(shape->center);
            const std::size_t index = items_.size();
            items_.push_back(
                {mesh, camera.ViewDepth(center), object->InstanceId(), false, center.y, index});
            // Everything DrawMesh reads from a mesh goes into the print;
            // whatever it does not cover would stay stale in the cache.
            Fingerprint own;
            own.Add(mesh);
            own.Add(shape);
            own.Add(m);
            own.Add(mesh->ResolvedColor());
            own.Add(mesh->topSymbol);
            items_.back().print = own.value();
            print.Add(own.value());
        }
    }
    scene.Add(camera.transform().localToWorldMatrix());
    scene.Add(camera.fieldOfView);
    scene.Add(camera.orthographic);
    scene.Add(camera.orthographicSize);
    scene.Add(camera.nearClipPlane);
    scene.Add(viewport);
    scene.Add(lighting);
    scenePrint_ = scene.value();
    print.Add(scenePrint_);
    return print.value();
}

void WorldRenderer::AddProcedural(const engine::MeshRenderer& mesh, const engine::Mesh& custom,
                                  const engine::Camera& camera) {
    const engine::Transform& t = mesh.transform();
    const Vector3 center = t.TransformPoint({0, (custom.minY() + custom.maxY()) * 0.5f, 0});
    Item item{
        &mesh,        camera.ViewDepth(center), mesh.gameObject().InstanceId(), false, center.y,
        items_.size()};
    item.custom = &custom;
    items_.push_back(item);
}

void WorldRenderer::Arrange(const engine::Camera& camera, const SDL_Rect& viewport) {
    FindColumns(camera);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.baseY != b.baseY) return a.baseY < b.baseY;
        return a.order < b.order;
    });
    BuildColumns(camera, viewport);
}

void WorldRenderer::DrawGathered(const engine::Camera& camera, const SDL_Rect& viewport,
                                 GeometryBatch& batch) {
    Arrange(camera, viewport);
    drawn_ = 0;
    hidden_ = 0;
    for (std::size_t position = 0; position < items_.size(); ++position)
        DrawMesh(items_[position], position, camera, viewport, batch);
}

bool WorldRenderer::MarkMoving(const std::vector<std::uint64_t>& prints) {
    bool bounded = true;
    for (Column& c : columns_) c.moving = false;
    for (const Item& item : items_)
        if (!std::binary_search(prints.begin(), prints.end(), item.print))
            columns_[item.column].moving = true;
    for (const Column& c : columns_) bounded = bounded && (!c.moving || c.bounded);
    return bounded;
}

WorldRenderer::LayerPlan WorldRenderer::PlanLayers(const engine::Camera& camera,
                                                   const SDL_Rect& viewport, bool volatileScene) {
    prints_.clear();
    for (const Item& item : items_) prints_.push_back(item.print);
    std::sort(prints_.begin(), prints_.end());
    const bool sceneSteady = scenePrint_ == lastScene_;
    lastScene_ = scenePrint_;
    LayerPlan plan;
    // Only what stood still for a frame goes into the picture; a camera that
    // turns, or a light that changes, redraws everything until it rests.
    if (!sceneSteady || volatileScene) {
        restValid_ = false;
        lastPrints_.swap(prints_);
        return plan;
    }
    // All of it rests in the picture: nothing to arrange or draw.
    if (restValid_ && restScene_ == scenePrint_ && prints_ == restPrints_) {
        lastPrints_.swap(prints_);
        plan.direct = false;
        return plan;
    }
    Arrange(camera, viewport);
    planned_ = viewport;
    // Something in the picture changed or went: it is painted again with
    // what stood still since the last frame. So is it when what moved has
    // come to rest.
    bool rebuild =
        !restValid_ || restScene_ != scenePrint_ ||
        !std::includes(prints_.begin(), prints_.end(), restPrints_.begin(), restPrints_.end());
    bool bounded = true;
    if (!rebuild) {
        bounded = MarkMoving(restPrints_);
        for (const Item& item : items_)
            if (columns_[item.column].moving &&
                std::binary_search(lastPrints_.begin(), lastPrints_.end(), item.print))
                rebuild = true;
    }
    if (rebuild) bounded = MarkMoving(lastPrints_);
    lastPrints_.swap(prints_);

    areas_.clear();
    long long covered = 0;
    if (bounded)
        for (const Column& c : columns_) {
            if (!c.moving || c.area.w <= 0 || c.area.h <= 0) continue;
            // Overlapping areas are merged so that no pixel is drawn twice.
            SDL_Rect area = c.area;
            for (std::size_t i = 0; i < areas_.size();) {
                if (SDL_HasIntersection(&area, &areas_[i])) {
                    SDL_UnionRect(&area, &areas_[i], &area);
                    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
                    i = 0;
                } else {
                    ++i;
                }
            }
            areas_.push_back(area);
        }
    for (const SDL_Rect& area : areas_) covered += static_cast<long long>(area.w) * area.h;
    // Redrawing half the screen in pieces costs more than drawing it whole.
    constexpr long long kMostAreaShare = 2;
    if (!bounded || covered * kMostAreaShare > static_cast<long long>(viewport.w) * viewport.h) {
        restValid_ = false;
        return plan;
    }
    plan.direct = false;
    plan.rebuild = rebuild;
    plan.areas = areas_;
    return plan;
}

void WorldRenderer::DrawResting(const engine::Camera& camera, const SDL_Rect& local,
                                GeometryBatch& batch) {
    allItems_.swap(items_);
    items_.clear();
    restPrints_.clear();
    for (const Item& item : allItems_)
        if (!columns_[item.column].moving) {
            items_.push_back(item);
            restPrints_.push_back(item.print);
        }
    std::sort(restPrints_.begin(), restPrints_.end());
    restScene_ = scenePrint_;
    restValid_ = true;
    // The resting part is arranged on its own: what moves hides none of it there.
    DrawGathered(camera, local, batch);
    items_.swap(allItems_);
    Arrange(camera, planned_);
}

void WorldRenderer::DrawArea(const engine::Camera& camera, const SDL_Rect& viewport,
                             const SDL_Rect& area, GeometryBatch& batch) {
    drawn_ = 0;
    hidden_ = 0;
    for (std::size_t position = 0; position < items_.size(); ++position) {
        const Column& c = columns_[items_[position].column];
        if (c.bounded && !SDL_HasIntersection(&c.area, &area)) continue;
        DrawMesh(items_[position], position, camera, viewport, batch);
    }
}

void WorldRenderer::FindColumns(const engine::Camera& camera) {
    // Tiles in a stack hide each other's tops; skipping those faces saves
    // about a third of the triangles of a full board.
    constexpr float kTolerance = 0.01f;
    uprights_.clear();
    looseGroups_.assign(items_.size(), 0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].group = i;
        items_[i].topCovered = false;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const engine::MeshRenderer& mesh = *items_[i].renderer;
        if (items_[i].custom || mesh.mesh != engine::meshes::kHexPrism ||
            mesh.ResolvedColor().a < 0.999f)
            continue;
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
                // That sliver is enough to see through: such a column hides nothing.
                if (gap > kTolerance) looseGroups_[uprights_[low.column].item] = 1;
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
        items_[u.item].group = foot.item;
    }
}

void WorldRenderer::BuildColumns(const engine::Camera& camera, const SDL_Rect& viewport) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    projected_.clear();
    columns_.clear();
    hulls_.clear();
    columnOf_.assign(items_.size(), kNone);
    for (std::size_t position = 0; position < items_.size(); ++position) {
        Item& item = items_[position];
        const MeshShape* shape = item.custom ? nullptr : ShapeFor(item.renderer->mesh);
        const engine::Matrix4& m = item.renderer->transform().localToWorldMatrix();
        item.firstVertex = projected_.size();
        item.vertexCount = shape ? shape->vertices.size() : 0;
        item.visible = true;
        static const std::vector<Vector3> kNoCorners;
        for (const Vector3& v : shape ? shape->vertices : kNoCorners) {
            const Vector3 w = m.MultiplyPoint(v);
            const Vector3 s = camera.CameraToScreenPoint(camera.WorldToCameraPoint(w));
            const bool valid =
                s.z > camera.nearClipPlane && std::isfinite(s.x) && std::isfinite(s.y);
            item.visible = item.visible && valid;
            projected_.push_back({static_cast<float>(viewport.x) + s.x,
                                  static_cast<float>(viewport.y + viewport.h) - s.y, w, valid});
        }
        // A procedural mesh hides nothing here: its outline is not worked out.
        item.opaque = !item.custom && item.renderer->ResolvedColor().a >= 0.999f;
        std::size_t& column = columnOf_[item.group];
        if (column == kNone) {
            column = columns_.size();
            columns_.push_back({});
            columns_.back().firstDrawn = position;
            columns_.back().occludes = looseGroups_[item.group] == 0;
            columns_.back().bounded = true;
        }
        Column& c = columns_[column];
        c.lastDrawn = position;
        c.occludes = c.occludes && item.visible && item.opaque;
        c.bounded = c.bounded && item.visible && !item.custom;
        item.column = column;
    }

    // Each column's outline, coloured as the faces it borders (top or side)
    // so the soft rim drawn along it blends into them.
    order_.resize(items_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Ties keep draw order; std::sort with the index as tie-break does what
    // stable_sort would without allocating its buffer every frame.
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return items_[a].column < items_[b].column ||
               (items_[a].column == items_[b].column && a < b);
    });
    for (std::size_t k = 0; k < order_.size();) {
        const std::size_t column = items_[order_[k]].column;
        Column& c = columns_[column];
        const Item& top = items_[c.lastDrawn];
        if (top.custom) {
            c.occludes = false;
            c.hullStart = hulls_.size();
            c.hullCount = 0;
            ++k;
            continue;
        }
        const Color base = top.renderer->ResolvedColor();
        const MeshShape& topShape = *ShapeFor(top.renderer->mesh);
        const Vector3 axis =
            top.renderer->transform().localToWorldMatrix().MultiplyPoint(topShape.center);
        face_.clear();
        for (; k < order_.size() && items_[order_[k]].column == column; ++k) {
            const Item& item = items_[order_[k]];
            const MeshShape& shape = *ShapeFor(item.renderer->mesh);
            const bool isTop = order_[k] == c.lastDrawn;
            for (std::size_t v = 0; v < item.vertexCount; ++v) {
                const Projected& p = projected_[item.firstVertex + v];
                const bool upper = shape.vertices[v].y >= shape.center.y;
                Color colour;
                if (isTop && upper && shape.bandedSides) {
                    colour = Scaled(base, LightAt(lighting, Vector3::up()));
                } else {
                    const Vector3 out{p.world.x - axis.x, 0, p.world.z - axis.z};
                    colour = Scaled(base, LightAt(lighting, out.Normalized()));
                    if (!upper) colour = Scaled(colour, lighting.sideFalloff);
                }
                face_.push_back({p.x, p.y, colour});
            }
        }
        ConvexHull(face_, hullIndex_, hull_);
        c.hullStart = hulls_.size();
        c.hullCount = hull_.size();
        hulls_.insert(hulls_.end(), hull_.begin(), hull_.end());
        if (hull_.size() < 3) {
            c.occludes = false;
            c.bounded = false;
            continue;
        }
        c.minX = c.maxX = hull_[0].x;
        c.minY = c.maxY = hull_[0].y;
        for (const PixelVertex& p : hull_) {
            c.minX = std::min(c.minX, p.x);
            c.maxX = std::max(c.maxX, p.x);
            c.minY = std::min(c.minY, p.y);
            c.maxY = std::max(c.maxY, p.y);
        }
        // Whole pixels round the outline and its soft rim.
        const int x0 = static_cast<int>(std::floor(c.minX - kAreaMargin));
        const int y0 = static_cast<int>(std::floor(c.minY - kAreaMargin));
        const SDL_Rect reach{x0, y0, static_cast<int>(std::ceil(c.maxX + kAreaMargin)) - x0,
                             static_cast<int>(std::ceil(c.maxY + kAreaMargin)) - y0};
        if (!SDL_IntersectRect(&reach, &viewport, &c.area)) c.area = {};
    }

    // A coarse grid over the viewport lists the columns whose box touches
    // each cell, so a face looks only at the few that could cover it.
    gridX_ = static_cast<float>(viewport.x);
    gridY_ = static_cast<float>(viewport.y);
    gridColumns_ = std::max(1, (viewport.w + kGridCell - 1) / kGridCell);
    gridRows_ = std::max(1, (viewport.h + kGridCell - 1) / kGridCell);
    grid_.resize(static_cast<std::size_t>(gridColumns_ * gridRows_));
    for (auto& cell : grid_) cell.clear();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        if (!c.occludes) continue;
        const int x0 = std::max(0, static_cast<int>((c.minX - gridX_) / kGridCell));
        const int x1 = std::min(gridColumns_ - 1, static_cast<int>((c.maxX - gridX_) / kGridCell));
        const int y0 = std::max(0, static_cast<int>((c.minY - gridY_) / kGridCell));
        const int y1 = std::min(gridRows_ - 1, static_cast<int>((c.maxY - gridY_) / kGridCell));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                grid_[static_cast<std::size_t>(y * gridColumns_ + x)].push_back(i);
    }
}

bool WorldRenderer::Covered(std::span<const PixelVertex> points, std::size_t position,
                            std::size_t own, float margin) const {
    if (points.empty()) return false;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PixelVertex& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int gx = static_cast<int>(std::floor((points[0].x - gridX_) / kGridCell));
    const int gy = static_cast<int>(std::floor((points[0].y - gridY_) / kGridCell));
    if (gx < 0 || gy < 0 || gx >= gridColumns_ || gy >= gridRows_) return false;
    for (const std::size_t index : grid_[static_cast<std::size_t>(gy * gridColumns_ + gx)]) {
        if (index == own) continue;
        const Column& c = columns_[index];
        if (c.firstDrawn <= position) continue;
        if (minX < c.minX || maxX > c.maxX || minY < c.minY || maxY > c.maxY) continue;
        const std::span<const PixelVertex> hull(hulls_.data() + c.hullStart, c.hullCount);
        bool inside = true;
        for (std::size_t e = 0; e < hull.size() && inside; ++e) {
            const PixelVertex& a = hull[e];
            const PixelVertex& b = hull[(e + 1) % hull.size()];
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            for (const PixelVertex& p : points)
                if (Cross2(a, b, p) < margin * length) {
                    inside = false;
                    break;
                }
        }
        if (inside) return true;
    }
    return false;
}

void WorldRenderer::DrawTopSymbol(int symbol, const Color& top, const engine::Matrix4& m,
                                  const engine::Camera& camera, const SDL_Rect& viewport,
                                  GeometryBatch& batch) {
    const Color ink = top.ContrastInk();
    for (const TileSymbolPiece& piece : TileSymbolPieces(symbol)) {
        symbol_.clear();
        for (const engine::Vector2& corner : piece) {
            const float x = corner.x, z = corner.y;
            // The pieces lie on the symbol's xy plane; +y runs away from the viewer.
            const Vector3 s =
                camera.CameraToScreenPoint(camera.WorldToCameraPoint(m.MultiplyPoint({x, 1, z})));
            if (!(s.z > camera.nearClipPlane) || !std::isfinite(s.x) || !std::isfinite(s.y)) return;
            symbol_.push_back({static_cast<float>(viewport.x) + s.x,
                               static_cast<float>(viewport.y + viewport.h) - s.y, ink});
        }
        batch.FillConvex(symbol_, false);
    }
}

void WorldRenderer::DrawMesh(const Item& item, std::size_t position, const engine::Camera& camera,
                             const SDL_Rect& viewport, GeometryBatch& batch) {
    const engine::MeshRenderer& mesh = *item.renderer;
    if (item.custom) {
        if (meshPainter_.Paint(*item.custom, mesh, camera, viewport, lighting, batch)) ++drawn_;
        return;
    }
    const MeshShape& shape = *ShapeFor(mesh.mesh);
    const Color base = mesh.ResolvedColor();
    if (base.a <= 0.002f) return;
    if (!item.visible) return;  // crossing the near plane: too close to draw sensibly
    const engine::Matrix4& m = mesh.transform().localToWorldMatrix();
    const Vector3 cameraPos = camera.transform().position();
    const Vector3 meshCenter = m.MultiplyPoint(shape.center);
    const std::span<const Projected> projected(projected_.data() + item.firstVertex,
                                               item.vertexCount);

    const bool opaque = item.opaque;
    for (const Face& face : shape.faces) {
        Vector3 faceCenter;
        for (int i = 0; i < face.count; ++i)
            faceCenter +=
                projected[static_cast<std::size_t>(face.index[static_cast<std::size_t>(i)])].world;
        faceCenter = faceCenter / static_cast<float>(face.count);
        const Vector3 a = projected[static_cast<std::size_t>(face.index[0])].world;
        const Vector3 b = projected[static_cast<std::size_t>(face.index[1])].world;
        const Vector3 c = projected[static_cast<std::size_t>(face.index[2])].world;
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
                projected[static_cast<std::size_t>(face.index[static_cast<std::size_t>(i)])];
            face_.push_back({p.x, p.y, lit});
        }
        // Faces a mesh drawn later paints over entirely (the sides of a stack
        // behind a taller one) cost fill and are left out.
        if (Covered(face_, position, item.column, kCoveredMargin)) {
            ++hidden_;
            continue;
        }
        // Flat faces: a software rasteriser fills one colour about three
        // times faster than a gradient.
        if (face.role == FaceRole::Side && shape.bandedSides &&
            std::fabs(face_[3].y - face_[0].y) >= kMinBandedSidePixels) {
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
            if (mesh.topSymbol >= 0)
                DrawTopSymbol(mesh.topSymbol, base, m, camera, viewport, batch);
        }
    }
    ++drawn_;
    const Column& column = columns_[item.column];
    if (!opaque || item.topCovered || column.lastDrawn != position || column.hullCount < 3) return;
    // The faces have hard edges; a one-pixel soft rim around the whole
    // silhouette of the column smooths them without seams between faces.
    // Pieces of it that a later mesh paints over are left out.
    const std::span<const PixelVertex> outline(hulls_.data() + column.hullStart, column.hullCount);
    rimEdges_.assign(outline.size(), 1);
    for (std::size_t e = 0; e < outline.size(); ++e) {
        const PixelVertex ends[2] = {outline[e], outline[(e + 1) % outline.size()]};
        if (Covered(ends, position, item.column, kCoveredRimMargin)) {
            rimEdges_[e] = 0;
            ++hidden_;
        }
    }
    batch.FeatherOutline(outline, GeometryBatch::kFeather, 0, rimEdges_);
}

}  // namespace desktop
