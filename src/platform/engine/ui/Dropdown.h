/// @file Dropdown.h
/// A button that opens a list of options and keeps the one chosen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/input/UiEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Text;

/// Clicking it (or Show) opens a list on top of its canvas: a full-canvas
/// "Blocker" that closes the list when pressed, and a "Dropdown List" panel
/// below the drop-down (above it when there is no room) holding one button
/// per option, named "Item <index>: <option>" so scripted play can click one
/// by name. Choosing an item sets the value and closes the list.
class Dropdown : public Selectable {
public:
    static constexpr const char* kListName = "Dropdown List";
    static constexpr const char* kBlockerName = "Blocker";

    /// Called with the new index whenever the value changes (not by
    /// SetValueWithoutNotify).
    UiEvent<int> onValueChanged;
    /// Shows the chosen option's text; optional.
    Ref<Text> captionText;
    /// Height of one item in canvas units; 0 uses the drop-down's own height.
    float itemHeight = 0;

    const std::vector<std::string>& options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int value() const { return value_; }
    /// Clamped to the options; tells listeners when it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// Writes the chosen option into captionText.
    void RefreshShownValue();

    /// Opens the list (nothing when it is open, not interactable or not on a canvas).
    void Show();
    /// Closes the list.
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    GameObject* list() const { return list_.get(); }

    static std::string ItemName(int index, std::string_view option);

    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<std::string> options_;
    int value_ = 0;
};

}  // namespace engine
