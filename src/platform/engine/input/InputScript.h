/// @file InputScript.h
/// Timed pointer and key events read from a small text file, for replaying a
/// session (`--input-script`) and for tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/Key.h"

namespace engine {

enum class InputScriptAction { PointerDown, PointerMove, PointerUp, KeyTap, KeyDown, KeyUp };

/// One line of a script.
struct InputScriptEvent {
    double time = 0;  ///< seconds of game time after the script starts
    InputScriptAction action = InputScriptAction::PointerDown;
    Vector2 position;  ///< canvas units (1080 x 1920), origin bottom-left (pointer actions)
    Key key = Key::A;  ///< key actions
    int line = 0;      ///< where it was written, for messages
};

/// Events in the order they fire (times never decrease).
struct InputScript {
    std::vector<InputScriptEvent> events;
};

/// Why a script was refused. `line` is 1-based; 0 for a file that cannot be
/// read at all.
struct InputScriptError {
    int line = 0;
    std::string message;
    /// "line 3: unknown action 'drag'" (or the bare message for line 0).
    std::string ToString() const;
};

struct InputScriptResult {
    std::optional<InputScript> script;
    std::optional<InputScriptError> error;
    bool ok() const { return script.has_value(); }
};

/// Reads a script. One event a line: `<time> <action> <arguments>`, where
/// the actions are `down X Y`, `move X Y`, `up X Y`, `key K` (pressed,
/// released on the next frame), `keydown K` and `keyup K`; keys by name as
/// in KeyFromName. `#` starts a comment; blank lines are skipped. Times are
/// seconds and must not decrease.
///
/// Positions are in the UI canvas's reference space, 1080 x 1920 with the
/// origin at the bottom left and y up, whatever the size of the screen that
/// plays the script: (540, 960) is the middle of the game on every screen.
/// Scripts written in the pixels of one screen say so before their first
/// event with a line `screen W H` (or, as the bot's scripts of old did, a
/// first comment naming `window WxH`); their positions are then mapped from
/// that screen to the canvas as the game's own layout maps them.
///
/// The first fault is returned (and logged) naming its line.
InputScriptResult ParseInputScript(std::string_view text);
/// Largest script file LoadInputScript reads: far above any recorded session
/// (an hour of dragging is a few megabytes), small enough to hold in memory.
inline constexpr size_t kMaxInputScriptBytes = 64u << 20;

/// Reads and parses a script file. Only a regular file of at most
/// kMaxInputScriptBytes is read; a folder, a device or a pipe is refused.
InputScriptResult LoadInputScript(const std::string& path);

}  // namespace engine
