#include "contest_cues.h"

#include "common/random.h"

TSoundCue RandomApplause() { return {"aplaus" + std::to_string(RandomInt(2, 5)) + ".ogg", true}; }
