/// @file ProfileData.cpp
#include "economy/ProfileData.h"

#include <algorithm>
#include <memory>

#include "economy/Preferences.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Keeps the player's rank, name and avatar in the preference store and fills the opponent lists in
// code. Rank and name write a first value when their key is missing, so later reads find the same
// one. The random stream is made on first use and dropped by the ProcessState callback, after
// which the next Random call makes a new one from the derived seed.
std::unique_ptr<engine::RandomStream>& Stream() {
    static std::unique_ptr<engine::RandomStream> stream;
    // A static initialiser runs once, so the reset callback is registered a single time however
    // often the stream is asked for.
    static const bool registered =
        engine::ProcessState::Register("ProfileData", [] { stream.reset(); });
    (void)registered;
    return stream;
}

}  // namespace

ProfileDatabase ProfileDatabase::BuiltIn() {
    ProfileDatabase db;
    db.names = {"Mira",  "Tobin",  "Lena",  "Oskar",  "Priya", "Jonas", "Aiko",  "Mateo",
                "Sana",  "Elliot", "Noor",  "Felix",  "Ines",  "Ravi",  "Clara", "Hugo",
                "Yara",  "Leon",   "Amara", "Kasper", "Zoe",   "Arjun", "Maeve", "Idris",
                "Greta", "Omar",   "Lucia", "Theo",   "Nadia", "Soren", "Ayla",  "Bruno",
                "Keiko", "Dario",  "Freya", "Emil",   "Talia", "Wren",  "Malik", "Ada"};
    const engine::Color colors[] = {{0.95f, 0.55f, 0.35f, 1}, {0.35f, 0.65f, 0.95f, 1},
                                    {0.45f, 0.80f, 0.45f, 1}, {0.80f, 0.45f, 0.85f, 1},
                                    {0.95f, 0.80f, 0.30f, 1}, {0.40f, 0.80f, 0.80f, 1}};
    db.defaultAvatar = "";
    int id = 0;
    for (const engine::Color& color : colors) {
        db.avatarBgColors.push_back(color);
        const std::string sprite;  // drawn as a tinted tile
        db.avatars.push_back(sprite);
        db.opponentAvatars.push_back(sprite);
        // Ids run from 0 to 5 in step with the position in the list, which playerAvatar relies on
        // when it uses a stored id as an index. Ids 0 and 1 start unlocked; 2 to 5 are marked for
        // a rewarded video.
        db.Avatars.push_back({id, sprite, id < 2, id >= 2, color});
        ++id;
    }
    return db;
}

void ProfileData::Awake() {
    instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads);
}

void ProfileData::OnDestroy() {
    instance.Release(this);
}

engine::RandomStream& ProfileData::Random() {
    auto& stream = Stream();
    if (!stream)
        stream = std::make_unique<engine::RandomStream>(engine::Random::DerivedSeed(kRandomSalt));
    return *stream;
}

int ProfileData::PlayerRank() {
    const auto key = Preferences::kPlayerRank.name;
    if (!engine::PlayerPrefs::HasKey(key)) {
        // Range leaves out its upper bound, so the + 1 lets the highest first rank be drawn too.
        const int first =
            Random().Range(Preferences::kPlayerRankFirstMin, Preferences::kPlayerRankFirstMax + 1);
        Preferences::Set(Preferences::kPlayerRank, first);
        return first;
    }
    // A damaged or edited save never shows a rank below the top.
    return std::max(Preferences::Get(Preferences::kPlayerRank), kLowestRank);
}

void ProfileData::PlayerRank(int rank) {
    Preferences::Set(Preferences::kPlayerRank, std::max(rank, kLowestRank));
}

std::string ProfileData::PlayerName() {
    const auto key = Preferences::kPlayerName.name;
    if (!engine::PlayerPrefs::HasKey(key))
        Preferences::Set(Preferences::kPlayerName, Preferences::kPlayerName.defaultValue);
    return Preferences::Get(Preferences::kPlayerName);
}

std::string ProfileData::playerAvatar() const {
    const int id = Preferences::Get(Preferences::kPlayerAvatarId);
    // An id past the end, such as 6 with six avatars, falls back like a negative one instead of
    // reading outside the list.
    if (id < 0 || id >= static_cast<int>(profileDatabase.Avatars.size()))
        return profileDatabase.defaultAvatar;
    return profileDatabase.Avatars[static_cast<size_t>(id)].sprite;
}
