/// @file ProcessState.cpp
#include "platform/engine/core/ProcessState.h"

#include <string>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string owner;
    ProcessState::Reset reset;
};

// Function-local so a registration from any static initialiser finds it built.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

bool ProcessState::Register(std::string_view owner, Reset reset) {
    Entries().push_back({std::string(owner), std::move(reset)});
    return true;
}

void ProcessState::ResetAll() {
    for (const Entry& e : Entries()) e.reset();
}

int ProcessState::Count() {
    return static_cast<int>(Entries().size());
}

}  // namespace engine
