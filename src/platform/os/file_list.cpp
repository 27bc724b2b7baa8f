/*
 * Turns a game path with a wildcard into a sorted list of names. ListFiles splits the path into
 * folder and mask, ListFolders passes no mask, and both hand over to ListEntries, which scans the
 * folder, filters through WildcardMatch and sorts. Nothing is kept between calls.
 */
#include "platform/os/file_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/os/ascii.h"
#include "platform/os/paths.h"

namespace os {
namespace {

// True for the second and later bytes of a UTF-8 character (0x80 to 0xBF), so the matcher can step
// over "é" (C3 A9) as one character.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Both kinds of entry, told apart by stat so that symlinks count as what they
// point to.
std::vector<std::string> ListEntries(const std::string& folder, const std::string& pattern, bool wantFolders) {
  std::vector<std::string> names;
  std::string dir = folder.empty() ? std::string(".") : folder;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* entry = ::readdir(d)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!pattern.empty() && !WildcardMatch(pattern, name)) continue;
    struct stat info {};
    // Skips an entry whose target cannot be reached, such as a dangling symlink or a file removed
    // since readdir.
    if (::stat((dir + "/" + name).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode) == wantFolders) names.push_back(name);
  }
  ::closedir(d);
  // The byte-order tie-break matters where "A.ini" and "a.ini" stand side by side; readdir
  // promises no order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string la = AsciiLower(a), lb = AsciiLower(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

}  // namespace

// Goes back only to the latest "*". For "*ab" against "aab", the star first takes nothing, "b"
// fails against the second "a", the star then takes one "a" and the rest matches.
bool WildcardMatch(const std::string& patternIn, const std::string& name) {
  const std::string pattern = patternIn == "*.*" ? std::string("*") : patternIn;
  size_t p = 0, n = 0;
  size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      // One character, not one byte, of a UTF-8 name.
      ++p;
      ++n;
      while (n < name.size() && Continuation(name[n])) ++n;
    } else if (p < pattern.size() && AsciiLower(pattern[p]) == AsciiLower(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      // Let the last "*" swallow one more character and try again.
      p = starP + 1;
      ++starN;
      while (starN < name.size() && Continuation(name[starN])) ++starN;
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& pattern) {
  std::string path = pattern;
  std::replace(path.begin(), path.end(), '\\', '/');
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
  // Must return here, because ListEntries takes an empty pattern as "no filter" and would list
  // every file.
  if (mask.empty()) return {};
  return ListEntries(folder.empty() ? std::string() : GamePath(folder), mask, false);
}

std::vector<std::string> ListFolders(const std::string& folder) {
  return ListEntries(GamePath(folder), std::string(), true);
}

}  // namespace os
