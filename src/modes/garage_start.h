#pragma once
// The developer's "garage" start: the first garage of the run plays the
// profile "kivro" (a new career when it has no save yet). Later garages keep
// the profile the player chose.
void StartGarageWithBuiltInProfile();
