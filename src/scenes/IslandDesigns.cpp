/// @file IslandDesigns.cpp
#include "scenes/IslandDesigns.h"

namespace scenes {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
namespace build = engine::meshbuild;

// One palette for the parts of all buildings; changing a colour changes each building that uses
// it.
constexpr Color kWood{0.62f, 0.42f, 0.25f, 1};
constexpr Color kDarkWood{0.45f, 0.30f, 0.18f, 1};
constexpr Color kThatch{0.90f, 0.76f, 0.42f, 1};
constexpr Color kLeaf{0.25f, 0.70f, 0.35f, 1};
constexpr Color kDarkLeaf{0.16f, 0.50f, 0.30f, 1};
constexpr Color kWhite{0.96f, 0.96f, 0.94f, 1};
constexpr Color kRed{0.85f, 0.25f, 0.22f, 1};
constexpr Color kStone{0.70f, 0.68f, 0.64f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.25f, 1};
constexpr Color kSnow{0.93f, 0.96f, 1.0f, 1};
constexpr Color kIce{0.70f, 0.88f, 0.98f, 1};
constexpr Color kLava{1.0f, 0.42f, 0.12f, 1};
constexpr Color kBasalt{0.30f, 0.27f, 0.28f, 1};

// A leaning six-sided trunk with five fronds at height `h`. The fronds are turned in steps of 72°,
// which fills the circle (5 × 72 = 360), and tilted by 18°.
void Palm(MeshBuilder& b, float x, float z, float h) {
    b.Add(build::Prism(6, 0.09f, 0.06f, h), kWood, {x, 0, z}, {0, 0, 8});
    for (int k = 0; k < 5; ++k)
        b.Add(build::Box({0.9f, 0.05f, 0.22f}), kLeaf, {x + 0.1f, h, z}, {0, 72.f * k, -18});
}

// Three cones, each 0.4h high, start at 0.25h, 0.47h and 0.69h, so each overlaps the one below and
// hides its tip. The radii shrink from 0.45 to 0.35 to 0.25 whatever `h` is. The tree ends at
// 1.09h, a little above `h`.
void Pine(MeshBuilder& b, float x, float z, float h, Color leaf) {
    b.Add(build::Cylinder(0.08f, h * 0.3f, 6), kDarkWood, {x, 0, z});
    for (int k = 0; k < 3; ++k)
        b.Add(build::Cone(0.45f - 0.1f * k, h * 0.4f, 7), leaf, {x, h * (0.25f + 0.22f * k), z});
}

// --- Palm Cove --------------------------------------------------------------------
engine::Mesh BeachHut() {
    // Parts stand on their own base, so heights simply add up, here and in the other buildings:
    // posts up to 0.3, walls from 0.3 to 1.0, roof from 1.0.
    MeshBuilder b;
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.35f, 0.35f}) b.Add(build::Box({0.08f, 0.3f, 0.08f}), kWood, {x, 0, z});
    b.Add(build::Box({1.1f, 0.7f, 0.9f}), kWood, {0, 0.3f, 0});
    // The front of the hut faces -z. The wall ends at z = -0.45, and the door, 0.02 thick and
    // centred at -0.46, lies just outside it; at the wall's own depth the two faces would flicker.
    b.Add(build::Box({0.3f, 0.45f, 0.02f}), kDarkWood, {0, 0.3f, -0.46f});
    // A four-sided prism turned by 45° has its sides parallel to the walls. The radius of 0.95
    // then gives a half-width of about 0.67 at the eaves, which overhangs the walls' 0.55 and
    // 0.45.
    b.Add(build::Prism(4, 0.95f, 0.05f, 0.7f), kThatch, {0, 1.0f, 0}, {0, 45, 0});
    return b.Build();
}
engine::Mesh PalmGrove() {
    MeshBuilder b;
    Palm(b, 0, 0, 1.6f);
    Palm(b, 0.7f, 0.3f, 1.2f);
    Palm(b, -0.6f, 0.4f, 1.0f);
    return b.Build();
}
engine::Mesh WoodenPier() {
    MeshBuilder b;
    // Four pairs of piles at z = -0.5, -0.1, 0.3 and 0.7. They reach 0.45, inside the deck that
    // spans 0.4 to 0.48, so no gap shows and no pile pokes through.
    for (int k = 0; k < 4; ++k)
        for (float x : {-0.3f, 0.3f})
            b.Add(build::Cylinder(0.06f, 0.45f, 6), kDarkWood, {x, 0, -0.5f + 0.4f * k});
    b.Add(build::Box({0.8f, 0.08f, 1.7f}), kWood, {0, 0.4f, 0.1f});
    b.Add(build::Box({0.06f, 0.3f, 0.06f}), kDarkWood, {0.35f, 0.48f, 0.9f});
    return b.Build();
}
engine::Mesh FishingBoat() {
    MeshBuilder b;
    // The hull's side view, wide at the top and narrow at the keel. Its lowest points are at
    // -0.15, so raising it by 0.15 sets the keel on the ground and the rim at 0.35, where the deck
    // and the mast start.
    const Vector2 hull[] = {{-0.8f, 0.2f}, {0.8f, 0.2f}, {0.55f, -0.15f}, {-0.55f, -0.15f}};
    b.Add(build::Extrude(hull, 0.55f), kRed, {0, 0.15f, 0});
    b.Add(build::Box({1.3f, 0.05f, 0.5f}), kWood, {0, 0.35f, 0});
    b.Add(build::Cylinder(0.04f, 1.2f, 6), kDarkWood, {0, 0.35f, 0});
    const Vector2 sail[] = {{0, 0}, {0.6f, 0}, {0, 1.0f}};
    b.Add(build::Extrude(sail, 0.03f), kWhite, {0.04f, 0.5f, 0});
    return b.Build();
}
engine::Mesh Lighthouse() {
    MeshBuilder b;
    b.Add(build::Prism(8, 0.55f, 0.5f, 0.3f), kStone);
    // Each ring's lower radius equals the upper radius of the ring below (0.42 - 0.04 = 0.38), so
    // the tower tapers without steps. The rings alternate from red, and end at 0.3 + 4 × 0.55 =
    // 2.5, where the lantern starts.
    for (int k = 0; k < 4; ++k)
        b.Add(build::Prism(8, 0.42f - 0.04f * k, 0.38f - 0.04f * k, 0.55f), k % 2 ? kWhite : kRed,
              {0, 0.3f + 0.55f * k, 0});
    b.Add(build::Prism(8, 0.3f, 0.3f, 0.3f), kGold, {0, 2.5f, 0});
    b.Add(build::Cone(0.36f, 0.35f, 8), kRed, {0, 2.8f, 0});
    return b.Build();
}

