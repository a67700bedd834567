/// @file GameScene.h
/// The gameplay scene "Game" as data: camera, board layouts with their
/// cells, the level's components and the level screen.
#pragma once

#include <vector>

namespace scenes {

/// Colours per level number: two or three at first, six from level 20 on
/// (the level controller uses every template past the table's end).
inline const std::vector<int> kMaxColors = {2, 3, 3, 3, 3, 4, 4, 4, 4, 4,
                                            4, 5, 5, 5, 5, 5, 5, 5, 5, 5};

/// Creates every object of the scene (called by the scene manager inside
/// one batch, so every Awake sees the whole scene).
void BuildGameScene();

}  // namespace scenes
