#pragma once
// Paths. The game writes its paths the Windows way ("Models\track1\config.ini",
// "lang\" + lang + "\hud.txt") and names some folders in two spellings
// ("Models\" and "models\", "AI\" and "ai/"). Every file access of the game goes
// through GamePath, which turns backslashes into slashes and, when the exact
// name does not exist, finds the entry whose name matches case-insensitively,
// component by component (results are cached).
#include <string>

namespace os {

// The game's runtime folder, with a trailing "/": the executable's folder,
// or for an installed game (no data beside the executable) the data folder
// under the install prefix's share folder.
const std::string& ProgramDir();
// For tests and tools: use another folder as ProgramDir.
void SetProgramDir(const std::string& dir);
// Whether ProgramDir is an installed data folder; the game then writes
// nothing there, whatever its permissions.
bool RunningInstalled();

// Backslashes to slashes, then case-insensitive resolution of each component
// that does not exist as written (ASCII letters only). Where two entries
// differ only in case ("Models" and "models" side by side) both are searched,
// and when both hold the file the one that sorts first wins. A path that cannot be resolved
// comes back with the components that could be matched and the rest as given,
// so the caller's open fails normally and a new file goes into the existing
// folder. Relative paths are taken from the current folder.
std::string GamePath(const std::string& path);
// Forgets cached resolutions (after files were created or removed).
void ClearPathCache();

// The folder that stands for the "appdata" of the game's paths: $APPDATA if
// set, else $XDG_DATA_HOME, else ~/.local/share. No trailing separator.
std::string AppDataDir();

// Where write-outs beside the executable go: ProgramDir when it is writable
// and not installed,
// else $XDG_STATE_HOME/Halvexmontera (default ~/.local/state/Halvexmontera),
// created on first use. With a trailing "/".
const std::string& WriteDir();

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and every missing parent; throws GameError on failure.
void CreateDirectories(const std::string& path);

}  // namespace os
