/// @file TouchHandler.cpp
#include "board/TouchHandler.h"

#include "board/BoardContext.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

void TouchHandler::Start() {
    mainCamera = engine::Camera::main();
}

void TouchHandler::Update() {
    engine::Input& input = engine::Input::Current();
    if (!input.GetPointerDown()) return;
    const BoardContext* board = BoardContext::instance.get();
    if (!board || !board->TouchActive()) return;
    // Nothing on the board answers while a panel covers it or the level is over.
    if (board->InputBlocked()) return;
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera) return;
    const engine::Ray ray = mainCamera->ScreenPointToRay(input.pointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity,
                                  engine::Input::kDefaultPointerLayerMask))
        return;
    GroundTile* cell = hit.collider->gameObject().GetComponent<GroundTile>();
    // A widget under the pointer takes the press. Asked last, as it is the
    // dearest question and only a press on a cell needs its answer.
    if (!cell || input.IsPointerOverUI()) return;
    groundTile = cell;
    if (cell->locked() && !BoardContext::InTutorial()) {
        engine::Log::Info(std::string(kUnlockedLog));
        cell->UnlockTileButton();
    }
}
