#pragma once
// Runs the real game executable for scenario tests: in a folder of its own
// (a copy of the executable beside a small set of data files), with its own
// user, state and runtime folders, so that tests never touch the real user
// folder and never meet each other on the single-instance lock.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

class GameFolder {
 public:
  // Makes a fresh folder holding the game executable with the built game
  // data linked beside it; what the build does not have yet comes from the
  // shell fixture data (tests/fixtures/shell_game). `name` makes the folder
  // unique.
  explicit GameFolder(const std::string& name);
  ~GameFolder();

  const std::string& Root() const { return root_; }
  std::string GameDir() const { return root_ + "/game"; }
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void WriteFile(const std::string& rel, const std::string& text) const;
  // The program StartGame runs: the game copied in by default; an installed
  // launcher for the install test.
  const std::string& Executable() const { return executable_; }
  void SetExecutable(const std::string& path) { executable_ = path; }
  // The environment the game runs with: its own APPDATA, XDG folders and
  // HALVEX_HEADLESS=1, plus `extra`.
  std::map<std::string, std::string> Environment(const std::map<std::string, std::string>& extra) const;

 private:
  std::string root_;
  std::string executable_;
};

struct RunResult {
  int ExitCode = -1;  // -1 when killed or timed out
  bool TimedOut = false;
  std::string Stderr;
};

// Starts the game and waits for it (up to timeoutMs, then kills it).
RunResult RunGame(const GameFolder& folder, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, int timeoutMs = 60000);

// Starts the game without waiting; Wait or Kill it later.
pid_t StartGame(const GameFolder& folder, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env, const std::string& stderrPath);
RunResult WaitGame(pid_t pid, const std::string& stderrPath, int timeoutMs);
void KillGame(pid_t pid);
bool StillRunning(pid_t pid);

// The state dump, one object per line.
std::vector<nlohmann::json> ReadDump(const std::string& path);
std::string ReadText(const std::string& path);

}  // namespace scenario
