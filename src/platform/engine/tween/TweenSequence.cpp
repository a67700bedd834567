/// @file TweenSequence.cpp
#include "platform/engine/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/tween/TweenCore.h"

namespace engine {
namespace {

// Builds a timeline by adding items to one shared core, each with a start time, a length and
// either a child tween or a callback. An edit passes CanEdit first; one that takes a tween goes on
// to Adopt, which checks the child, ties it to the sequence and records its length. Two values
// steer placement: duration is where the next append goes, lastInsertAt where a Join goes. Times
// in seconds count as 0 when negative, infinite or NaN.
double Seconds(float s) {
    return std::isfinite(s) ? std::max(0.0, static_cast<double>(s)) : 0.0;
}

}  // namespace

TweenSequence NewSequence(Object& owner) {
    // Starts with no length and no plugin; the items added later supply the length. If Launch
    // gives null, the handle stays empty and CanEdit turns edits away without a log line.
    auto core = detail::Launch(owner, 0, nullptr);
    if (core) {
        core->isSequence = true;
        core->Replan();
        core->ease = Ease::Linear;  // a timeline plays at its own pace unless told otherwise
    }
    return TweenSequence(std::move(core));
}

bool TweenSequence::CanEdit(const char* operation) const {
    if (!core_) return false;
    if (!core_->alive || core_->started) {
        Log::Warning(std::string("TweenSequence: ") + operation +
                     " refused, the sequence has already started or ended");
        return false;
    }
    return true;
}

bool TweenSequence::Adopt(const TweenHandle& tween, double at, const char* operation) {
    const std::shared_ptr<detail::TweenCore>& child = tween.core();
    if (!child) return false;
    bool cycle = false;
    // Walks from this sequence up through its parents, so neither the sequence itself nor one that
    // contains it can be added as its child.
    for (const detail::TweenCore* c = core_.get(); c; c = c->parent)
        cycle = cycle || c == child.get();
    if (cycle || child->parent || !child->alive || child->started) {
        Log::Warning(std::string("TweenSequence: ") + operation +
                     " refused, the tween is running, finished or already in a sequence");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning("TweenSequence: an endless loop inside a sequence plays one round");
        child->loops = 1;
        child->Replan();
    }
    child->parent = core_.get();
    child->paused = false;
    child->Replan();
    const double span = child->Span();
    // The item shares ownership of the child, while the child's parent is a plain pointer back, so
    // the two do not keep each other alive.
    core_->items.push_back({at, span, child, {}});
    core_->duration = std::max(core_->duration, at + span);
    core_->lastInsertAt = at;
    return true;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    if (CanEdit("Append")) Adopt(tween, core_->duration, "Append");
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    if (CanEdit("Join")) Adopt(tween, core_->lastInsertAt, "Join");
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (CanEdit("Insert")) Adopt(tween, Seconds(atSeconds), "Insert");
    return *this;
}

TweenSequence& TweenSequence::Prepend(const TweenHandle& tween) {
    if (!CanEdit("Prepend") || !tween.core()) return *this;
    const double span = tween.core()->Span();
    const double length = core_->duration;
    if (!Adopt(tween, 0, "Prepend")) return *this;
    // The new item went in at 0 with the old timeline still in place: shift the rest.
    for (size_t i = 0; i + 1 < core_->items.size(); ++i) core_->items[i].at += span;
    // Adopt raised duration only to the longer of the two: a 1 s tween put before a 2 s timeline
    // must end at 3, not 2.
    core_->duration = length + span;
    core_->lastInsertAt = 0;
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // lastInsertAt stays put, so a Join after the interval still starts together with the last
    // tween.
    if (CanEdit("AppendInterval")) core_->duration += Seconds(seconds);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (!CanEdit("PrependInterval")) return *this;
    const double shift = Seconds(seconds);
    for (auto& item : core_->items) item.at += shift;
    core_->duration += shift;
    // Moves along with the items, or a later Join would miss the start of the tween it should
    // accompany.
    core_->lastInsertAt += shift;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(TweenCallback fn) {
    if (CanEdit("AppendCallback"))
        core_->items.push_back({core_->duration, 0, nullptr, std::move(fn)});
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, TweenCallback fn) {
    if (!CanEdit("InsertCallback")) return *this;
    const double at = Seconds(atSeconds);
    core_->items.push_back({at, 0, nullptr, std::move(fn)});
    core_->duration = std::max(core_->duration, at);
    return *this;
}

}  // namespace engine
