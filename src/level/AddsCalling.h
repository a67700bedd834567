/// @file AddsCalling.h
/// The small persistent component through which gameplay logs to the
/// services layer.
#pragma once

#include <string_view>

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"

class AddsCalling : public engine::Component {
public:
    /// The first live one, or the first found among the scene objects.
    static AddsCalling* Instance();

    void Awake() override;

    void Log(std::string_view msg);
    void ParameterizedLog(std::string_view EventName, std::string_view ParameterName,
                          std::string_view ParameterValue);
    void LogLevelProgression(FirebaseManager::LevelStatus status,
                             FirebaseManager::LevelType levelType, int levelNumber,
                             FirebaseManager::LevelFailReason levelFailReason);

private:
    static inline engine::SingleInstance<AddsCalling> instance;
};
