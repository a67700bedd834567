/// @file TileSymbolsTest.cpp
/// The colour-blind symbols as the renderer prints them on tile tops: seen
/// through a simulation of deuteranopia, every colour's symbol still reads
/// apart from every other by its pixels, and the tile colours themselves
/// stand apart by lightness.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/desktop/OffscreenSurface.h"
#include "platform/desktop/TileSymbols.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "scenes/GameMaterials.h"
#include "support/ColourVision.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using testsupport::DeuteranopeLightness;

class TileSymbolsTest : public OffscreenSurface {
protected:
    static constexpr int kTiles = scenes::kTileColorCount;
    static constexpr float kSpacing = 0.62f;

    void Board() {
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag(engine::kMainCameraTag);
        cam->AddComponent<engine::Camera>()->fieldOfView = 40;
        cam->transform().SetPosition({0, 6, -6});
        cam->transform().SetRotation(engine::Quaternion::Euler(55, 0, 0));
        for (int k = 0; k < kTiles; ++k) {
            const std::string name = "Colour" + std::to_string(k);
            engine::MaterialLibrary::Register({name, scenes::kTileColors[static_cast<size_t>(k)]});
            GameObject* tile = GameObject::Create(name);
            tile->transform().SetPosition({Left(k), 0, 0});
            tile->transform().SetLocalScale({0.56f, 0.2f, 0.56f});
            tiles_[static_cast<size_t>(k)] = tile->AddComponent<engine::MeshRenderer>();
            tiles_[static_cast<size_t>(k)]->material = name;
        }
    }
    static float Left(int k) { return (static_cast<float>(k) - 2.5f) * kSpacing; }

    /// The surface's pixels after one frame, with symbols on or off.
    std::vector<SDL_Color> Draw(bool symbols) {
        for (int k = 0; k < kTiles; ++k)
            tiles_[static_cast<size_t>(k)]->topSymbol = symbols ? k : -1;
        engine_.StepFrames(1);
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto* p =
                    static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
                pixels.push_back({p[0], p[1], p[2], p[3]});
            }
        return pixels;
    }

    /// Where the centre of tile k's top face lands on the surface (pixels, y down).
    std::pair<int, int> TopCentre(int k) const {
        const Vector3 s = engine::Camera::main()->WorldToScreenPoint({Left(k), 0.2f, 0});
        return {static_cast<int>(std::lround(s.x)), kH - 1 - static_cast<int>(std::lround(s.y))};
    }

    std::array<engine::MeshRenderer*, kTiles> tiles_{};
};

TEST_F(TileSymbolsTest, EverySymbolReadsApartUnderDeuteranopiaAndColoursDifferInLightness) {
    Board();
    const std::vector<SDL_Color> off = Draw(false), on = Draw(true);
    constexpr int kReach = 26;  // pixels around a top's centre that hold its symbol
    // A symbol's pixels: where its ink changed what a deuteranope sees.
    std::array<std::set<std::pair<int, int>>, kTiles> marks;
    std::array<float, kTiles> tops{};
    for (int k = 0; k < kTiles; ++k) {
        const auto [cx, cy] = TopCentre(k);
        tops[static_cast<size_t>(k)] = DeuteranopeLightness(off[static_cast<size_t>(cy * kW + cx)]);
        float contrast = 0;
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dx = -kReach; dx <= kReach; ++dx) {
                const auto at = static_cast<size_t>((cy + dy) * kW + cx + dx);
                const float change =
                    std::fabs(DeuteranopeLightness(on[at]) - DeuteranopeLightness(off[at]));
                if (change < 20) continue;
                marks[static_cast<size_t>(k)].insert({dx, dy});
                contrast += change;
            }
        const auto& mark = marks[static_cast<size_t>(k)];
        ASSERT_GT(mark.size(), 150u) << "symbol " << k << " is too small to read";
        // The ink stands out from its top by a wide step of lightness.
        EXPECT_GT(contrast / static_cast<float>(mark.size()), 35.f) << "symbol " << k;
    }
    for (int a = 0; a < kTiles; ++a)
        for (int b = a + 1; b < kTiles; ++b) {
            const auto& ma = marks[static_cast<size_t>(a)];
            const auto& mb = marks[static_cast<size_t>(b)];
            size_t both = 0;
            for (const auto& p : ma) both += mb.count(p);
            const double overlap =
                static_cast<double>(both) / static_cast<double>(ma.size() + mb.size() - both);
            EXPECT_LT(overlap, 0.8) << "symbols " << a << " and " << b << " look alike";
            // Without symbols the tops still differ by a clear step of lightness.
            EXPECT_GT(std::fabs(tops[static_cast<size_t>(a)] - tops[static_cast<size_t>(b)]), 6.f)
                << "colours " << a << " and " << b;
        }
}

TEST(TileSymbols, SixSymbolsOfConvexPiecesWithinTheTop) {
    for (int symbol = -1; symbol <= 6; ++symbol) {
        const auto& pieces = desktop::TileSymbolPieces(symbol);
        EXPECT_EQ(pieces.empty(), symbol < 0 || symbol > 5) << symbol;
        for (const auto& piece : pieces) {
            ASSERT_GE(piece.size(), 3u);
            for (const auto& corner : piece) EXPECT_LT(corner.Length(), 0.4f) << symbol;
        }
    }
}

}  // namespace
