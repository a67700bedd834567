/// @file GroundTile.h
/// One board cell. Its state is its object's tag: free, occupied or locked;
/// a locked cell can be opened by watching a rewarded video.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/MeshRenderer.h"

class GroundTile : public engine::Component {
public:
    static constexpr std::string_view kLockedLog = "Tile Locked";
    static constexpr std::string_view kUnlockLog = "Tile Unlock";

    /// 1 = locked; anything else = not locked.
    int isLocked = 0;
    std::string unLockedTag = "GroundTile";
    std::string LockedTag = "LockedTile";
    /// Set when a pre-placed stack was put here; never cleared.
    bool isOccupied = false;
    /// The sign offering to open the cell for a video.
    engine::Ref<engine::GameObject> adCanvas;
    /// Puts the sign's parts on adCanvas, once, the first time it is shown:
    /// most cells are never locked, and a hidden sign needs none of them.
    std::function<void()> dressAdCanvas;
    /// The cell's visual (normal or highlighted look).
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void Start() override;

    /// Applies the tag for `isLocked` and refreshes the ad sign.
    void CheckLock();
    void LockTile();
    void UnlockTile();
    /// Asks for the rewarded video that opens this cell.
    void UnlockTileButton();
    /// Shows the ad sign exactly when the cell is locked outside the tutorial.
    void UICheck();

    bool locked() const { return isLocked == 1; }
    void SetMaterial(std::string_view material);

private:
    void DressAdCanvas();
};
