#pragma once
// Reading a location's text files into the track record, without the
// engine. Only the track's own files use this.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/parsers.h"

class TTrackUnit;

namespace track_detail {

// ProgramDir + "Models\<name>\<file>", for opening.
std::string LocationPath(const std::string& name, const std::string& file);
// The same as messages show it: "Models/<name>/<file>".
std::string ShownPath(const std::string& name, const std::string& file);

// config.ini: every value with its default when the file or key is missing.
void ReadConfig(TTrackUnit& track);
// track.ini: TrackPos and the slots; beforeSlot runs before each of the 14.
void ReadTrackIni(TTrackUnit& track, const std::function<void()>& beforeSlot);
// obj.ini: the objects whose sections exist.
void ReadObjects(TTrackUnit& track);
// start.ini: [bounds] and the route's section when it exists.
void ReadStart(TTrackUnit& track, int route);
// check.ini: Checkpoints and LastCheckpoint (a missing file keeps one
// checkpoint at the origin).
void ReadCheckpoints(TTrackUnit& track);
// flare.ini, one entry per line (none for a comment or an empty line).
// Throws when the file is missing.
std::vector<std::optional<Vector3>> ReadFlareLines(const std::string& name);
// Sections "0" .. "20" that exist in the start.ini at `path`.
int CountRoutesIn(const std::string& path);

}  // namespace track_detail
