/// @file Island.cpp
#include "meta/Island.h"

#include <algorithm>
#include <cmath>

#include "economy/Preferences.h"
#include "meta/IslandSystemManager.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Material.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

// A requirement of zero or less counts as fully met, which also avoids dividing by zero. The
// result is not capped: 30 of 120 gives 0.25, 150 of 120 gives 1.25.
float Share(float received, float required) {
    return required > 0 ? received / required : 1.f;
}

}  // namespace

// Objects ------------------------------------------------------------------------------

void IslandObj::AddMat() {
    if (!meshRenderer) return;
    // Assigned before MaterialInstance is fetched, so the values below are written for this
    // material and not for the one it replaces.
    meshRenderer->material = mat;
    engine::Material& own = meshRenderer->MaterialInstance();
    own.SetFloat(engine::shaderprops::kFillAmount, 0);
    own.SetTexture(engine::shaderprops::kTexture2D, texture);
    own.SetFloat(engine::shaderprops::kRangeUp, rangeUp);
    own.SetFloat(engine::shaderprops::kRangeDown, rangeDown);
}

void IslandObj::SetFillAmount(float val) {
    if (!meshRenderer) return;
    meshRenderer->MaterialInstance().SetFloat(engine::shaderprops::kFillAmount, val);
}

void BlackedOutObj::Colored() {
    if (meshRenderer) meshRenderer->materials = coloredMat;
}

void BlackedOutObj::BlackedOut() {
    if (!meshRenderer) return;
    // One black entry for each coloured one, so the mesh keeps its number of material slots; an
    // empty coloured list still gets one.
    meshRenderer->materials.assign(std::max<size_t>(coloredMat.size(), 1), blackMat);
}

// Stored state ---------------------------------------------------------------------------

float Island::UsableAmount(float stored) {
    // A stored NaN, infinity or negative number reads as 0, which keeps it out of the shares and
    // sums built on it.
    return std::isfinite(stored) && stored > 0 ? stored : 0.f;
}

// A share of 0.456 shows as 46% and 1.3 as 100%, while NaN or infinity shows as 0%. Because of the
// rounding, 0.996 already reads 100%, so the text does not prove that an object is finished.
std::string Island::PercentText(float share) {
    const float percent = std::clamp(std::isfinite(share) ? share * 100.f : 0.f, 0.f, 100.f);
    // nearbyint rounds halves to the even neighbour: 12.5 shows as 12.
    return std::to_string(static_cast<int>(std::nearbyint(percent))) + "%";
}

bool Island::IsUnlocked() const {
    // Island 0 is open without any stored flag, so writing false for it through the setter has no
    // effect on this result.
    return id == 0 || PlayerPrefs::GetInt(Preferences::IslandUnlockedKey(id)) == 1;
}

void Island::IsUnlocked(bool unlocked) {
    PlayerPrefs::SetInt(Preferences::IslandUnlockedKey(id), unlocked ? 1 : 0);
}

int Island::ObjIndexGettingUnlocked() const {
    const int stored = PlayerPrefs::GetInt(Preferences::IslandObjectGettingUnlockedKey(id));
    // Held at 0 or above because clamp needs its upper bound not to lie below the lower one. With
    // five objects a stored 7 becomes 4; with none the result is 0, which is no valid index, so
    // callers must check the list themselves.
    const int last = std::max(static_cast<int>(islandObjects.size()) - 1, 0);
    return std::clamp(stored, 0, last);
}

void Island::ObjIndexGettingUnlocked(int index) {
    // Stored as given; the getter brings it into range when it is read.
    PlayerPrefs::SetInt(Preferences::IslandObjectGettingUnlockedKey(id), index);
}

float Island::GetObjectReceivedAmount(int objIndex) const {
    return UsableAmount(PlayerPrefs::GetFloat(Preferences::IslandObjProgressKey(id, objIndex)));
}

void Island::SetObjectReceivedAmount(int objIndex, float val) {
    PlayerPrefs::SetFloat(Preferences::IslandObjProgressKey(id, objIndex), val);
    // Must follow the write, since RefreshMarker reads the amount back from the preferences.
    RefreshMarker(objIndex);
}

void Island::RefreshMarker(int objIndex) {
    if (objIndex < 0 || objIndex >= static_cast<int>(islandObjects.size())) return;
    IslandObj& obj = islandObjects[static_cast<size_t>(objIndex)];
    const float share = Share(GetObjectReceivedAmount(objIndex), obj.totalCountRequired);
    if (obj.countText) obj.countText->text = PercentText(share);
    // The marker slides on a straight line between the two positions: with low at y 0 and high at
    // y 4, a share of 0.25 puts it at y 1. The clamp keeps it from passing either end.
    if (obj.countImg && obj.lowPos && obj.highPos) {
        const engine::Vector3 low = obj.lowPos->transform().localPosition();
        const engine::Vector3 high = obj.highPos->transform().localPosition();
        obj.countImg->transform().SetLocalPosition(low +
                                                   (high - low) * std::clamp(share, 0.f, 1.f));
    }
}

