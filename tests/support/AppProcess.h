/// @file AppProcess.h
/// Running commands (the tilecairn executable above all) for the tests that
/// drive it from outside, and reading the files it writes.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

struct RunResult {
    int status = -1;  ///< exit code; -1 when it could not start or was signalled
    std::string out;  ///< what it wrote to its standard output
};

/// Runs `command` through the shell and collects its standard output.
inline RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

/// Runs the executable with `args` and no display, its errors mixed into `out`.
inline RunResult RunTilecairn(const std::string& args) {
    return RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + TILECAIRN_EXE + " " +
                      args + " 2>&1");
}

/// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
