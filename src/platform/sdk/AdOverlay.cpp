/// @file AdOverlay.cpp
#include "platform/sdk/AdOverlay.h"

#include <functional>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/AdScreen.h"

namespace sdk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

/// Above the game's canvases, its dialogs and the toast.
constexpr int kOverlaySortingOrder = 1100;
/// Canvas units per density-independent pixel (1080 wide on a 360 dp phone).
constexpr float kUnitsPerDp = 3;

// One point serves as both anchors and the pivot, so `position` is an inset from that point of the
// parent. The close button, with anchor (1, 1) and position (-40, -40), has its top-right corner
// 40 units inside the parent's top-right corner on both axes. `blocksInput` decides whether the
// image catches taps: banners and the close button do, the progress track and its fill do not.
GameObject* Box(std::string name, GameObject* parent, Vector2 anchor, Vector2 position,
                Vector2 size, Color color, bool blocksInput) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*object);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = blocksInput;
    return object;
}

engine::Text* Caption(std::string name, GameObject* parent, Vector2 position, Vector2 size,
                      std::string_view text, int fontSize) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*object);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::string(text);
    label->fontSize = fontSize;
    label->color = Color::white();
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Unit and placement names are shown literally, even when they contain something that looks
    // like markup.
    label->richText = false;
    // Taps pass through the label to the box behind it, so touching the "X" or a banner's text
    // still reaches the button.
    label->raycastTarget = false;
    return label;
}