// Objects weigh in by their cost: with requirements of 100 and 300, finishing only the first gives
// 0.25, not 0.5. An island that requires nothing reports 0, unlike Share, which would report 1.
float Island::GetTotalFillAmount() const {
    float received = 0;
    float required = 0;
    for (size_t k = 0; k < islandObjects.size(); ++k) {
        received += GetObjectReceivedAmount(static_cast<int>(k));
        required += std::max(islandObjects[k].totalCountRequired, 0.f);
    }
    return required > 0 ? std::clamp(received / required, 0.f, 1.f) : 0.f;
}

bool Island::IsObjUnlocked(int index) const {
    return PlayerPrefs::GetInt(Preferences::IslandObjUnlockedKey(id, index)) == 1;
}

void Island::SetObjUnlocked(int index) {
    PlayerPrefs::SetInt(Preferences::IslandObjUnlockedKey(id, index), 1);
}

// Looks ----------------------------------------------------------------------------------

void Island::SetObjects() {
    const bool unlocked = IsUnlocked();
    for (BlackedOutObj& scenery : blackedOutObjs)
        unlocked ? scenery.Colored() : scenery.BlackedOut();
    for (size_t k = 0; k < islandObjects.size(); ++k) {
        IslandObj& obj = islandObjects[k];
        const int index = static_cast<int>(k);
        // Resets the fill to 0, so it has to come before the SetFillAmount below that puts the
        // stored progress back.
        obj.AddMat();
        const bool finished = IsObjUnlocked(index);
        if (obj.meshRenderer) obj.meshRenderer->gameObject().SetActive(finished);
        // Runs on every SetObjects call for a finished object, not just at the moment it is
        // unlocked, so the callback must bear repeating.
        if (finished && obj.onComplete) obj.onComplete();
        if (obj.countImg) obj.countImg->SetActive(false);
        obj.SetFillAmount(Share(GetObjectReceivedAmount(index), obj.totalCountRequired));
    }
    // Only the island now being unlocked shows an unfinished object; the others keep theirs
    // hidden. The empty check matters because the index getter returns 0 even for an empty list.
    if (IslandSystemManager::CurrentIslandGettingUnlocked() != id || islandObjects.empty()) return;
    const int building = ObjIndexGettingUnlocked();
    engine::Log::Info("Island" + std::to_string(id) + "Obj" + std::to_string(building));
    PopIn(building);
}

void Island::PopIn(int index) {
    if (index < 0 || index >= static_cast<int>(islandObjects.size())) return;
    engine::MeshRenderer* renderer = islandObjects[static_cast<size_t>(index)].meshRenderer.get();
    if (!renderer) return;
    engine::Transform& t = renderer->transform();
    // Passing true finishes a running pop-in instead of freezing it. Without that, the scale read
    // next could be a half-grown one and the object would stay too small.
    engine::DOKill(t, true);
    const engine::Vector3 scale = t.localScale();
    // Shrunk before it is activated, so it never shows at full size ahead of the growth.
    t.SetLocalScale(engine::Vector3::zero());
    renderer->gameObject().SetActive(true);
    engine::DOScale(t, scale, kPopInTime).SetEase(engine::Ease::OutBack);
}

void Island::StartIslandBaseAnim() {
    if (!islandBase) return;
    // Started again while it rocks (an island just unlocked, then reached
    // by the camera): the running swing gives way instead of fighting it.
    for (engine::Tween* tween : {&baseAnimTween, &baseAnimLoopTween}) {
        tween->Kill();
        *tween = {};
    }
    engine::Transform& base = islandBase->transform();
    base.SetLocalEulerAngles({0, islandBaseMidRotAngle, 0});
    // The first move goes from the middle to one end, hence half the duration; when it completes,
    // the endless swing between start and end angle takes over.
    baseAnimTween =
        engine::DOLocalRotate(base, {0, islandBaseStartRotAngle, 0}, islandBaseAnimDuration / 2);
    // Holds a Ref and not the bare pointer, so the callback can tell when the island or its base
    // has gone by the time the tween ends.
    baseAnimTween.OnComplete([self = engine::Ref<Island>(this)] {
        if (!self || !self->islandBase) return;
        self->baseAnimLoopTween =
            engine::DOLocalRotate(self->islandBase->transform(),
                                  {0, self->islandBaseEndRotAngle, 0}, self->islandBaseAnimDuration)
                .SetEase(self->islandBaseEase)
                .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void Island::StopIslandBaseAnim() {
    // Either phase may be running when the stop comes, the opening move or the endless swing, so
    // both handles are stopped and cleared.
    for (engine::Tween* tween : {&baseAnimTween, &baseAnimLoopTween})
        if (*tween) {
            tween->Pause();
            tween->Kill();
            *tween = {};
        }
    // Turns the base back to the middle angle over half a swing's time instead of snapping it
    // there.
    if (islandBase)
        engine::DOLocalRotate(islandBase->transform(), {0, islandBaseMidRotAngle, 0},
                              islandBaseAnimDuration / 2);
}

void Island::PlayConffetti() {
    if (!conffetti) return;
    // The effect's object may be inactive, so it is switched on before Play.
    conffetti->gameObject().SetActive(true);
    conffetti->Play();
}