// --- Maple Hollow -------------------------------------------------------------------
engine::Mesh LogCabin() {
    MeshBuilder b;
    // Five layers of 0.16 in alternating shades read as logs and end at 0.8, the height at which
    // the roof is set.
    for (int k = 0; k < 5; ++k)
        b.Add(build::Box({1.3f, 0.16f, 1.0f}), k % 2 ? kWood : kDarkWood, {0, 0.16f * k, 0});
    const Vector2 gable[] = {{-0.75f, 0}, {0.75f, 0}, {0, 0.7f}};
    b.Add(build::Extrude(gable, 1.1f), kRed, {0, 0.8f, 0});
    // The chimney starts at 1.0, below the roof surface (about 1.13 at x = 0.4), so no gap shows
    // under it on the slope.
    b.Add(build::Box({0.16f, 0.5f, 0.16f}), kStone, {0.4f, 1.0f, 0.2f});
    return b.Build();
}
engine::Mesh Windmill() {
    MeshBuilder b;
    b.Add(build::Prism(8, 0.55f, 0.35f, 1.8f), kWhite);
    b.Add(build::Cone(0.45f, 0.5f, 8), kRed, {0, 1.8f, 0});
    // Each blade turns about its base and not its middle, so four of them at 45°, 135°, 225° and
    // 315° radiate from one hub. At z = -0.45 they clear the tower, whose radius there is about
    // 0.37.
    for (int k = 0; k < 4; ++k)
        b.Add(build::Box({0.16f, 1.1f, 0.03f}), kWood, {0, 1.6f, -0.45f}, {0, 0, 45 + 90.f * k});
    return b.Build();
}
engine::Mesh Orchard() {
    MeshBuilder b;
    const Vector2 spots[] = {{-0.5f, -0.3f}, {0.4f, -0.4f}, {0, 0.4f}, {0.7f, 0.4f}};
    // The second coordinate of a spot is used as z. The crown starts at 0.45, just below the top
    // of the 0.5 trunk, and the fruit sits about 0.27 from the axis, near the crown's surface, so
    // part of it shows.
    for (Vector2 p : spots) {
        b.Add(build::Cylinder(0.07f, 0.5f, 6), kDarkWood, {p.x, 0, p.y});
        b.Add(build::Prism(6, 0.32f, 0.1f, 0.55f), kLeaf, {p.x, 0.45f, p.y});
        b.Add(build::Box({0.1f, 0.1f, 0.1f}), kRed, {p.x + 0.15f, 0.6f, p.y - 0.22f});
    }
    return b.Build();
}
engine::Mesh StoneBridge() {
    MeshBuilder b;
    // One outline makes both piers and the opening: between x = -0.6 and 0.6 the lower edge rises
    // to 0.42 and comes down again, while the top stays flat at 0.6 to carry the deck.
    const Vector2 arch[] = {{-1.0f, 0}, {-0.6f, 0}, {-0.45f, 0.3f}, {0, 0.42f},   {0.45f, 0.3f},
                            {0.6f, 0},  {1.0f, 0},  {1.0f, 0.6f},   {-1.0f, 0.6f}};
    b.Add(build::Extrude(arch, 0.6f), kStone);
    b.Add(build::Box({2.1f, 0.08f, 0.7f}), kWood, {0, 0.6f, 0});
    return b.Build();
}
engine::Mesh WaterTower() {
    MeshBuilder b;
    for (float x : {-0.35f, 0.35f})
        for (float z : {-0.35f, 0.35f})
            b.Add(build::Box({0.08f, 1.2f, 0.08f}), kDarkWood, {x, 0, z});
    // The tank rests on the legs at 1.2, and its radius of 0.55 covers them, as their centres lie
    // about 0.49 from the axis. It ends at 2.0, where the roof begins.
    b.Add(build::Cylinder(0.55f, 0.8f, 10), kWood, {0, 1.2f, 0});
    b.Add(build::Cone(0.6f, 0.4f, 10), kRed, {0, 2.0f, 0});
    return b.Build();
}

