/// @file TileController.h
/// The drag component of an offered stack. The offer adds it and the drop
/// removes it; a pre-placed stack never carries one. Dragging itself comes
/// with the stack offer.
#pragma once

#include "platform/engine/Component.h"

class TileController : public engine::Component {};
