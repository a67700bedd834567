/// @file PlayerPrefs.cpp
#include "platform/prefs/PlayerPrefs.h"

#include <memory>

#include "platform/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

MemoryPreferenceStore& BuiltIn() {
    static MemoryPreferenceStore store;
    return store;
}

PreferenceStore*& Installed() {
    static PreferenceStore* store = nullptr;
    return store;
}

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
    return Installed() ? *Installed() : BuiltIn();
}
void PlayerPrefs::SetStore(PreferenceStore* store) {
    Installed() = store;
}
void PlayerPrefs::ResetMemoryStore() {
    BuiltIn().DeleteAll();
}

int PlayerPrefs::GetInt(std::string_view key, int d) {
    return Store().GetInt(key, d);
}
void PlayerPrefs::SetInt(std::string_view key, int v) {
    Store().SetInt(key, v);
}
float PlayerPrefs::GetFloat(std::string_view key, float d) {
    return Store().GetFloat(key, d);
}
void PlayerPrefs::SetFloat(std::string_view key, float v) {
    Store().SetFloat(key, v);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    return Store().GetString(key, d);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    Store().SetString(key, v);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}
bool PlayerPrefs::SaveDurably() {
    return Store().SaveDurably();
}

struct ScopedMemoryPrefs::Impl {
    MemoryPreferenceStore store;
    PreferenceStore* previous = nullptr;
};

ScopedMemoryPrefs::ScopedMemoryPrefs() : impl_(std::make_unique<Impl>()) {
    impl_->previous = Installed();
    Installed() = &impl_->store;
}

ScopedMemoryPrefs::~ScopedMemoryPrefs() {
    Installed() = impl_->previous;
}

PreferenceStore& ScopedMemoryPrefs::store() {
    return impl_->store;
}

}  // namespace engine
