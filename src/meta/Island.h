/// @file Island.h
/// One island of the island screen: its buildable objects (each revealed
/// from the bottom up as it receives units), its scenery that stays black
/// while the island is locked, the rocking base and the confetti of its
/// completion. Everything it knows about progress lives in the preference
/// store, read when asked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Text.h"

/// One buildable object of an island.
struct IslandObj {
    engine::Ref<engine::MeshRenderer> meshRenderer;
    /// The fill material: it reveals the object up to "_FillAmount" between
    /// "_RangeDown" and "_RangeUp" (mesh-local heights).
    std::string mat;
    std::string texture;
    float rangeUp = 1;
    float rangeDown = 0;
    float totalCountRequired = 1;
    /// The floating marker (a point in the island world; its label follows it).
    engine::Ref<engine::GameObject> countImg;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> lowPos;
    engine::Ref<engine::GameObject> highPos;
    /// Runs for a finished object each time the island's looks are set up.
    std::function<void()> onComplete;

    void AddMat();
    void SetFillAmount(float val);
};

/// Scenery that is black while its island is locked.
struct BlackedOutObj {
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::string blackMat;
    /// One material per renderer slot.
    std::vector<std::string> coloredMat;

    void Colored();
    void BlackedOut();
};

class Island : public engine::Component {
public:
    int id = 0;
    std::string islandName;
    std::vector<IslandObj> islandObjects;
    std::vector<BlackedOutObj> blackedOutObjs;
    engine::Ref<engine::GameObject> islandBase;
    float islandBaseAnimDuration = 2.5f;
    float islandBaseStartRotAngle = 60;
    float islandBaseMidRotAngle = 45;
    float islandBaseEndRotAngle = 20;
    engine::Ease islandBaseEase = engine::Ease::InOutSine;
    engine::Tween baseAnimTween;
    engine::Tween baseAnimLoopTween;
    /// Background top, middle and bottom colours while this island shows.
    std::vector<engine::Color> bgGradient;
    engine::Ref<engine::ParticleSystem> conffetti;

    static constexpr float kPopInTime = 0.4f;

    /// Island 0 is always unlocked, whatever is stored.
    bool IsUnlocked() const;
    void IsUnlocked(bool unlocked);
    /// The object being built, within the island's objects.
    int ObjIndexGettingUnlocked() const;
    void ObjIndexGettingUnlocked(int index);
    /// Units object `objIndex` has received; a stored value that is not a
    /// usable amount (NaN, infinite, negative, not a number) reads as 0.
    float GetObjectReceivedAmount(int objIndex) const;
    void SetObjectReceivedAmount(int objIndex, float val);
    /// Refreshes object k's label and marker from its stored amount.
    void RefreshMarker(int objIndex);
    /// Received units over required units of every object, 0..1.
    float GetTotalFillAmount() const;
    bool IsObjUnlocked(int index) const;
    void SetObjUnlocked(int index);
    void SetObjects();
    void StartIslandBaseAnim();
    void StopIslandBaseAnim();
    void PlayConffetti();
    /// Pops object `index` in from nothing to its own scale.
    void PopIn(int index);

    /// Share `received / required` as the label shows it: a whole percentage,
    /// halves to the even neighbour, kept within 0..100 ("12%").
    static std::string PercentText(float share);
    /// A stored amount as the island uses it (bad values are 0).
    static float UsableAmount(float stored);
};
