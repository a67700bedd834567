/// @file GameTemplates.cpp
#include "scenes/GameTemplates.h"

#include <string>

#include "board/BoardTags.h"
#include "board/ColourBlindMode.h"
#include "board/Tile.h"
#include "board/TilesHolder.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Collider.h"
#include "scenes/BoardLayouts.h"
#include "scenes/GameMaterials.h"

namespace scenes {
namespace {

/// Tiles are a little smaller than cells, so neighbouring stacks read apart.
constexpr float kTileWidthScale = 1.0f;
/// The tallest stack a player can build before it clears is 9 tiles plus a
/// run on top; the collider covers a stack of ten.
constexpr float kStackColliderHeight = 2.6f;

}  // namespace

engine::Prefab TileTemplate(int colorId) {
    const auto index = static_cast<size_t>(colorId);
    const std::string name = "Tile " + std::string(kTileNames[index]).substr(4);
    return {name, [colorId, index](engine::GameObject& root) {
                auto* tile = root.AddComponent<Tile>();
                tile->colorId = colorId;
                tile->simpleMaterial = std::string(kTileNames[index]);
                tile->transparentMaterial = std::string(kTilePreviewNames[index]);
                tile->ease = engine::Ease::InOutSine;
                // The visual is centred on the tile's origin so the flip of a
                // jump turns it in place.
                engine::GameObject* mesh = engine::GameObject::Create("Mesh", &root);
                mesh->transform().SetLocalPosition({0, -TilesHolder::kTileHeight / 2, 0});
                mesh->transform().SetLocalScale(
                    {kTileWidthScale, TilesHolder::kTileHeight, kTileWidthScale});
                auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
                renderer->mesh = engine::meshes::kHexPrism;
                renderer->material = tile->simpleMaterial;
                renderer->topSymbol = ColourBlindMode::SymbolFor(colorId);
                tile->meshRenderer = renderer;
            }};
}

std::vector<engine::Prefab> TileTemplates() {
    std::vector<engine::Prefab> templates;
    for (int c = 0; c < kTileColorCount; ++c) templates.push_back(TileTemplate(c));
    return templates;
}

engine::Prefab StackTemplate() {
    return {"Tile Holder", [](engine::GameObject& root) {
                root.SetTag(std::string(kTileHolderTag));
                auto* collider = root.AddComponent<engine::BoxCollider>();
                collider->size = {2 * kStackColliderHalfWidth, kStackColliderHeight,
                                  2 * kStackColliderHalfWidth};
                collider->center = {0, kStackColliderHeight / 2 - TilesHolder::kTileHeight / 2, 0};
                engine::GameObject* spawn = engine::GameObject::Create("SpawnPoint", &root);
                engine::GameObject::Create("RayPos", &root);
                auto* stack = root.AddComponent<TilesHolder>();
                stack->maxTilesArr = kMaxTilesArr;
                stack->tilesPrefabs = TileTemplates();
                stack->spawnPoint = spawn;
                stack->boxSize = {2 * kNeighbourHalfExtent, 1, 2 * kNeighbourHalfExtent};
                stack->layerMask = 1 << kPlacedStackLayer;
            }};
}

}  // namespace scenes
