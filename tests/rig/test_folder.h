#pragma once
// Throw-away folders for tests that write the data they are about: one per
// test, named after it, so tests never read each other's files.
#include <filesystem>
#include <string>

namespace rig {

// temp/<prefix><suite>_<test> of the running test, created empty.
std::filesystem::path FreshTestFolder(const std::string& prefix);
// Writes `text` to folder/relative (path with "/"), making the folders on
// the way, and forgets the game's cached path resolutions.
void WriteTestFile(const std::filesystem::path& folder, const std::string& relative, const std::string& text);

}  // namespace rig
