// The intro in the real executable: headless, at a fixed 50 ms frame time,
// driven by an input script, with OpenAL Soft writing what it mixes to a
// wave file. Checks that the jingle is heard, that Escape is ignored until
// the first logo is on its way, and the length of the whole sequence.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

constexpr double kFrameMs = 50;
// Frames one second of fading takes at 50 ms frames with the intro's
// half-speed fade step, plus the frame that sees it done.
constexpr int kFadeFrames = 21;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A game folder of its own: the executable (hard link) beside links to all
// of the built game's data, so the log and settings of this run are its own.
class IntroRun {
 public:
  explicit IntroRun(const std::string& name) {
    root_ = (fs::temp_directory_path() /
             ("halvex-intro-" + name + "-" + std::to_string(::getpid())))
                .string();
    fs::remove_all(root_);
    fs::create_directories(root_ + "/game");
    for (const char* d : {"appdata", "state", "run", "config"}) fs::create_directories(root_ + "/" + d);
    fs::permissions(root_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
    const fs::path built(HALVEX_GAME_DIR);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(built, ec)) {
      std::string leaf = entry.path().filename().string();
      if (leaf == "debugfile.txt") continue;
      fs::path target = fs::path(root_) / "game" / leaf;
      if (leaf == "halvexmontera") {
        std::error_code linkError;
        fs::create_hard_link(entry.path(), target, linkError);
        if (linkError) fs::copy_file(entry.path(), target);
      } else {
        fs::create_symlink(entry.path(), target);
      }
    }
  }
  ~IntroRun() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  std::string Wave() const { return Path("mix.wav"); }
  std::string Dump() const { return Path("dump.jsonl"); }

  // Runs the intro from start-up for `frames` frames of 50 ms each. Returns
  // the exit code (-1 when it had to be killed).
  int Run(const std::string& script, int frames) {
    std::ofstream(Path("script.txt")) << script;
    pid_t pid = Start({{"HALVEX_FIXED_FRAME_MS", "50"},
                       {"HALVEX_EXIT_AFTER_FRAMES", std::to_string(frames)},
                       {"HALVEX_INPUT_SCRIPT", Path("script.txt")},
                       {"HALVEX_STATE_DUMP", Dump()}});
    return Wait(pid, std::chrono::seconds(120));
  }

  // Runs at real frame times (the only way the mixer, which keeps real time,
  // hears more than an instant of a sequence that headless frames rush
  // through) until the wave output holds `seconds` of sound, then ends the
  // game. The engine log is switched on, so it shows what was loaded.
  void RunRealTime(double seconds) {
    fs::create_directories(Path("appdata/VantorGames/Halvexmontera"));
    std::ofstream(Path("appdata/VantorGames/Halvexmontera/config.ini")) << "[setup]\nlog=1\n";
    pid_t pid = Start({});
    // 44.1 kHz, stereo, 16 bits.
    auto wanted = static_cast<std::uintmax_t>(seconds * 44100 * 4);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code ec;
      if (fs::file_size(Wave(), ec) > wanted && !ec) break;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }

  std::string Stderr() const { return ReadText(Path("stderr.txt")); }
  std::string Log() const { return ReadText(Path("game/debugfile.txt")); }

