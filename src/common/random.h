#pragma once
// The game's own random generator: a 32-bit linear congruential generator, so
// that a seed repeats a whole sequence (tests, replays of a quick race) on
// every machine. Process-wide, one state.
#include <cstdint>

// state := seed; a seed of 0 takes the engine's tick count instead (start-up
// and the dealer reseed this way).
void SeedRandom(std::uint32_t seed);
std::uint32_t RandomState();

// low..high, both included. An empty range (high < low) gives low; the state
// still advances, so the sequence after it does not depend on the bounds.
int RandomInt(int low, int high);
// A real between a and b (both reachable), from the top 16 bits of the state.
double RandomReal(double a, double b);
