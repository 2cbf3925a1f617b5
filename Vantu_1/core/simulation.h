#pragma once

#include "game_platform.h"
#include "game_state.h"

namespace vantu {

// Resets the state for a new game; the starting objects are read from where the shapes stand.
void NewGame(Game& game, GamePlatform& platform);

// One 40 ms step: steering, motion, rules, drawing.
void GameTick(Game& game, GamePlatform& platform);

// Moves object k (0 the target, else a deadly object) to a random place away from the mobile.
void PlaceObject(Game& game, int k, GamePlatform& platform);

// The target was touched: it moves, the time left is paid into the score and refilled, and a
// deadly object joins while fewer than 50 are in play.
void CatchTarget(Game& game, GamePlatform& platform);

// Brings the scene in line with the state (the drawing phase of a step).
void DrawGame(Game& game);

}  // namespace vantu
