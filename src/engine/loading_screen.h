#pragma once
// The loading screen: one whole frame with the spinner in the bottom-right
// corner, drawn between the steps of every long load. Each call turns the
// spinner by 20 degrees, so a load shows how far it has come.

// Clears, draws black over the screen and the texture "loading" (white,
// 0.05 x screen width square, centred at 0.97 x width, 0.95 x height) turned
// by the spinner angle, presents, and turns the spinner on.
void DrawLoadingScreen();

// DrawLoadingScreen once the engine and the spinner texture are there
// (start-up from the common textures on); nothing before that, so tools and
// tests that load cars without a screen skip it.
void RefreshLoadingScreen();

// Degrees, 0..360; +20 after each DrawLoadingScreen.
float LoadingSpinnerAngle();
void SetLoadingSpinnerAngle(float degrees);
