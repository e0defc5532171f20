#pragma once

// What kind of scene is up, decided by the game manager after every scene load.
enum class GameState : int {
  InMenu = 0,
  InHub = 1,
  InLevel = 2,
  InCinematic = 3,
};
