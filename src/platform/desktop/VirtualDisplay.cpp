/// @file VirtualDisplay.cpp
#include "platform/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/engine/Log.h"

namespace desktop {
namespace {

constexpr int kFirstDisplay = 90;
constexpr int kLastDisplay = 160;

bool DisplayInUse(int n) {
    namespace fs = std::filesystem;
    std::error_code ec;
    return fs::exists("/tmp/.X11-unix/X" + std::to_string(n), ec) ||
           fs::exists("/tmp/.X" + std::to_string(n) + "-lock", ec);
}

void SleepMs(int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
}

/// Stops the server politely, then firmly.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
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
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    for (int n = kFirstDisplay; n <= kLastDisplay && std::chrono::steady_clock::now() < deadline;
         ++n) {
        if (DisplayInUse(n)) continue;
        const std::string name = ":" + std::to_string(n);
        const pid_t pid = fork();
        if (pid < 0) break;
        if (pid == 0) {
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // lost the race for this number
            if (access(socket.c_str(), F_OK) == 0) {
                SleepMs(100);  // the socket appears just before the server listens
                return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, name));
            }
            SleepMs(20);
        }
        if (waitpid(pid, nullptr, WNOHANG) == 0) Stop(pid);
    }
    engine::Log::Error("VirtualDisplay: no Xvfb server came up");
    return nullptr;
}

VirtualDisplay::~VirtualDisplay() {
    Stop(pid_);
}

}  // namespace desktop
