/*
 * Defines the shared globals, which start with their types' default values.
 */
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"

GameGlobals Globals;
SchedulerState Scheduler;
EngineObjects TV;
