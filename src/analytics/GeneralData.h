/// @file GeneralData.h
/// The remote general switches, with their built-in defaults.
#pragma once

struct GeneralData {
    bool ShowLeaderBoardLevelComplete = false;
    bool GotoMainMenuOnNext = false;
    int level_Number_For_Mian_Menu = 3;
    bool Direct_GamePlay_On_Start = true;
    int NoStacksCleanOnRevive = 2;
    bool AdsBreakDialogueShow = false;
    int NoOfAdsBreak = 3;
};
