/// @file VirtualDisplay.h
/// A private Xvfb server for window tests and benchmarks, on a free display
/// number the server picks itself, stopped with its owner.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace desktop {

class VirtualDisplay {
public:
    /// True when an Xvfb executable is on the PATH.
    static bool Available();
    /// Starts `Xvfb -screen 0 <screen>` on a display number it finds free and
    /// waits (at most `timeoutSeconds`) until it accepts clients. Null, with a
    /// log line, when no server came up.
    static std::unique_ptr<VirtualDisplay> Start(const std::string& screen = "1024x1280x24",
                                                 double timeoutSeconds = 10);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":93", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
    pid_t pid_;
    std::string name_;
};

}  // namespace desktop
