/// @file BotServices.h
/// How the bot answers the services' dialogs: it lets ad breaks run and
/// takes the ad ("I like ads"), gives five stars to the rating dialog and
/// the store's review, accepts a store update, and waits out the
/// no-connection dialog, retrying once the network is back.
#pragma once

#include <string_view>

namespace app {

struct ServicesAnswer {
    /// A dialog is up: the bot does nothing else this frame.
    bool busy = false;
    /// The widget to tap, if any (empty: wait).
    std::string_view tap;
};

ServicesAnswer AnswerServicesDialogs();

}  // namespace app
