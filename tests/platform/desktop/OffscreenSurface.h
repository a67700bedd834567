/// @file OffscreenSurface.h
/// A renderer test fixture: the desktop renderer drawing into a black
/// 540 x 960 software surface, with a canvas and pixel reads in canvas units.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/desktop/DesktopRenderer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/ui/Canvas.h"

// Gives a test a renderer whose output can be read back from memory. SetUp builds the surface, the
// SDL renderer on it and the desktop renderer on that, hands the last to the engine and adds a
// canvas; a test then steps the engine and reads pixels with At. The smart pointers are declared
// in that same order, so they are destroyed in reverse and nothing outlives what it draws on.
class OffscreenSurface : public ::testing::Test {
protected:
    static constexpr int kW = 540, kH = 960;

    void SetUp() override {
        using engine::Color;
        // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which At relies
        // on.
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(surface_);
        sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        ASSERT_TRUE(sdl_);
        renderer_ = std::make_unique<desktop::DesktopRenderer>(sdl_.get());
        renderer_->backdrop = {Color::black(), Color::black(), Color::clear(), Color::black()};
        renderer_->SetViewport({0, 0, kW, kH}, {0, 0, kW, kH});
        engine::Screen::SetSize(kW, kH);
        engine_.SetRenderer(renderer_.get());
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        // The engine holds a plain pointer, so it must let go before the renderer is destroyed.
        engine_.SetRenderer(nullptr);
        renderer_.reset();
        // The screen size is static and would otherwise carry over into the next test.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    /// The pixel at canvas units (x, y), origin bottom-left.
    SDL_Color At(float x, float y) const {
        // Two canvas units make a pixel, and rows run downwards while y runs up: (540, 960) gives
        // px 270 and py 960 - 1 - 480 = 479. Nothing checks the range, so x must stay in 0..1080
        // and y in 0..1920, upper ends excluded.
        const int px = static_cast<int>(x * 0.5f), py = kH - 1 - static_cast<int>(y * 0.5f);
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    engine::Engine engine_;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl_{nullptr,
                                                                       &SDL_DestroyRenderer};
    std::unique_ptr<desktop::DesktopRenderer> renderer_;
    engine::GameObject* canvas_ = nullptr;
};
