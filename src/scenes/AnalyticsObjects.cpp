/// @file AnalyticsObjects.cpp
#include "scenes/AnalyticsObjects.h"

#include "analytics/AnalyticsDevView.h"
#include "analytics/ByteBrewHelper.h"
#include "analytics/Corvanta_AppsFlyer.h"
#include "analytics/DailyNotification.h"
#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "services/Corvanta.h"

namespace scenes {
namespace {

// Scene data of the attribution component: the stand-in service's app keys.
constexpr const char* kAppsFlyerDevKey = "tilecairn-stand-in-dev-key";
constexpr const char* kItunesID = "0000000000";

constexpr int kNotificationHours = 24;
constexpr const char* kNotificationText = "Your stacks are waiting. Come back for a quick level!";

}  // namespace

// Lifetimes come about in two ways. The helper is a child of the facade's object, and attribution
// and the event view are components on it, so they live as long as it does. The other two objects
// have no parent and must be marked to survive scene loads themselves.
void BuildAnalyticsObjects(Corvanta& facade) {
    using engine::GameObject;
    GameObject* helper = GameObject::Create("ByteBrewHelper", &facade.gameObject());
    // This comes before AddComponent so that the helper is never attached to an active object.
    helper->SetActive(false);  // the facade switches it on when ByteBrew is enabled
    helper->AddComponent<ByteBrewHelper>();
    facade.ByteBrewHelperObj = helper;

    auto* attribution = facade.gameObject().AddComponent<Corvanta_AppsFlyer>();
    attribution->AppsFlyerDevKey = kAppsFlyerDevKey;
    attribution->ItunesID = kItunesID;
    facade.gameObject().AddComponent<AnalyticsDevView>();

    GameObject* remote = GameObject::Create("FirebaseGameLogicRemoteValuesSetup");
    engine::DontDestroyOnLoad(remote);
    remote->AddComponent<FirebaseGameLogicRemoteValuesSetup>();

    GameObject* notification = GameObject::Create("DailyNotification");
    engine::DontDestroyOnLoad(notification);
    auto* daily = notification->AddComponent<DailyNotification>();
    // The hours and the text are set after AddComponent has returned, so code that runs during the
    // attach does not see them yet.
    daily->Hours = kNotificationHours;
    daily->MessageText = kNotificationText;
}

}  // namespace scenes
