#include "platform/os/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/os/ascii.h"
#include "platform/os/game_error.h"

namespace os {
namespace {

// Every runtime folder has this file at its top.
constexpr const char* kDataMarker = "localconfig.ini";

// These are never destroyed: objects with static storage may resolve a path
// or ask for a folder from their destructors, after this unit's statics
// would otherwise be gone.
std::string& ProgramDirStorage() {
  static std::string* dir = new std::string;
  return *dir;
}

std::string& WriteDirStorage() {
  static std::string* dir = new std::string;
  return *dir;
}

// One mutex for the cache: the game has one thread, but the audio library's
// stream threads may open files too.
std::mutex& CacheMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::unordered_map<std::string, std::string>& Cache() {
  static auto* cache = new std::unordered_map<std::string, std::string>;
  return *cache;
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The entries of dir whose names equal name ignoring ASCII case, sorted so
// that the choice never depends on the order the file system lists them in.
std::vector<std::string> FindNoCase(const std::string& dir, const std::string& name) {
  std::vector<std::string> found;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return found;
  while (dirent* entry = ::readdir(d)) {
    if (EqualNoCase(entry->d_name, name)) found.emplace_back(entry->d_name);
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

std::string Join(const std::string& dir, const std::string& part) {
  if (dir.empty()) return part;
  return dir.back() == '/' ? dir + part : dir + "/" + part;
}

// Matches parts[index...] below dir (already resolved), keeping what exists as
// written and matching the rest case-insensitively. Where two spellings sit
// side by side ("Models" and "models") each is tried, so a file is found in
// whichever holds it. On failure out holds the best partial match (first
// spelling at each level) with the unmatched components as given.
bool ResolveFrom(const std::string& dir, const std::vector<std::string>& parts, size_t index, std::string& out) {
  if (index == parts.size()) {
    out = dir;
    return true;
  }
  const std::string& part = parts[index];
  std::string exact = Join(dir, part);
  std::vector<std::string> tries;
  if (part == "." || part == ".." || Exists(exact)) tries.push_back(part);
  for (std::string& candidate : FindNoCase(dir, part)) {
    if (candidate != part) tries.push_back(std::move(candidate));
  }
  std::string partial;
  for (const std::string& name : tries) {
    std::string attempt;
    if (ResolveFrom(Join(dir, name), parts, index + 1, attempt)) {
      out = attempt;
      return true;
    }
    if (partial.empty()) partial = attempt;
  }
  if (tries.empty()) {
    partial = exact;
    for (size_t i = index + 1; i < parts.size(); ++i) partial = Join(partial, parts[i]);
  }
  out = partial;
  return false;
}

bool Resolve(const std::string& path, std::string& out) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    if (end > pos) parts.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  bool matched = ResolveFrom(!path.empty() && path[0] == '/' ? "/" : "", parts, 0, out);
  if (path.size() > 1 && path.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return matched;
}

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  if (passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return "/tmp";
}

// An XDG variable counts only when it holds an absolute path, as the XDG base
// directory rules say; anything else falls back to the default.
std::string XdgDir(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return HomeDir() + "/" + fallbackUnderHome;
}

}  // namespace

// Whether the data was found in an installed tree rather than beside the
// executable; such a tree belongs to the system, not to the player.
bool& InstalledStorage() {
  static bool installed = false;
  return installed;
}

const std::string& ProgramDir() {
  std::string& dir = ProgramDirStorage();
  if (dir.empty()) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
      dir = "./";
    } else {
      std::filesystem::path folder = exe.parent_path();
      // A build tree or an unpacked copy keeps the data beside the game; an
      // installed game keeps it under the prefix's share folder.
      std::filesystem::path installed = folder / HALVEX_INSTALLED_DATA_DIR;
      if (!Exists((folder / kDataMarker).string()) && Exists((installed / kDataMarker).string())) {
        folder = installed.lexically_normal();
        InstalledStorage() = true;
      }
      dir = WithSlash(folder.string());
    }
  }
  return dir;
}

void SetProgramDir(const std::string& dir) {
  ProgramDirStorage() = WithSlash(GamePath(dir));
  WriteDirStorage().clear();
  InstalledStorage() = false;
}

bool RunningInstalled() {
  ProgramDir();
  return InstalledStorage();
}

std::string GamePath(const std::string& path) {
  std::string converted = path;
  std::replace(converted.begin(), converted.end(), '\\', '/');
  if (converted.empty() || Exists(converted)) return converted;

  {
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto hit = Cache().find(converted);
    if (hit != Cache().end()) {
      if (Exists(hit->second)) return hit->second;
      Cache().erase(hit);  // renamed or removed since; look again
    }
  }

  // What cannot be matched stays as given, after the part that could: a file
  // about to be created in "models/" lands in the existing "Models" folder.
  std::string resolved;
  if (Resolve(converted, resolved)) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache()[converted] = resolved;
  }
  return resolved;
}

void ClearPathCache() {
  std::lock_guard<std::mutex> lock(CacheMutex());
  Cache().clear();
}

std::string AppDataDir() {
  const char* appdata = std::getenv("APPDATA");
  if (appdata != nullptr && appdata[0] != '\0') {
    std::string dir = GamePath(appdata);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

const std::string& WriteDir() {
  std::string& dir = WriteDirStorage();
  if (dir.empty()) {
    const std::string& program = ProgramDir();
    if (!RunningInstalled() && ::access(program.c_str(), W_OK) == 0) {
      dir = program;
    } else {
      std::string state = XdgDir("XDG_STATE_HOME", ".local/state") + "/Halvexmontera/";
      CreateDirectories(state);
      dir = state;
    }
  }
  return dir;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(GamePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info {};
  return ::stat(GamePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void CreateDirectories(const std::string& path) {
  std::string resolved = GamePath(path);
  std::error_code error;
  std::filesystem::create_directories(resolved, error);
  if (error || !DirectoryExists(resolved)) {
    throw GameError("Cannot create the folder " + resolved + ": " +
                    (error ? error.message() : std::string("a file of that name is in the way")));
  }
}

}  // namespace os
