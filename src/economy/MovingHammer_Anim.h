/// @file MovingHammer_Anim.h
/// A copy of the plain flight in the gameplay scene; only controls or
/// animations bound by scene data start it.
#pragma once

#include "economy/CashFlight.h"

class MovingHammer_Anim : public CashFlight {};