/// Where a banner of `network` at its position number sits: the anchor
/// (0, 0.5 or 1 on each axis).
Vector2 AnchorOf(AdNetworkName network, int position) {
    if (network == AdNetworkName::Admob) {
        // The cases follow the order of AdmobAdPosition. Center (6) has no case of its own and
        // takes the default, as does a number outside the enum.
        switch (position) {
            case 0:
                return {0.5f, 1};  // top
            case 1:
                return {0.5f, 0};  // bottom
            case 2:
                return {0, 1};  // top-left
            case 3:
                return {1, 1};  // top-right
            case 4:
                return {0, 0};  // bottom-left
            case 5:
                return {1, 0};  // bottom-right
            default:
                return {0.5f, 0.5f};
        }
    }
    // The entries follow the order of MaxBannerPosition, so a change to that enum needs the same
    // change here. BottomCenter is 7 and gives (0.5, 0); a number outside 0 to 8 falls back to
    // that same bottom centre.
    static constexpr Vector2 kMax[] = {{0, 1},    {0.5f, 1}, {1, 1},    {0.5f, 0.5f}, {0, 0.5f},
                                       {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
    return position >= 0 && position < 9 ? kMax[position] : Vector2{0.5f, 0};
}

std::string Describe(const FullScreenAdView& view) {
    std::string text = std::string(view.network == AdNetworkName::Admob ? "AdMob" : "MAX") + "\n" +
                       std::string(ToString(view.format)) + "\n" + view.unit;
    if (!view.placement.empty()) text += "\n" + view.placement;
    return text;
}

}  // namespace

AdOverlay& AdOverlay::Ensure() {
    engine::Engine& running = engine::Engine::Current();
    // An overlay already in the world is returned as it is. Build adds children each time it runs,
    // so it must run just once, on the path that creates the object.
    if (AdOverlay* overlay = running.world().FindObjectOfType<AdOverlay>(true)) return *overlay;
    GameObject* root = GameObject::Create("TestAds");
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kOverlaySortingOrder;
    canvas->overrideSorting = true;
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->Build();
    return *overlay;
}

// Makes the object tree and keeps references to the parts the sync methods change later. The
// full-screen layer is not stored here: SyncFullScreen looks it up by the name "TestAdFullScreen",
// so both places must use the same name. The component has to be attached before this runs,
// because everything hangs below its game object.
void AdOverlay::Build() {
    GameObject* root = &gameObject();
    GameObject* banners = GameObject::Create("TestAdBanners", root);
    engine::RectTransform::Of(*banners).StretchToParent();
    banners_ = banners;

    GameObject* full = GameObject::Create("TestAdFullScreen", root);
    engine::RectTransform::Of(*full).StretchToParent();
    auto* backdrop = full->AddComponent<engine::Image>();
    backdrop->color = Color{0.07f, 0.08f, 0.12f, 1};
    backdrop->raycastTarget = true;  // nothing reaches the game behind the ad
    Caption("TestAdTitle", full, {0, 420}, {900, 160}, kTestAdTitle, 110);
    details_ = &Caption("TestAdDetails", full, {0, 80}, {960, 420}, "", 44)->gameObject();

    GameObject* track = Box("TestAdProgress", full, {0.5f, 0.5f}, {0, -260}, {800, 40},
                            Color{0.25f, 0.27f, 0.33f, 1}, false);
    // The fill must stay the first child of the track, because SyncFullScreen reaches it as child
    // 0.
    GameObject* fill = Box("TestAdProgressFill", track, {0, 0.5f}, {0, 0}, {800, 40},
                           Color{0.36f, 0.78f, 0.42f, 1}, false);
    auto* fillImage = fill->GetComponent<engine::Image>();
    fillImage->fillMethod = engine::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    progress_ = track;
    earned_ = &Caption("TestAdRewardText", full, {0, -340}, {800, 80}, kRewardEarnedText, 48)
                   ->gameObject();

    GameObject* close = Box(std::string(kTestAdCloseButton), full, {1, 1}, {-40, -40}, {140, 140},
                            Color{0.9f, 0.9f, 0.92f, 1}, true);
    // The button changes AdScreen alone; the layer disappears when a later Update finds no current
    // ad.
    close->AddComponent<engine::Button>()->onClick.AddListener([] { AdScreen::Close(); });
    Caption("TestAdCloseText", close, {0, 0}, {140, 140}, "X", 64)->color =
        Color{0.1f, 0.1f, 0.12f, 1};
    closeButton_ = close;
    // The layer stays hidden until SyncFullScreen meets an ad with a new id.
    full->SetActive(false);
}

void AdOverlay::Update() {
    // With no ad up and the screen already cleared there is nothing to sync.
    if (AdScreen::Current() || shownId_ != 0 || !fullScreen_ || fullScreen_->activeSelf())
        SyncFullScreen();
    // The revision also moves when a full-screen ad comes or goes, so SyncBanners still checks
    // whether the banners themselves differ. The stored value starts at UINT64_MAX, which makes
    // the first Update run the sync.
    if (const std::uint64_t revision = AdScreen::Revision(); revision != bannersRevision_) {
        bannersRevision_ = revision;
        SyncBanners();
    }
}

void AdOverlay::SyncFullScreen() {
    const FullScreenAdView* view = AdScreen::Current();
    if (!fullScreen_) fullScreen_ = &transform().Find("TestAdFullScreen")->gameObject();
    if (!view) {
        if (fullScreen_->activeSelf()) fullScreen_->SetActive(false);
        // AdScreen numbers its ads from 1, so 0 is free to mean that no ad is shown.
        shownId_ = 0;
        return;
    }
    // The text is written once per ad, by id. An ad that replaces another between two updates has
    // a new id, so its details are refreshed although the layer was already active.
    if (shownId_ != view->id) {
        shownId_ = view->id;
        details_->GetComponent<engine::Text>()->text = Describe(*view);
        fullScreen_->SetActive(true);
    }
    // The rest depends on time and is read again on each sync. Every SetActive is guarded by a
    // comparison, so objects are touched only when their state really changes.
    const bool rewarded = AdScreen::IsRewarded();
    const bool closable = AdScreen::CloseButtonShown();
    if (closeButton_->activeSelf() != closable) closeButton_->SetActive(closable);
    if (progress_->activeSelf() != rewarded) progress_->SetActive(rewarded);
    // The fill is the share of the required time that has passed: 2.5 s of 5 s gives 0.5.
    if (rewarded)
        progress_->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()->fillAmount =
            static_cast<float>(AdScreen::SecondsOnScreen() / kRewardedSeconds);
    const bool earned = AdScreen::RewardEarned();
    if (earned_->activeSelf() != earned) earned_->SetActive(earned);
}

void AdOverlay::SyncBanners() {
    const auto& banners = AdScreen::Banners();
    // Folds the count, owners, positions and widths, in list order, into one number. An empty list
    // gives 0, which is also the initial bannerSignature_, so nothing is rebuilt before the first
    // banner appears.
    std::size_t signature = banners.size();
    for (const BannerOnScreen& b : banners)
        signature = signature * 31 + std::hash<const void*>{}(b.owner) + b.position * 7 + b.width;
    if (signature == bannerSignature_) return;
    bannerSignature_ = signature;
    engine::Transform& holder = banners_->transform();
    // Going from the last child to the first keeps the remaining indices valid even if a child
    // leaves the holder at once. Each old box is switched off first, so it is out of use however
    // late its destruction happens.
    for (int c = holder.childCount() - 1; c >= 0; --c) {
        GameObject& old = holder.GetChild(c)->gameObject();
        old.SetActive(false);
        engine::Destroy(&old);
    }
    for (std::size_t i = 0; i < banners.size(); ++i) {
        const BannerOnScreen& b = banners[i];
        // A 320 x 50 banner becomes 960 x 150 canvas units, and a 300 x 250 rectangle becomes 900
        // x 750.
        const Vector2 size{b.width * kUnitsPerDp, b.height * kUnitsPerDp};
        GameObject* box = Box(std::string(kTestAdBannerPrefix) + std::to_string(i), banners_.get(),
                              AnchorOf(b.network, b.position), {0, 0}, size,
                              b.format == AdUnitFormat::MRec ? Color{0.2f, 0.33f, 0.55f, 1}
                                                             : Color{0.14f, 0.16f, 0.22f, 1},
                              true);
        // The button remembers the index in AdScreen::Banners(), not the banner. That holds
        // because a change in the order of owners changes the signature and rebuilds the boxes.
        box->AddComponent<engine::Button>()->onClick.AddListener([i] { AdScreen::TapBanner(i); });
        Caption("TestAdBannerText", box, {0, 0}, size,
                std::string(kTestAdTitle) + "  " +
                    (b.network == AdNetworkName::Admob ? "AdMob " : "MAX ") +
                    std::string(ToString(b.format)),
                b.format == AdUnitFormat::MRec ? 48 : 40);
    }
}

}  // namespace sdk
