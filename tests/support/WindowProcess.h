/// @file WindowProcess.h
/// Runs a window program (the game or a demo) as a child process on a
/// virtual display, for the window tests.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// Runs `args` with DISPLAY set to `display` (unset when empty), silent
/// audio, and its output in `log` (in the folder `cwd` when given); returns
/// the exit code, or -1 when it had to be killed after `timeoutSeconds`.
inline int RunWindowProgram(const std::vector<std::string>& args, const std::string& display,
                            double timeoutSeconds, const std::filesystem::path& log,
                            const std::filesystem::path& cwd = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        if (display.empty()) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        } else {
            setenv("DISPLAY", display.c_str(), 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A window process leaks a few bytes inside D-Bus and the X11
        // libraries SDL loads, which are not ours to fix; our own code's
        // leaks are caught in-process by the off-screen renderer tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        if (FILE* f = std::freopen(log.c_str(), "w", stdout)) (void)f;
        dup2(fileno(stdout), fileno(stderr));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

}  // namespace testsupport
