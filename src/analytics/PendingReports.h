/// @file PendingReports.h
/// Reports made before their analytics service is ready, kept in order and
/// sent once it is. A service that can never become ready (Firebase without
/// its dependencies) drops what it kept, with one log line.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>

class PendingReports {
public:
    static constexpr size_t kLimit = 500;

    /// Keeps `send` for later; beyond the limit the report is dropped (logged once).
    void Keep(std::function<void()> send);
    /// Sends what was kept, oldest first.
    void SendAll();
    /// The service will never be ready: drops what was kept and refuses more.
    void Close(std::string_view service);
    bool closed() const { return closed_; }
    size_t size() const { return pending_.size(); }
    bool empty() const { return pending_.empty(); }

    /// The ByteBrew queue (the layer's and the game's own events share it).
    static PendingReports& ByteBrew();
    static PendingReports& Firebase();

private:
    std::deque<std::function<void()>> pending_;
    bool closed_ = false;
    bool overflowLogged_ = false;
};

/// Sends `send` to ByteBrew now when it has finished initialising; otherwise
/// asks it to initialise and keeps the report for then.
void SendToByteBrew(std::function<void()> send);
/// Sends the kept ByteBrew reports once ByteBrew is initialised (every frame).
void FlushByteBrew();