// --- Frost Peak ------------------------------------------------------------------------
engine::Mesh Igloo() {
    MeshBuilder b;
    // Pairs of radius and height from the rim upwards. The last radius is 0, which closes the dome
    // at the top. The entrance block reaches from z = -0.95 to -0.45, so its rear end is buried in
    // the dome.
    const Vector2 dome[] = {{0.7f, 0}, {0.65f, 0.3f}, {0.5f, 0.55f}, {0.25f, 0.7f}, {0, 0.74f}};
    b.Add(build::Lathe(dome, 10), kSnow);
    b.Add(build::Box({0.4f, 0.4f, 0.5f}), kIce, {0, 0, -0.7f});
    return b.Build();
}
engine::Mesh PineForest() {
    MeshBuilder b;
    Pine(b, 0, 0, 1.8f, kDarkLeaf);
    Pine(b, 0.7f, 0.3f, 1.3f, kDarkLeaf);
    Pine(b, -0.6f, 0.35f, 1.5f, kDarkLeaf);
    // Snow only on the tallest tree, the one at the origin. Its top cone runs from about 1.24 to
    // 1.96, so the cap from 1.65 to 1.85 lets the tip stand out; changing that tree's height means
    // moving the cap.
    b.Add(build::Cone(0.35f, 0.2f, 7), kSnow, {0, 1.65f, 0});
    return b.Build();
}
engine::Mesh SkiLodge() {
    MeshBuilder b;
    b.Add(build::Box({1.5f, 0.8f, 1.0f}), kWood);
    const Vector2 gable[] = {{-0.9f, 0}, {0.9f, 0}, {0, 0.9f}};
    b.Add(build::Extrude(gable, 1.2f), kSnow, {0, 0.8f, 0});
    // The windows lie just outside the front wall at z = -0.5, as the door of the beach hut does.
    for (float x : {-0.4f, 0.4f}) b.Add(build::Box({0.3f, 0.3f, 0.02f}), kGold, {x, 0.35f, -0.51f});
    return b.Build();
}
engine::Mesh CableCar() {
    MeshBuilder b;
    b.Add(build::Box({0.2f, 2.0f, 0.2f}), kStone, {-0.8f, 0, 0});
    b.Add(build::Box({2.0f, 0.04f, 0.04f}), kDarkWood, {0.2f, 1.95f, 0}, {0, 0, -12});
    b.Add(build::Box({0.5f, 0.45f, 0.4f}), kRed, {0.3f, 1.3f, 0});
    // The hanger starts on the cabin's roof (1.3 + 0.45 = 1.75) and reaches 2.1, past the sloping
    // cable, so the two always meet.
    b.Add(build::Box({0.04f, 0.35f, 0.04f}), kDarkWood, {0.3f, 1.75f, 0});
    return b.Build();
}
engine::Mesh Observatory() {
    MeshBuilder b;
    b.Add(build::Cylinder(0.6f, 0.9f, 10), kWhite);
    const Vector2 dome[] = {{0.62f, 0}, {0.55f, 0.3f}, {0.35f, 0.52f}, {0, 0.6f}};
    b.Add(build::Lathe(dome, 10), kIce, {0, 0.9f, 0});
    // The telescope starts inside the dome and leans 50° towards the front, so only its outer end
    // comes through the shell.
    b.Add(build::Cylinder(0.1f, 0.7f, 6), kStone, {0, 1.2f, -0.2f}, {-50, 0, 0});
    return b.Build();
}

