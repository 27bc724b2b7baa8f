#pragma once
// What the race and the test drive show of themselves in the per-frame
// state dump (HALVEX_STATE_DUMP): the race flags, the start light, the
// player's car, the clock and splits in whole milliseconds, and the career
// figures. The fields live as long as the returned handles.
#include <array>
#include <vector>

#include "common/event_clock.h"
#include "common/state_dump.h"

class TCarUnit;

std::vector<StateDumpField> RaceDumpFields(const TCarUnit& player, const std::array<TEventClock, 8>* splits);
