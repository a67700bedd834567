/// @file BotServices.h
/// How the bot answers what stands over the game: the consent form, the
/// services' dialogs and a test ad's close button. It lets ad breaks run and
/// takes the ad ("I like ads"), gives five stars to the rating dialog and
/// the store's review, accepts a store update, and waits out the
/// no-connection dialog, retrying once the network is back.
#pragma once

#include <string_view>

namespace app {

struct ServicesAnswer {
    /// Something covers the game: the bot does nothing else this frame.
    bool busy = false;
    /// The widget to tap, if any (empty: wait).
    std::string_view tap;
    /// The bot is held only if the tap lands (a button it cannot press yet
    /// leaves the frame to the rest of the bot's answers).
    bool heldByTap = false;
};

/// What covers the game, asked once a frame, in the order a player meets
/// it: the consent form, the services' dialogs (their own objects and the
/// stand-ins' states are asked first; widgets are looked up by name only
/// once one is up), then a test ad's close button.
ServicesAnswer AnswerCoveringDialogs();

/// A widget of that name is on a canvas, active and not being destroyed.
bool WidgetShows(std::string_view name);

}  // namespace app