// --- Ember Atoll --------------------------------------------------------------------------
engine::Mesh TikiHall() {
    MeshBuilder b;
    b.Add(build::Box({1.4f, 0.6f, 1.0f}), kDarkWood);
    b.Add(build::Prism(4, 1.05f, 0.1f, 0.9f), kThatch, {0, 0.6f, 0}, {0, 45, 0});
    for (float x : {-0.5f, 0.5f}) b.Add(build::Box({0.18f, 0.9f, 0.18f}), kRed, {x, 0, -0.6f});
    return b.Build();
}
engine::Mesh BambooTower() {
    MeshBuilder b;
    // As in the lighthouse, each section's top radius is the next one's bottom radius. Four
    // sections of 0.5 end at 2.0, where the roof is set.
    for (int k = 0; k < 4; ++k)
        b.Add(build::Prism(6, 0.45f - 0.05f * k, 0.4f - 0.05f * k, 0.5f), k % 2 ? kThatch : kLeaf,
              {0, 0.5f * k, 0});
    b.Add(build::Cone(0.45f, 0.6f, 6), kDarkWood, {0, 2.0f, 0});
    return b.Build();
}
engine::Mesh HotSprings() {
    MeshBuilder b;
    b.Add(build::Prism(9, 0.8f, 0.75f, 0.2f), kBasalt);
    // The water is narrower than the top of the basalt (0.6 against 0.75), which leaves a rim of
    // stone around it. The steam cones start on its surface at 0.25.
    b.Add(build::Prism(9, 0.6f, 0.6f, 0.05f), kIce, {0, 0.2f, 0});
    for (float x : {-0.2f, 0.25f}) b.Add(build::Cone(0.12f, 0.5f, 6), kWhite, {x, 0.25f, 0.1f});
    return b.Build();
}
engine::Mesh RopeBridge() {
    MeshBuilder b;
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.3f, 0.3f}) b.Add(build::Box({0.1f, 0.9f, 0.1f}), kDarkWood, {x, 0, z});
    // Nine planks from x = -0.8 to 0.8, each 0.16 wide at a spacing of 0.2, which leaves gaps of
    // 0.04. The ropes are 1.9 long and so end flush with the outer faces of the posts.
    for (int k = 0; k < 9; ++k)
        b.Add(build::Box({0.16f, 0.05f, 0.6f}), kWood, {-0.8f + 0.2f * k, 0.45f, 0});
    for (float z : {-0.3f, 0.3f}) b.Add(build::Box({1.9f, 0.03f, 0.03f}), kThatch, {0, 0.8f, z});
    return b.Build();
}
engine::Mesh VolcanoTemple() {
    MeshBuilder b;
    // Three steps 1.4, 1.05 and 0.7 wide, each 0.35 high, so the shrine stands at 1.05 and the
    // flame on top of it at 1.55.
    for (int k = 0; k < 3; ++k)
        b.Add(build::Box({1.4f - 0.35f * k, 0.35f, 1.4f - 0.35f * k}), kBasalt, {0, 0.35f * k, 0});
    b.Add(build::Box({0.4f, 0.5f, 0.4f}), kGold, {0, 1.05f, 0});
    b.Add(build::Cone(0.22f, 0.5f, 6), kLava, {0, 1.55f, 0});
    return b.Build();
}

}  // namespace

