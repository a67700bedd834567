/// @file MeshPainter.cpp
#include "platform/desktop/MeshPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/WorldRenderer.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vector3;
namespace props = engine::shaderprops;

/// Locked scenery is not pitch black: a deep blue-grey keeps its shape readable.
constexpr Color kBlackedOut{0.07f, 0.07f, 0.11f, 1};
/// The unrevealed part, unless the material says otherwise.
constexpr float kDefaultGhostAlpha = 0.22f;

// Scales component by component, so white leaves a colour unchanged and a slot's material can tint
// a part but not brighten it beyond its own colour while the components stay within 0..1.
Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Light above 1 brightens until each channel reaches 1 on its own; alpha is left alone, as light
// must not change how see-through a face is.
Color Lit(const Color& c, float light) {
    return {std::min(1.f, c.r * light), std::min(1.f, c.g * light), std::min(1.f, c.b * light),
            c.a};
}

}  // namespace

Reveal RevealOf(const engine::Material* material, float minY, float maxY) {
    Reveal r;
    if (!material || !material->HasFloat(props::kFillAmount)) return r;
    const float down = material->GetFloat(props::kRangeDown, minY);
    const float up = material->GetFloat(props::kRangeUp, maxY);
    const float fill = engine::mathf::Clamp01(material->GetFloat(props::kFillAmount));
    r.active = true;
    // The fill amount runs linearly over the range: from 0 to 2 with a fill of 0.25, colour
    // reaches up to height 0.5.
    r.height = down + (up - down) * fill;
    r.ghostAlpha =
        engine::mathf::Clamp01(material->GetFloat(props::kGhostAlpha, kDefaultGhostAlpha));
    return r;
}

// Works in two passes: the first picks the faces turned to the camera and sorts them by depth, the
// second colours and projects them into the batch. There is no depth buffer, so the order of
// adding is what hides far faces behind near ones. The batch is only filled here; the caller
// flushes it.
bool MeshPainter::Paint(const engine::Mesh& mesh, const engine::MeshRenderer& renderer,
                        const engine::Camera& camera, const SDL_Rect& viewport,
                        const Lighting& lighting, GeometryBatch& batch) {
    const engine::Material* material = renderer.ResolvedMaterial();
    const float alpha = renderer.alpha * (material ? material->color.a : 1.f);
    if (alpha <= 0.002f || mesh.faces.empty()) return false;
    const Reveal reveal = RevealOf(material, mesh.minY(), mesh.maxY());
    const float blackOut =
        material ? engine::mathf::Clamp01(material->GetFloat(props::kBlackOut)) : 0.f;

    // Emit reads the matrix, camera and viewport from these members, so they must be set before
    // the first face is emitted.
    matrix_ = renderer.transform().localToWorldMatrix();
    camera_ = &camera;
    viewport_ = viewport;
    const Vector3 cameraPos = camera.transform().position();

    order_.clear();
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const engine::MeshFace& face = mesh.faces[f];
        Vector3 center;
        for (int i : face.index) center += mesh.vertices[static_cast<std::size_t>(i)];
        center = matrix_.MultiplyPoint(center / static_cast<float>(face.index.size()));
        const float depth = camera.ViewDepth(center);
        // One face centre at or before the near plane drops the whole mesh, even if that face
        // points away. Nothing has been added to the batch yet, so no half-drawn mesh is left
        // behind.
        if (depth <= camera.nearClipPlane) return false;  // too close to draw sensibly
        const Vector3 normal = matrix_.MultiplyVector(mesh.FaceNormal(face));
        // An orthographic camera sees every face along the same direction; a perspective one needs
        // the ray to the face's own centre. Only the sign of the dot product counts, so neither
        // vector is normalised.
        const Vector3 view = camera.orthographic ? camera.forward() : center - cameraPos;
        if (Vector3::Dot(normal, view) >= 0) continue;  // faces away
        order_.push_back({depth, static_cast<int>(f)});
    }
    // Farthest first. Equal depths fall back to the face index, which keeps the order, and so the
    // picture, the same from frame to frame.
    std::sort(order_.begin(), order_.end(), [](const FaceOrder& a, const FaceOrder& b) {
        return a.depth > b.depth || (a.depth == b.depth && a.face < b.face);
    });

    // Passed on as the feather flag. Soft rims reach half a pixel over neighbouring faces, which
    // on a see-through mesh would blend twice and show as seams.
    const bool opaque = alpha >= 0.999f;
    for (const FaceOrder& o : order_) {
        const engine::MeshFace& face = mesh.faces[static_cast<std::size_t>(o.face)];
        const auto part = static_cast<std::size_t>(std::max(0, face.part));
        Color base = part < mesh.partColors.size() ? mesh.partColors[part] : Color::white();
        // The slot's alpha is forced to 1 here because the mesh's transparency was already settled
        // in `alpha`, which replaces whatever the colour carries after lighting.
        if (const engine::Material* slot = renderer.SlotMaterial(part))
            base = Multiply(base, slot->color.WithAlpha(1));
        // Blacking out happens before lighting, so a locked mesh is still shaded face by face.
        base = Color::Lerp(base, kBlackedOut, blackOut);
        const Vector3 normal = matrix_.MultiplyVector(mesh.FaceNormal(face)).Normalized();
        const Color lit = Lit(base, LightAt(lighting, normal)).WithAlpha(alpha);

        polygon_.clear();
        for (int i : face.index) polygon_.push_back(mesh.vertices[static_cast<std::size_t>(i)]);
        if (!reveal.active) {
            Emit(polygon_, lit, opaque, batch);
            continue;
        }
        // The split is made in mesh-local heights, before the transform, so the reveal line moves
        // and tilts with the object.
        engine::SplitAtHeight(polygon_, reveal.height, below_, above_);
        if (!below_.empty()) Emit(below_, lit, opaque, batch);
        if (!above_.empty() && reveal.ghostAlpha > 0.002f) {
            // The ghost keeps a little of the lit colour, 55% of the way to white, and multiplies
            // both alphas: a mesh at 0.5 with a ghost of 0.22 is drawn at 0.11.
            const Color ghost =
                Color::Lerp(lit, Color::white(), 0.55f).WithAlpha(alpha * reveal.ghostAlpha);
            Emit(above_, ghost, false, batch);
        }
    }
    return true;
}

void MeshPainter::Emit(const std::vector<Vector3>& local, const Color& color, bool feather,
                       GeometryBatch& batch) {
    pixels_.clear();
    for (const Vector3& v : local) {
        const Vector3 s =
            camera_->CameraToScreenPoint(camera_->WorldToCameraPoint(matrix_.MultiplyPoint(v)));
        // The camera's screen has its origin at the bottom of the viewport and the window at the
        // top, so y is flipped: with the viewport at y 100 and 600 high, a camera y of 50 lands at
        // 650.
        pixels_.push_back({static_cast<float>(viewport_.x) + s.x,
                           static_cast<float>(viewport_.y + viewport_.h) - s.y, color});
    }
    batch.FillConvex(pixels_, feather);
}

}  // namespace desktop
