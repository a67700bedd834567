/// @file TutorialStep.h
/// One scripted step of the tutorial level.
#pragma once

struct TutorialStep {
    int holderToPlaceIndex = 0;
    int firstColorCount = 0;
    int firstColorIndex = 0;
    int secondColorCount = 0;
    int secondColorIndex = 0;
    int dropTileIndex = 0;
    int dropArrowIndex = 0;
};
