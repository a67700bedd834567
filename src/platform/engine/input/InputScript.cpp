/// @file InputScript.cpp
#include "platform/engine/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

// Turns the text of an input script into events ordered by time, or into the first fault found.
// Loading reads the whole file into memory and hands the text to the parser, which takes it line
// by line: cut the comment, split into words, then check time, action and arguments in that order.
// Three things carry over between lines: the last time, the line number and an optional screen
// mapping applied to pointer positions. The words are views into the caller's text, which has to
// stay alive while it is parsed. A fault ends the work at once, and no partial script is returned.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Accepts the word only if all of it is a number: from_chars stops at the first character it
// cannot use, so "1.5s" leaves `end` short of the word's end and is refused. It also reads "inf"
// and "nan", hence the isfinite test; a NaN time would pass the parser's order checks, because
// every comparison with it is false.
std::optional<double> ParseNumber(std::string_view word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// `pointer` picks the shape of the arguments: two coordinates when true, one key name when false.
struct ActionInfo {
    std::string_view name;
    InputScriptAction action;
    bool pointer;
};

constexpr ActionInfo kActions[] = {
    {"down", InputScriptAction::PointerDown, true}, {"move", InputScriptAction::PointerMove, true},
    {"up", InputScriptAction::PointerUp, true},     {"key", InputScriptAction::KeyTap, false},
    {"keydown", InputScriptAction::KeyDown, false}, {"keyup", InputScriptAction::KeyUp, false},
};

// Logs the fault and returns a result with no script, so ok() is false. The message is logged
// before `error` is moved into the result.
InputScriptResult Fail(int line, std::string message) {
    InputScriptError error{line, std::move(message)};
    Log::Error("Input script: " + error.ToString());
    return {std::nullopt, std::move(error)};
}

std::string Quoted(std::string_view word) {
    // Built by appends: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + s.
    std::string out;
    out.reserve(word.size() + 2);
    out += '\'';
    out += word;
    out += '\'';
    return out;
}

/// A screen size named by the bot's old header comment
/// ("# tilecairn autoplay seed 36, window 540x960, ...").
std::optional<Vector2> LegacyWindow(std::string_view comment) {
    const size_t at = comment.find("window ");
    if (comment.find("tilecairn") == std::string_view::npos || at == std::string_view::npos)
        return std::nullopt;
    // Skips the 7 characters of "window ". For "window 540x960, ..." `size` starts at "540x960,
    // ...", `x` is 3 and `end` stops at the comma, index 7, which gives 540 and 960. A comment
    // that does not fit yields no mapping rather than an error.
    std::string_view size = comment.substr(at + 7);
    const size_t x = size.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    size_t end = x + 1;
    while (end < size.size() && size[end] >= '0' && size[end] <= '9') ++end;
    auto w = ParseNumber(size.substr(0, x));
    auto h = ParseNumber(size.substr(x + 1, end - x - 1));
    if (!w || !h || *w < 1 || *h < 1) return std::nullopt;
    return Vector2{static_cast<float>(*w), static_cast<float>(*h)};
}

}  // namespace

std::string InputScriptError::ToString() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

