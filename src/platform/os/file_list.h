#pragma once
// Listing the files of a folder by a Windows wildcard, as the game looks for
// part files ("data\body\*.ini") and track folders.
#include <string>
#include <vector>

namespace os {

// Names (without folder) of the files matching pattern, a game path whose last
// component may hold "*" (any run of characters) and "?" (one character),
// matched ignoring ASCII case. "*.*" matches every name, with or without a
// dot, as on Windows. Hidden files count; folders, "." and ".." never do.
// Sorted ignoring case (then byte order) so every run sees the same order. A
// missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& pattern);

// Names of the sub-folders of folder (a game path), "." and ".." left out,
// sorted the same way. A missing folder gives an empty list.
std::vector<std::string> ListFolders(const std::string& folder);

// The wildcard match itself: whole name against pattern, ignoring ASCII case.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace os
