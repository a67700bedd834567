/// @file MonumentPictures.h
/// The three monuments as pictures: low-poly models of every look (locked,
/// then one per upgrade, each grander than the last) standing side by side
/// on a stage of their own, seen by a camera that draws into a render
/// texture which a raw image on the canvas shows. The monument panel of the
/// gameplay scene and the main menu both build them here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "scenes/MainMenuScene.h"

namespace scenes {

/// The layer of the monument stage: only its own camera draws it.
inline constexpr int kMonumentStageLayer = 24;

struct MonumentLooks {
    engine::GameObject* lockedStatute = nullptr;
    /// The look after upgrade k + 1 at index k.
    std::vector<engine::GameObject*> variations;
    engine::ParticleSystem* upgradeParticles = nullptr;
    /// Canvas offset (from the picture's centre) of the monument's middle.
    engine::Vector2 canvasCentre;
};

struct MonumentPictures {
    /// The raw image widget that shows the stage.
    engine::GameObject* picture = nullptr;
    engine::Camera* camera = nullptr;
    std::array<MonumentLooks, 3> monuments;
};

/// Builds the stage under a root object of its own and the picture widget
/// `size` canvas units large at `offset` in `parent`. `textureName` names the
/// render texture (one per scene); `stageOrigin` is where the stage stands,
/// away from everything else. The camera draws only while the picture is
/// on screen. Every look starts hidden.
MonumentPictures BuildMonumentPictures(engine::GameObject* parent, engine::Vector2 offset,
                                       engine::Vector2 size, const std::string& textureName,
                                       engine::Vector3 stageOrigin);

/// Shows the look of `counts[m]` upgrades of monument m (0: the locked look;
/// a missing count counts as 0).
void ShowMonumentLooks(MonumentPictures& pictures, const std::vector<int>& counts);

/// The main menu's view of the monuments, in its monuments' place: the
/// pictures with the monuments' names below, handed to the menu as its
/// `countryMonuments` (look k after k upgrades) and shown in the looks the
/// saved "MonumentProgress" gives.
MonumentPictures BuildMenuMonuments(MainMenuScreen& screen);

}  // namespace scenes
