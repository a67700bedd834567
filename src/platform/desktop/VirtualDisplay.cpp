/// @file VirtualDisplay.cpp
#include "platform/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/engine/core/Log.h"

namespace desktop {
namespace {

// Runs a private X server as a child process and ends it with its owner. Start forks, executes
// Xvfb and reads the display number it reports through a pipe; the pid then passes to the returned
// object, whose destructor hands it to Stop. Stop also serves the path where the server misses its
// deadline. Available is a separate check that only searches the PATH.
void SleepMs(int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
}

/// Stops the server politely, then firmly.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    // Up to 100 polls 20 ms apart give the server about two seconds to end by itself. The
    // successful waitpid also reaps it, so no zombie is left.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        SleepMs(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

bool VirtualDisplay::Available() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Empty entries, as in "/usr/bin::/bin", are skipped. After a trailing colon start equals the
    // size, which substr still accepts.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(const std::string& screen,
                                                      double timeoutSeconds) {
    // Xvfb picks a free display number itself and writes it to the pipe once
    // it accepts clients, so servers started side by side by parallel tests
    // never share a number.
    int ready[2];
    if (pipe(ready) != 0) {
        engine::Log::Error("VirtualDisplay: no pipe for Xvfb");
        return nullptr;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(ready[0]);
        close(ready[1]);
        engine::Log::Error("VirtualDisplay: cannot start Xvfb");
        return nullptr;
    }
    if (pid == 0) {
        close(ready[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        // The pipe was made without close-on-exec, so this descriptor number stays valid in Xvfb.
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers inherited
        // from the parent, and closes the pipe, so the parent stops waiting.
        _exit(127);
    }
    // While the parent held its own write end, read could not report end of file when the child
    // dies.
    close(ready[1]);

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    std::string number;
    bool done = false;
    while (!done) {
        // The time left is recomputed for each byte, so a slow writer cannot stretch the total
        // wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{ready[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        char c = 0;
        if (read(ready[0], &c, 1) != 1) break;  // the server ended before it was ready
        // The newline marks a complete number: "93\n" ends the loop with "93", which becomes
        // ":93".
        if (c == '\n')
            done = !number.empty();
        else if (c >= '0' && c <= '9')
            number += c;
    }
    close(ready[0]);
    if (!done) {
        // Zero means the child still runs. Otherwise this call has already reaped it, and its pid
        // must not be signalled again.
        if (waitpid(pid, nullptr, WNOHANG) == 0) Stop(pid);
        engine::Log::Error("VirtualDisplay: no Xvfb server came up");
        return nullptr;
    }
    return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, ":" + number));
}

VirtualDisplay::~VirtualDisplay() {
    Stop(pid_);
}

}  // namespace desktop
