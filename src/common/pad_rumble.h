#pragma once
// Shakes the game controllers for an impact of the given strength (0..1),
// unless the player turned it off (`rumble`). Cheap when no pad is there.
void RumblePads(double strength, int durationMs);
