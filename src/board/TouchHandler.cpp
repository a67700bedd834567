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
    // A widget under the pointer takes the press, and nothing on the board
    // answers while a panel covers it or the level is over.
    if (input.IsPointerOverUI() || board->InputBlocked()) return;
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera) return;
    const engine::Ray ray = mainCamera->ScreenPointToRay(input.pointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity,
                                  engine::Input::kDefaultPointerLayerMask))
        return;
    GroundTile* cell = hit.collider->gameObject().GetComponent<GroundTile>();
    if (!cell) return;
    groundTile = cell;
    if (cell->locked() && !BoardContext::InTutorial()) {
        engine::Log::Info(std::string(kUnlockedLog));
        cell->UnlockTileButton();
    }
}
