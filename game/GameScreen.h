// The game's screen: its three textures, and each frame's update and drawing
// of the course rows, the runner and the text lines.
#pragma once

// Loads the hole, floor and runner bitmaps into slots 1, 2 and 3; always 0.
int LoadGameTextures();

// One game frame inside the begun and cleared scene: UpdateGame, then
// DrawGame; always 0.
int GameFrame();

// Draws the current state; reads the course and the run state only.
void DrawGame();

// The game's end-of-run hook; this game has nothing to tear down.
int ExitGame();