// Built once on the first call, so the reference stays valid for the rest of the program. Each
// building stores its function and not a mesh, so making the list models nothing. Values are
// matched to fields by position: the four colours of an island share one type, and swapping two of
// them compiles without a warning.
const std::vector<IslandDesign>& IslandDesigns() {
    static const std::vector<IslandDesign> designs = {
        {"Palm Cove",
         {0.45f, 0.78f, 0.98f, 1},
         {0.70f, 0.90f, 0.98f, 1},
         {0.98f, 0.90f, 0.70f, 1},
         {0.45f, 0.80f, 0.35f, 1},
         {{"Beach Hut", 400, {-1.4f, -0.9f}, 20, BeachHut},
          {"Palm Grove", 500, {1.4f, -0.9f}, 0, PalmGrove},
          {"Wooden Pier", 600, {2.2f, 0.9f}, -30, WoodenPier},
          {"Fishing Boat", 700, {-2.0f, 1.0f}, 30, FishingBoat},
          {"Lighthouse", 800, {0, 1.6f}, 0, Lighthouse}}},
        {"Maple Hollow",
         {0.98f, 0.70f, 0.45f, 1},
         {0.99f, 0.85f, 0.65f, 1},
         {0.85f, 0.95f, 0.75f, 1},
         {0.55f, 0.75f, 0.30f, 1},
         {{"Log Cabin", 900, {-1.4f, -0.9f}, 15, LogCabin},
          {"Windmill", 1100, {1.5f, -0.7f}, -15, Windmill},
          {"Orchard", 1200, {-1.8f, 1.0f}, 0, Orchard},
          {"Stone Bridge", 1300, {1.6f, 1.2f}, -35, StoneBridge},
          {"Water Tower", 1500, {0, 1.7f}, 0, WaterTower}}},
        {"Frost Peak",
         {0.35f, 0.45f, 0.80f, 1},
         {0.65f, 0.75f, 0.95f, 1},
         {0.90f, 0.95f, 1.0f, 1},
         {0.88f, 0.93f, 0.98f, 1},
         {{"Igloo", 1400, {-1.4f, -0.9f}, 20, Igloo},
          {"Pine Forest", 1600, {1.5f, -0.8f}, 0, PineForest},
          {"Ski Lodge", 1800, {-1.7f, 1.1f}, 10, SkiLodge},
          {"Cable Car", 2000, {1.6f, 1.1f}, -20, CableCar},
          {"Observatory", 2200, {0, 1.7f}, 0, Observatory}}},
        {"Ember Atoll",
         {0.35f, 0.15f, 0.30f, 1},
         {0.85f, 0.40f, 0.30f, 1},
         {1.0f, 0.80f, 0.50f, 1},
         {0.40f, 0.55f, 0.30f, 1},
         {{"Tiki Hall", 1800, {-1.4f, -0.9f}, 15, TikiHall},
          {"Bamboo Tower", 2000, {1.5f, -0.8f}, 0, BambooTower},
          {"Hot Springs", 2300, {-1.8f, 1.0f}, 0, HotSprings},
          {"Rope Bridge", 2500, {1.6f, 1.2f}, -30, RopeBridge},
          {"Volcano Temple", 2900, {0, 1.7f}, 0, VolcanoTemple}}},
    };
    return designs;
}

}  // namespace scenes
