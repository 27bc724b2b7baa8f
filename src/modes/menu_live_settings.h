#pragma once
// The settings the options screen applies at once, without a restart:
// antialiasing, anisotropic filtering, the car and road reflection textures
// and the car shadow switch of the road shader.
class TTrackUnit;

// track: the location on screen, whose road reflection strength comes back
// when road reflections are turned on again; none leaves it as it is.
void ApplyLiveSettings(const TTrackUnit* track);
