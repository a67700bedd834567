/// @file MovingCashMainMenuController.h
/// The main menu's cash flight (shop and menu rewards; the menu also flies
/// power-up icons with it). It is the plain flight, with no multiplier bar.
#pragma once

#include "economy/CashFlight.h"

class MovingCashMainMenuController : public CashFlight {};
