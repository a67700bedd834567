/// @file StackRules.h
/// The rules of stacks on plain lists of tiles, bottom first: the top colour,
/// one colour or two, who gives in the check around a dropped stack, what a
/// throw hands over, what a clearing takes, and the order a full pass visits
/// stacks in. The stack components and the bot's picture of the board both
/// play by these, so the bot can never plan by rules the game does not have.
///
/// A tile is anything `colourOf` turns into a colour id; a tile that is gone
/// reads as kNoColour, which never matches. The bot's lists are colour ids
/// themselves (the default `colourOf`).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace stackrules {

inline constexpr int kNoColour = -1;
/// A stack clears once this many of its tiles share its top colour.
inline constexpr int kClearLimit = 10;

/// Reads a colour id list as it is.
struct ColourId {
    int operator()(int colour) const { return colour; }
};

/// Colour of the last (top) tile; kNoColour for an empty stack.
template <class Tiles, class ColourOf = ColourId>
int TopColour(const Tiles& tiles, ColourOf colourOf = {}) {
    return tiles.empty() ? kNoColour : colourOf(tiles.back());
}

/// Top and bottom tile share their colour (a stack only ever holds one or
/// two runs, so this means: one run).
template <class Tiles, class ColourOf = ColourId>
bool SingleColoured(const Tiles& tiles, ColourOf colourOf = {}) {
    if (tiles.empty()) return false;
    const int bottom = colourOf(tiles.front());
    return bottom != kNoColour && TopColour(tiles, colourOf) == bottom;
}

/// Both stacks hold tiles and show the same top colour: one can give to the other.
template <class Tiles, class ColourOf = ColourId>
bool TopsMatch(const Tiles& a, const Tiles& b, ColourOf colourOf = {}) {
    return !a.empty() && !b.empty() && TopColour(a, colourOf) == TopColour(b, colourOf);
}

/// Who gives when a dropped stack meets its first matching neighbour.
enum class Giver { Neighbour, Dropped };

/// A one-colour dropped stack gathers the neighbour's run; a two-colour one
/// gives its top run to a one-colour neighbour; two two-colour stacks: the
/// dropped one receives.
inline Giver SingleCheckGiver(bool droppedSingleColoured, bool neighbourSingleColoured) {
    if (droppedSingleColoured) return Giver::Neighbour;
    return neighbourSingleColoured ? Giver::Dropped : Giver::Neighbour;
}

/// A throw: the giver hands the receiver every tile of the receiver's top
/// colour, walking from its top down to its bottom without stopping at a
/// tile of another colour. `onGiven(tile)` hears each tile in the order it
/// went over (the giver's top tile first).
template <class Tile, class ColourOf, class OnGiven>
void Give(std::vector<Tile>& giver, std::vector<Tile>& receiver, ColourOf colourOf,
          OnGiven onGiven) {
    const int colour = TopColour(receiver, colourOf);
    if (colour == kNoColour) return;
    for (size_t k = giver.size(); k-- > 0;) {
        if (colourOf(giver[k]) != colour) continue;
        Tile tile = giver[k];
        receiver.push_back(tile);
        giver.erase(giver.begin() + static_cast<std::ptrdiff_t>(k));
        onGiven(tile);
    }
}

/// What the clearing test finds on a stack.
struct Clearing {
    /// Tiles of the top colour anywhere in the stack.
    int count = 0;
    /// Every tile has the top colour: the whole stack goes.
    bool wholeStack = false;
    bool clears() const { return count >= kClearLimit; }
};

/// The clearing test: only a stack of at least kClearLimit tiles is looked
/// at; there is no upper bound on what it clears.
template <class Tiles, class ColourOf = ColourId>
Clearing ClearableCount(const Tiles& tiles, ColourOf colourOf = {}) {
    Clearing clearing;
    if (tiles.size() < static_cast<size_t>(kClearLimit)) return clearing;
    const int top = TopColour(tiles, colourOf);
    if (top == kNoColour) return clearing;
    for (const auto& tile : tiles)
        if (colourOf(tile) == top) ++clearing.count;
    clearing.wholeStack = clearing.count == static_cast<int>(tiles.size());
    return clearing;
}

/// A full pass visits the stack with fewer tiles first.
inline bool VisitedBefore(size_t tilesA, size_t tilesB) {
    return tilesA < tilesB;
}

/// Puts stacks in pass order; stacks of equal size keep the order they are
/// given in (creation order), which a seed's replay relies on.
template <class Stacks, class Less>
void PassOrder(Stacks& stacks, Less visitedBefore) {
    std::stable_sort(stacks.begin(), stacks.end(), visitedBefore);
}

}  // namespace stackrules