InputScriptResult ParseInputScript(std::string_view text) {
    InputScript script;
    double lastTime = 0;
    int lineNo = 0;
    size_t pos = 0;
    // Pixels of the screen the script was written for, mapped to the canvas.
    std::optional<CanvasMapping> pixels;
    // The bound is `<=` so that an empty last line is still visited: "a\n" has size 2, and the
    // second pass starts at 2, finds an empty line and sets `pos` to 3, which ends the loop. Empty
    // text takes one pass and gives a script without events.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) {
            if (lineNo == 1)
                if (auto window = LegacyWindow(line.substr(hash)))
                    pixels = CanvasMapping::ForScreen(*window);
            line = line.substr(0, hash);
        }
        const std::vector<std::string_view> w = SplitWords(line);
        if (w.empty()) continue;
        if (w[0] == "screen") {
            // The mapping is applied as each event is read, so a change after the first event
            // would leave positions in mixed units. Before that, a later `screen` line replaces an
            // earlier one and also the window from the first comment.
            if (!script.events.empty())
                return Fail(lineNo, "'screen' must come before the first event");
            auto width = w.size() == 3 ? ParseNumber(w[1]) : std::nullopt;
            auto height = w.size() == 3 ? ParseNumber(w[2]) : std::nullopt;
            if (!width || !height || *width < 1 || *height < 1)
                return Fail(lineNo, "'screen' needs a width and a height in pixels");
            pixels =
                CanvasMapping::ForScreen({static_cast<float>(*width), static_cast<float>(*height)});
            continue;
        }

        InputScriptEvent e;
        e.line = lineNo;
        auto time = ParseNumber(w[0]);
        if (!time) return Fail(lineNo, "expected a time in seconds, found " + Quoted(w[0]));
        if (*time < 0) return Fail(lineNo, "time " + Quoted(w[0]) + " is negative");
        // Equal times are allowed, so several events can share a moment and keep their written
        // order. Since `lastTime` starts at 0, this test would catch negative times too; the one
        // above only gives them a clearer message.
        if (*time < lastTime)
            return Fail(lineNo, "time " + Quoted(w[0]) + " is earlier than the line before");
        e.time = lastTime = *time;

        if (w.size() < 2) return Fail(lineNo, "missing action after the time");
        const ActionInfo* info = nullptr;
        // The match is case-sensitive, unlike key names: "Down" is an unknown action.
        for (const ActionInfo& a : kActions)
            if (a.name == w[1]) info = &a;
        if (!info) return Fail(lineNo, "unknown action " + Quoted(w[1]));
        e.action = info->action;

        // Counts the time and the action as well: "0.5 down 540 960" has 4 words, "0.5 key Space"
        // has 3. With more than that, w[wanted] is the first surplus word, which the message
        // quotes.
        const size_t wanted = info->pointer ? 4 : 3;
        if (w.size() < wanted)
            return Fail(lineNo, Quoted(w[1]) + (info->pointer ? " needs x and y" : " needs a key"));
        if (w.size() > wanted) return Fail(lineNo, "unexpected " + Quoted(w[wanted]));
        if (info->pointer) {
            auto x = ParseNumber(w[2]);
            auto y = ParseNumber(w[3]);
            if (!x) return Fail(lineNo, "bad x coordinate " + Quoted(w[2]));
            if (!y) return Fail(lineNo, "bad y coordinate " + Quoted(w[3]));
            e.position = {static_cast<float>(*x), static_cast<float>(*y)};
            // Without a mapping the position is taken as canvas units already.
            if (pixels) e.position = pixels->ScreenToCanvas(e.position);
        } else {
            auto key = KeyFromName(w[2]);
            if (!key) return Fail(lineNo, "unknown key " + Quoted(w[2]));
            e.key = *key;
        }
        script.events.push_back(e);
    }
    return {std::move(script), std::nullopt};
}

InputScriptResult LoadInputScript(const std::string& path) {
    // Opened once and checked on the open descriptor, so what is checked is what is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Fail(0, "cannot read " + path + ": " + std::strerror(errno));
    // Closes the descriptor on every return below, failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Fail(0, "cannot read " + path + ": " + std::strerror(errno));
    // The descriptor was opened with O_NONBLOCK, so a pipe without a writer gets as far as this
    // check instead of hanging in open().
    if (!S_ISREG(info.st_mode)) return Fail(0, path + " is not a regular file");
    // Checked before the buffer is sized, so the limit (64 * 1024 * 1024 = 67108864 bytes) also
    // bounds the allocation.
    if (info.st_size > static_cast<off_t>(kMaxInputScriptBytes))
        return Fail(0, path + " is larger than the limit of " +
                           std::to_string(kMaxInputScriptBytes) + " bytes for an input script");
    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // A file that grows while it is read is cut at the size it had when checked.
    while (done < text.size()) {
        // read() may return fewer bytes than asked for, so each pass continues at `done`.
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        // A signal interrupted the call before any data arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(0, "cannot read " + path + ": " + std::strerror(errno));
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    // If the file shrank after the size was taken, read() returned 0 early; this drops the
    // unfilled zero bytes at the end.
    text.resize(done);
    return ParseInputScript(text);
}

}  // namespace engine
