/// @file TutorialScene.h
/// The tutorial of level 0 as scene data: its script on the first layout,
/// and one pointer per step (an arrow over the drop cell and a hand showing
/// the drag) on the level screen.
#pragma once

#include <vector>

#include "level/TutorialStep.h"
#include "scenes/LevelScreen.h"

class GameManager;

namespace scenes {

/// Three drops on layout 0 that place a stack, merge a run into another and
/// end in two clearings of 18 and 12 tiles: exactly the tutorial's goal of 30.
std::vector<TutorialStep> TutorialScript();

/// Hands the script to the level's tutorial and builds the step pointers.
/// Needs the level controller wired to its tutorial, offer and layouts.
void BuildTutorial(const LevelScreen& ui, GameManager& gm);

}  // namespace scenes