  std::vector<nlohmann::json> ReadDump() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadText(Dump()));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

 private:
  pid_t Start(const std::map<std::string, std::string>& extra) {
    std::ofstream(Path("alsoft.conf")) << "[general]\nchannels=stereo\nfrequency=44100\nsample-type=int16\n"
                                       << "[wave]\nfile=" << Wave() << "\n";
    std::map<std::string, std::string> env = {
        {"APPDATA", Path("appdata")},
        {"XDG_DATA_HOME", Path("appdata")},
        {"XDG_STATE_HOME", Path("state")},
        {"XDG_RUNTIME_DIR", Path("run")},
        {"XDG_CONFIG_HOME", Path("config")},
        {"HOME", root_},
        {"PATH", "/usr/bin:/bin"},
        {"HALVEX_HEADLESS", "1"},
        {"HALVEX_START_STATE", "100"},
        {"ALSOFT_DRIVERS", "wave"},
        {"ALSOFT_CONF", Path("alsoft.conf")},
    };
    for (const auto& [k, v] : extra) env[k] = v;
    std::vector<std::string> envStore;
    for (const auto& [k, v] : env) envStore.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = Path("game/halvexmontera");
    std::vector<char*> argv = {exe.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string err = Path("stderr.txt");
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }

  static int Wait(pid_t pid, std::chrono::seconds limit) {
    if (pid < 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string root_;
};

bool JingleShipped() { return fs::exists(fs::path(HALVEX_GAME_DIR) / "sfx" / "intro.rdi"); }

int Phase(const nlohmann::json& line) { return line.value("IntroPhase", -1); }

// The first frame at which `pred` holds, or -1.
template <class Pred>
int FirstFrame(const std::vector<nlohmann::json>& dump, Pred pred) {
  for (const auto& line : dump)
    if (pred(line)) return line["frame"].get<int>();
  return -1;
}

// Peak and RMS of the 16-bit PCM in a wave file written by OpenAL Soft, past
// its first skipSeconds, and its whole length (the
// sizes in its header may still be zero when the writer was not closed, so
// everything after the "data" tag counts).
bool WaveLevels(const std::string& path, double& peak, double& rms, double& seconds,
                double skipSeconds) {
  std::string bytes = ReadText(path);
  std::size_t at = bytes.find("data");
  std::size_t fmt = bytes.find("fmt ");
  if (at == std::string::npos || fmt == std::string::npos || bytes.size() < fmt + 24) return false;
  auto u16 = [&](std::size_t p) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[p])) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[p + 1])) << 8);
  };
  unsigned channels = u16(fmt + 10);
  unsigned rate = u16(fmt + 12) | (u16(fmt + 14) << 16);
  unsigned bits = u16(fmt + 22);
  if (bits != 16 || channels == 0 || rate == 0) return false;
  std::size_t begin = at + 8;
  std::size_t total = (bytes.size() - begin) / 2;
  seconds = static_cast<double>(total) / channels / rate;
  std::size_t skip = std::min(total, static_cast<std::size_t>(skipSeconds * rate) * channels);
  begin += skip * 2;
  std::size_t count = total - skip;
  double sum = 0;
  peak = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t v;
    std::memcpy(&v, bytes.data() + begin + 2 * i, 2);
    double x = v / 32768.0;
    peak = std::max(peak, std::fabs(x));
    sum += x * x;
  }
  rms = count ? std::sqrt(sum / count) : 0;
  return true;
}

// The executable and its data are built before this test (a build
// dependency), so a run that never shows the intro, or a game without its
// jingle, is a fault of the game and fails the test.
class IntroScenario : public ::testing::Test {
 protected:
  // What the game said when a run never showed the intro.
  static std::string NotReached(const IntroRun& run) {
    std::string err = run.Stderr();
    if (err.size() > 400) err.resize(400);
    return "the executable did not reach the intro (no IntroPhase in its state dump)" +
           (err.empty() ? std::string() : "; it said: " + err);
  }
  static bool IntroRan(const std::vector<nlohmann::json>& dump) {
    for (const auto& line : dump)
      if (line.contains("IntroPhase")) return true;
    return false;
  }
};

