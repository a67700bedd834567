/// @file BotServices.h
/// How the bot answers what stands over the game: the consent form, the
/// services' dialogs and a test ad's close button. It lets ad breaks run and
/// takes the ad ("I like ads"), gives five stars to the rating dialog and
/// the store's review, accepts a store update, and waits out the
/// no-connection dialog, retrying once the network is back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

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

/// A widget of that name is on a canvas, active and not being destroyed.
bool WidgetShows(std::string_view name);

/// WidgetShows for a widget asked about every frame. The objects of its
/// name are looked up again only once the world's lists of names have
/// changed, and the full look-up runs only while one of them is active and
/// staying: most frames it reads a flag or two.
class WidgetWatch {
public:
    explicit WidgetWatch(std::string_view name);
    bool Shows();

private:
    std::string_view name_;
    std::string_view last_;  ///< the name's last part: what the objects are called
    const engine::World* world_ = nullptr;
    std::uint64_t lists_ = 0;
    const std::vector<engine::GameObject*>* named_ = nullptr;
};

/// The widgets the covering dialogs are asked about by every frame.
struct CoveringWatch {
    CoveringWatch();
    WidgetWatch consent;
    WidgetWatch testAdClose;
};

/// What covers the game, asked once a frame, in the order a player meets
/// it: the consent form, the services' dialogs (their own objects and the
/// stand-ins' states are asked first; widgets are looked up by name only
/// once one is up), then a test ad's close button.
ServicesAnswer AnswerCoveringDialogs(CoveringWatch& watch);

}  // namespace app
