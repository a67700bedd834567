/// @file PendingReports.cpp
#include "analytics/PendingReports.h"

#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/sdk/AnalyticsStandIns.h"

namespace {

// Holds back analytics reports as callables until their service can take them, with one queue per
// service. SendToByteBrew sends at once when ByteBrew is initialised and otherwise queues;
// FlushByteBrew later drains the queue in order. Both queues live in one function-local object,
// reached through the static accessors.
struct Queues {
    PendingReports byteBrew;
    PendingReports firebase;
};

Queues& queues() {
    static Queues q;
    // Registered once, on the first call. The reset assigns fresh queues, which also reopens a
    // closed queue and lets the overflow warning appear again.
    static const bool registered =
        engine::ProcessState::Register("PendingReports", [] { queues() = Queues{}; });
    (void)registered;
    return q;
}

}  // namespace

PendingReports& PendingReports::ByteBrew() {
    return queues().byteBrew;
}

PendingReports& PendingReports::Firebase() {
    return queues().firebase;
}

void PendingReports::Keep(std::function<void()> send) {
    if (closed_) return;
    if (pending_.size() >= kLimit) {
        // The oldest reports win: with 500 waiting, the 501st is dropped and logged, and later
        // ones are dropped silently.
        if (!overflowLogged_)
            engine::Log::Warning("Analytics: more than " + std::to_string(kLimit) +
                                 " reports waiting for their service; later ones are dropped");
        overflowLogged_ = true;
        return;
    }
    pending_.push_back(std::move(send));
}

void PendingReports::SendAll() {
    // A report sent may itself report (a counter, a log); take them one by one.
    while (!pending_.empty()) {
        // Taken off the queue before it runs, so a report that triggers another flush is not sent
        // twice.
        std::function<void()> send = std::move(pending_.front());
        pending_.pop_front();
        if (send) send();
    }
}

void PendingReports::Close(std::string_view service) {
    if (!closed_)
        engine::Log::Warning("Analytics: " + std::string(service) + " will not be ready; " +
                             std::to_string(pending_.size()) + " waiting reports dropped");
    closed_ = true;
    pending_.clear();
}

void SendToByteBrew(std::function<void()> send) {
    if (sdk::ByteBrew::IsByteBrewInitialized()) {
        // Older reports must leave before this one, or the service would receive them out of
        // order.
        FlushByteBrew();
        send();
        return;
    }
    sdk::ByteBrew::InitializeByteBrew();
    // Initialisation may have finished at once.
    if (sdk::ByteBrew::IsByteBrewInitialized()) {
        FlushByteBrew();
        send();
        return;
    }
    PendingReports::ByteBrew().Keep(std::move(send));
}

void FlushByteBrew() {
    // Asked twice a frame; a reset refills the same queue object, so it can be kept.
    static PendingReports& byteBrew = PendingReports::ByteBrew();
    if (!byteBrew.empty() && sdk::ByteBrew::IsByteBrewInitialized()) byteBrew.SendAll();
}
