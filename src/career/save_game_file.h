#pragma once
// Writing and reading save.dat. A save replaces the file so that a crash, a
// full disk or a pulled plug at any moment leaves either the old career or the
// new one on disk, never a mix: the record goes to a temporary file in the
// same folder, is flushed to disk, renamed over save.dat, and the folder entry
// is flushed too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The steps of a save, in order. Write runs once per chunk of the record.
enum class SaveStep { CreateTemp, Write, SyncFile, CloseFile, Rename, SyncFolder };

// Test seam: called before each step with the bytes written so far; returning
// false makes that step fail as a full or failing disk would. Pass an empty
// function to remove it.
using SaveFaultHook = std::function<bool(SaveStep step, std::size_t bytesWritten)>;
void SetSaveFaultHook(SaveFaultHook hook);

// Bytes handed to the system per write call.
inline constexpr std::size_t kSaveWriteChunk = 64 * 1024;

// Replaces path with data (the folder must exist). On failure throws GameError
// with what went wrong, after removing the temporary file; the old file is
// then untouched. A failure to flush the folder after the rename is only
// logged: the new file is complete and in place by then.
void WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& data);

// The name prefix of the temporary files beside save.dat, so a folder left
// behind by a crash can be recognised and tidied.
std::string SaveTempPrefix(const std::string& fileName);

// Removes the temporary files of fileName that interrupted saves left in
// folder (only one copy of the game runs, so none of them is being written).
void RemoveStaleSaveTemps(const std::string& folder, const std::string& fileName);