TEST_F(IntroScenario, EscapeIsIgnoredInPhaseOneAndLeavesFromPhaseTwo) {
  IntroRun run("escape");
  // Escape held from before the jingle starts until well inside phase 1
  // (which begins about frame 22 and lasts a quarter second, five frames),
  // then tapped once at frame 100, four seconds into the first logo.
  int exit = run.Run("5 key 1 down\n25 key 1 up\n100 tap 1\n", 140);
  auto dump = run.ReadDump();
  ASSERT_TRUE(IntroRan(dump)) << NotReached(run);
  ASSERT_EQ(exit, 0) << run.Stderr();
  ASSERT_GE(dump.size(), 140u);

  int phase1 = FirstFrame(dump, [](const auto& l) { return Phase(l) == 1; });
  ASSERT_GT(phase1, 5);
  ASSERT_LT(phase1, 25) << "phase 1 must start while Escape is still held";
  // Held through phase 1 (and phase 0 before it): still in the intro, and the
  // screen stays clear.
  for (int f = phase1; f < 100; ++f) {
    EXPECT_EQ(dump[f]["GameState"], 101) << "frame " << f;
    EXPECT_EQ(dump[f]["FadeAlpha"], 0.0) << "frame " << f;
  }
  ASSERT_GE(Phase(dump[100]), 2) << "the tap at frame 100 must fall in the first logo's phase";

  // The tap fades out at once and the main menu follows one second later.
  EXPECT_GT(dump[101]["FadeAlpha"].get<double>(), 0.0);
  int left = FirstFrame(dump, [](const auto& l) { return l["GameState"] != 101; });
  ASSERT_GT(left, 100);
  EXPECT_LE(left, 100 + kFadeFrames + 2);
  EXPECT_TRUE(dump[left]["GameState"] == 0 || dump[left]["GameState"] == 1) << dump[left];
}

TEST_F(IntroScenario, RunsTwentyFourSecondsWithTheJingleThenHandsOver) {
  IntroRun run("whole");
  constexpr int kFrames = 560;
  int exit = run.Run("", kFrames);
  auto dump = run.ReadDump();
  ASSERT_TRUE(IntroRan(dump)) << NotReached(run);
  ASSERT_EQ(exit, 0) << run.Stderr();

  // Every phase in order; each starts once IntroTime has passed the end of
  // the one before.
  int phase1 = FirstFrame(dump, [](const auto& l) { return Phase(l) == 1; });
  ASSERT_GT(phase1, 0);
  const double ends[] = {0, 0.25, 6.5, 12.25, 18, 24};
  int previous = phase1;
  for (int p = 2; p <= 5; ++p) {
    int start = FirstFrame(dump, [p](const auto& l) { return Phase(l) == p; });
    ASSERT_GT(start, previous) << "phase " << p;
    double atStart = dump[start - 1]["IntroTime"].get<double>();
    EXPECT_NEAR(atStart, ends[p - 1], kFrameMs / 1000 + 1e-9) << "phase " << p;
    previous = start;
  }
  // 24 seconds after the fade-in, then the one-second fade-out.
  int left = FirstFrame(dump, [](const auto& l) { return l["GameState"] != 101; });
  ASSERT_GT(left, 0) << "the intro did not hand over within " << kFrames << " frames";
  double seconds = (left - phase1) * kFrameMs / 1000;
  EXPECT_NEAR(seconds, 25.0, 0.2);

  ASSERT_TRUE(JingleShipped()) << "no sfx/intro.rdi in the built game";
  // The jingle starts with the first phase and plays on to the end.
  for (int f = phase1; f < left - kFadeFrames; ++f)
    EXPECT_TRUE(dump[f].value("IntroMusicPlaying", false)) << "frame " << f;
}

TEST_F(IntroScenario, TheMixedOutputIsNotSilent) {
  ASSERT_TRUE(JingleShipped()) << "no sfx/intro.rdi in the built game";
  IntroRun run("wave");
  // 0.4 s of black and a one-second fade-in before the jingle, then a
  // second and a half of it.
  run.RunRealTime(3.0);
  std::string log = run.Log();
  ASSERT_NE(log.find("ss :sound init"), std::string::npos)
      << "the executable did not start the sound manager; it said: " << run.Stderr();
  ASSERT_NE(log.find("ss :sound output: wave"), std::string::npos)
      << "the game did not mix into OpenAL Soft's wave writer although ALSOFT_DRIVERS=wave:\n"
      << log;
  EXPECT_NE(log.find("ss :Sound loaded: sfx\\Intro.mp3"), std::string::npos) << log;
  double peak = 0, rms = 0, length = 0;
  ASSERT_TRUE(WaveLevels(run.Wave(), peak, rms, length, 1.5)) << "no wave output at " << run.Wave();
  EXPECT_GT(length, 1.0);
  EXPECT_GT(peak, 0.01) << "the mixed output is silent (rms " << rms << ")";
  EXPECT_GT(rms, 0.002);
}

}  // namespace
