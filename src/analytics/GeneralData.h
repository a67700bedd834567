/// @file GeneralData.h
/// The remote general switches, with their built-in defaults.
#pragma once

#include <tuple>

#include "platform/json/JsonField.h"

// Carries settings that ReadGeneralData fills from JSON text, starting from a fresh record, and
// that byteBrewConfig then puts in force as a whole. Fields() ties each member to its JSON name,
// so a new member needs an entry there to take part in reading and writing.
struct GeneralData {
    bool ShowLeaderBoardLevelComplete = false;
    bool GotoMainMenuOnNext = false;
    int level_Number_For_Mian_Menu = 3;
    bool Direct_GamePlay_On_Start = true;
    // ReadGeneralData turns a value below 1 back into 2, so a remote 0 arrives here as 2.
    int NoStacksCleanOnRevive = 2;
    bool AdsBreakDialogueShow = false;
    int NoOfAdsBreak = 3;
    static constexpr auto Fields() {
        return std::tuple{
            engine::Field("ShowLeaderBoardLevelComplete",
                          &GeneralData::ShowLeaderBoardLevelComplete),
            engine::Field("GotoMainMenuOnNext", &GeneralData::GotoMainMenuOnNext),
            engine::Field("level_Number_For_Mian_Menu", &GeneralData::level_Number_For_Mian_Menu),
            engine::Field("Direct_GamePlay_On_Start", &GeneralData::Direct_GamePlay_On_Start),
            engine::Field("NoStacksCleanOnRevive", &GeneralData::NoStacksCleanOnRevive),
            engine::Field("AdsBreakDialogueShow", &GeneralData::AdsBreakDialogueShow),
            engine::Field("NoOfAdsBreak", &GeneralData::NoOfAdsBreak)};
    }
};
