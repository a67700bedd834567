/// @file EffectTemplates.h
/// The game's particle effects as scene data: win confetti on the level
/// screen, star bursts for rewards, upgrade sparkles and confetti in the 3D
/// island and monument world. Each adds its systems under the given object;
/// they play whenever that object is shown.
#pragma once

#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/ParticleSystem.h"

namespace scenes {

/// Paper confetti over the whole canvas: a shower from the top edge and a
/// cannon from each bottom corner. `host` is a full-screen canvas object;
/// the emitters are its children ("ConfettiRain", "ConfettiLeft", "ConfettiRight").
std::vector<engine::ParticleSystem*> AddScreenConfetti(engine::GameObject& host);

/// Gold and white stars bursting out of the centre of a canvas object
/// (a reward, a filled bar), gone within a second.
engine::ParticleSystem* AddStarBurst(engine::GameObject& host);

/// Sparkles rising around a 3D object as it changes to its next look (a
/// monument upgrade), `radius` world units around its base.
engine::ParticleSystem* AddUpgradeParticles(engine::GameObject& host, float radius = 1.f);

/// A burst of paper confetti in the 3D world above `host` (a finished island).
engine::ParticleSystem* AddWorldConfetti(engine::GameObject& host, float spread = 2.f);

}  // namespace scenes
