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

std::string& ProgramDirStorage() {
  static std::string dir;
  return dir;
}

std::string& WriteDirStorage() {
  static std::string dir;
  return dir;
}

// One mutex for the cache: the game has one thread, but the audio library's
// stream threads may open files too.
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}

std::unordered_map<std::string, std::string>& Cache() {
  static std::unordered_map<std::string, std::string> cache;
  return cache;
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The entry of dir whose name equals name ignoring ASCII case. When several
// do ("Models" and "models" side by side), the smallest name wins, so the
// choice does not depend on the order the file system lists them in.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  bool any = false;
  while (dirent* entry = ::readdir(d)) {
    std::string candidate = entry->d_name;
    if (EqualNoCase(candidate, name) && (!any || candidate < found)) {
      found = candidate;
      any = true;
    }
  }
  ::closedir(d);
  return any;
}

// Walks the path component by component, keeping what exists as written and
// matching the rest case-insensitively. At the first component that matches
// nothing it stops matching and appends the remaining components as given, and
// returns false.
bool Resolve(const std::string& path, std::string& out) {
  out.clear();
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool matching = true;
  auto append = [&out](const std::string& part) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
  };
  while (pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    if (!matching) {
      append(part);
      continue;
    }
    std::string dir = out;
    append(part);
    if (part == "." || part == ".." || Exists(out)) continue;
    std::string found;
    out = dir;
    if (FindNoCase(dir, part, found)) {
      append(found);
    } else {
      append(part);
      matching = false;
    }
  }
  if (path.size() > 1 && path.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return matching;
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

const std::string& ProgramDir() {
  std::string& dir = ProgramDirStorage();
  if (dir.empty()) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
      dir = "./";
    } else {
      dir = WithSlash(exe.parent_path().string());
    }
  }
  return dir;
}

void SetProgramDir(const std::string& dir) {
  ProgramDirStorage() = WithSlash(GamePath(dir));
  WriteDirStorage().clear();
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
    if (::access(program.c_str(), W_OK) == 0) {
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
