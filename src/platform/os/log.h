#pragma once
// The engine log: one text file of lines, written synchronously so that the
// last line before a crash is on disk. Every layer may write to it; the sound
// layer writes its problems here instead of throwing.
#include <string>
#include <string_view>

namespace os {

// Opens (truncating) the log file; the path goes through GamePath. Until this
// is called, lines are dropped. Where the folder is not writable, the caller
// passes a path from WriteDir(); a log that cannot be opened is reported once
// on stderr and the game runs on without one (nothing is thrown).
void OpenLog(const std::string& path);
void CloseLog();
// Lines are written only while enabled (the `log` setting turns it on); off
// until switched on. A crash report goes to an open log even when off.
void SetLogEnabled(bool enabled);
bool LogEnabled();
// Appends one line and flushes it. Safe to call before OpenLog (dropped).
void LogLine(std::string_view line);
// The path of the open log file, or empty.
const std::string& LogPath();

}  // namespace os
