// The audio library on OpenAL Soft's silent output: loading, playing to the
// end, looping, streaming, stopping, pausing, channel take-over and the
// checks on what the caller hands in.
#include "platform/audio/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/decoder.h"
#include "platform/os/log.h"
#include "platform_audio/sound_files.h"

using namespace audio;
using soundtest::FileKind;
using soundtest::WriteTone;

namespace {

// Every test gets its own device and folder. Members are destroyed in reverse order, so the
// device, with any stream still reading a file, goes before the folder that holds the files.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceDesc desc;
    desc.OutputKind = Output::Null;
    // A short queue keeps the streaming tests quick: a test has to wait only a little beyond 0.2
    // seconds to prove that the queue was refilled.
    desc.StreamAheadSeconds = 0.2;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a device
    // that did not open.
    ASSERT_EQ(device.Init(desc), kOk);
  }
  std::string Tone(const std::string& name, FileKind kind, double seconds, int rate = 22050,
                   int channels = 1) {
    std::string path = dir / name;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(WriteTone(path, kind, seconds, rate, channels)) << path;
    return path;
  }
  // Update is handed to the wait as its second callable, so the device is kept serviced while the
  // status is polled.
  bool WaitStatus(int channel, int status) {
    return soundtest::WaitFor([&] { return device.ChannelStatus(channel) == status; },
                              [&] { device.Update(); });
  }

  soundtest::TempDir dir;
  Device device;
};

TEST_F(AudioDeviceTest, OutputIsTheSilentOne) {
  EXPECT_TRUE(device.Valid());
  EXPECT_TRUE(device.OutputName() == "null" || device.OutputName() == "loopback")
      << device.OutputName();
  // A second Init on an open device is refused with its own code.
  EXPECT_EQ(device.Init(), kErrAlreadyInitialised);
}

// Four files, each loaded in memory and then streamed, make eight rounds through load, play,
// positional play and unload.
TEST_F(AudioDeviceTest, LoadsEveryFormatInMemoryAndStreamed) {
  struct Case {
    const char* name;
    FileKind kind;
    int rate, channels;
  };
  const Case cases[] = {
      {"mono.wav", FileKind::Wav, 22050, 1},
      {"stereo.wav", FileKind::Wav, 44100, 2},
      {"tone.ogg", FileKind::Ogg, 44100, 2},
      {"tone.mp3", FileKind::Mp3, 44100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Tone(c.name, c.kind, 1.0, c.rate, c.channels);
    for (bool inMemory : {true, false}) {
      int id = device.LoadSample(path, inMemory);
      // Valid ids start at 1. The assert stops the test here, since the calls below would
      // otherwise run on an error code.
      ASSERT_GE(id, 1);
      EXPECT_EQ(device.SampleRate(id), c.rate);
      int ch = device.Play(id, PlayDesc{});
      EXPECT_GE(ch, 1);
      EXPECT_EQ(device.ChannelStatus(ch), kChannelPlaying);
      // Positional playback folds a stereo file to mono and must still start.
      PlayDesc placed;
      placed.Positional = true;
      placed.Position = {3, 0, 4};
      EXPECT_GE(device.Play(id, placed), 1);
      // Unloading also ends the channels playing the sample. The channel number stays valid to ask
      // about and reports stopped.
      EXPECT_EQ(device.UnloadSample(id), kOk);
      EXPECT_EQ(device.ChannelStatus(ch), kChannelStopped);
    }
  }
}

// Each fault must give the same code in both load modes, so a streamed file is checked when it is
// loaded and not first when it is played.
TEST_F(AudioDeviceTest, LoadFailuresGiveTheirCodes) {
  soundtest::WriteText(dir / "notes.txt", "this is not audio at all, just some words\n");
  soundtest::WriteText(dir / "empty.wav", "");
  for (bool inMemory : {true, false}) {
    EXPECT_EQ(device.LoadSample(dir / "missing.ogg", inMemory), kErrFileNotFound);
    EXPECT_EQ(device.LoadSample(dir.Path(), inMemory), kErrFileNotFound);  // a folder
    EXPECT_EQ(device.LoadSample(dir / "notes.txt", inMemory), kErrBadFile);
    EXPECT_EQ(device.LoadSample(dir / "empty.wav", inMemory), kErrBadFile);
  }
  // The eight refused loads must leave no half-made entry in the sample table.
  EXPECT_EQ(device.SampleCount(), 0);

  // This second device is never initialised; the fixture's own is open and could not show these
  // codes.
  Device closed;
  EXPECT_EQ(closed.LoadSample(Tone("a.wav", FileKind::Wav, 0.1), true), kErrNotInitialised);
  EXPECT_EQ(closed.Play(1, PlayDesc{}), kErrNotInitialised);
  EXPECT_EQ(closed.ChannelStatus(1), kErrNotInitialised);
}

// Stale sample and channel numbers must stay recognisable: after an unload and a new load of the
// same file, the old sample id is refused and the new channel number is higher than the old one.
TEST_F(AudioDeviceTest, IdsAreNeverReused) {
  // Three seconds keep the second channel playing until its status is checked at the end.
  std::string path = Tone("a.wav", FileKind::Wav, 3.0);
  int first = device.LoadSample(path, true);
  int ch = device.Play(first, PlayDesc{});
  ASSERT_EQ(device.UnloadSample(first), kOk);
  int second = device.LoadSample(path, true);
  EXPECT_NE(first, second);
  EXPECT_EQ(device.Play(first, PlayDesc{}), kErrInvalidSample);
  EXPECT_EQ(device.UnloadSample(first), kErrInvalidSample);
  int ch2 = device.Play(second, PlayDesc{});
  EXPECT_GT(ch2, ch);
  // The old channel is over, not someone else's.
  EXPECT_EQ(device.ChannelStatus(ch), kChannelStopped);
  EXPECT_EQ(device.ChannelStatus(ch2), kChannelPlaying);
  // A number not handed out yet is invalid, whereas one whose sound has ended is stopped. Callers
  // can tell the two apart.
  EXPECT_EQ(device.ChannelStatus(ch2 + 1), kErrInvalidChannel);
  EXPECT_EQ(device.ChannelStatus(0), kErrInvalidChannel);
  EXPECT_EQ(device.SetVolume(0, 50), kErrInvalidChannel);
}

// The same sample plays once and looped at the same time, first from memory as WAV and then
// streamed as Ogg, so ending and looping are shown to belong to the channel and not to the sample.
TEST_F(AudioDeviceTest, SoundsEndUnlessLooped) {
  for (bool inMemory : {true, false}) {
    SCOPED_TRACE(inMemory ? "in memory" : "streamed");
    int id = device.LoadSample(Tone(inMemory ? "m.wav" : "s.ogg",
                                    inMemory ? FileKind::Wav : FileKind::Ogg, 0.15),
                               inMemory);
    ASSERT_GE(id, 1);
    int once = device.Play(id, PlayDesc{});
    PlayDesc looped;
    looped.Loop = true;
    int loop = device.Play(id, looped);
    ASSERT_GE(once, 1);
    ASSERT_GE(loop, 1);
    EXPECT_TRUE(WaitStatus(once, kChannelStopped));
    // Well past its length (and past the stream's queue) it still sounds.
    soundtest::WaitFor([] { return false; }, [&] { device.Update(); },
                       std::chrono::milliseconds(600));
    EXPECT_EQ(device.ChannelStatus(loop), kChannelPlaying);
    // A loop does not end by itself, so it is stopped by hand before the next round.
    EXPECT_EQ(device.StopChannel(loop), kOk);
    EXPECT_EQ(device.ChannelStatus(loop), kChannelStopped);
  }
}

// Sample a has two channels and b has one. Calls by sample must reach both channels of a and leave
// b alone, and the other way round. Five seconds keep the sounds from ending during the checks.
TEST_F(AudioDeviceTest, StopAndPauseBySample) {
  int a = device.LoadSample(Tone("a.wav", FileKind::Wav, 5.0), true);
  int b = device.LoadSample(Tone("b.ogg", FileKind::Ogg, 5.0), false);
  int a1 = device.Play(a, PlayDesc{});
  int a2 = device.Play(a, PlayDesc{});
  int b1 = device.Play(b, PlayDesc{});

  EXPECT_EQ(device.PauseSample(a), kOk);
  EXPECT_EQ(device.ChannelStatus(a1), kChannelPaused);
  EXPECT_EQ(device.ChannelStatus(a2), kChannelPaused);
  EXPECT_EQ(device.ChannelStatus(b1), kChannelPlaying);
  // Paused channels do not count as playing, so of the three only b1 is left.
  EXPECT_EQ(device.PlayingChannels(), 1);

  EXPECT_EQ(device.ResumeSample(a), kOk);
  EXPECT_EQ(device.ChannelStatus(a1), kChannelPlaying);

  EXPECT_EQ(device.PauseSample(b), kOk);
  EXPECT_EQ(device.ChannelStatus(b1), kChannelPaused);
  device.Update();  // a paused stream is not restarted by the refill
  EXPECT_EQ(device.ChannelStatus(b1), kChannelPaused);

  EXPECT_EQ(device.StopSample(a), kOk);
  EXPECT_EQ(device.ChannelStatus(a1), kChannelStopped);
  EXPECT_EQ(device.ChannelStatus(a2), kChannelStopped);
  // Stopping a must not touch b1, which is still paused from before.
  EXPECT_EQ(device.ChannelStatus(b1), kChannelPaused);
  EXPECT_EQ(device.StopSample(99), kErrInvalidSample);

  // With Start false, Play hands out a channel that is paused from the beginning, so it can be set
  // up before ResumeChannel makes it sound.
  PlayDesc prepared;
  prepared.Start = false;
  int p = device.Play(a, prepared);
  EXPECT_EQ(device.ChannelStatus(p), kChannelPaused);
  EXPECT_EQ(device.ResumeChannel(p), kOk);
  EXPECT_EQ(device.ChannelStatus(p), kChannelPlaying);
}

// A separate device with two channels makes the limit easy to reach. The three-second tone keeps
// both busy, so a channel can only be had by taking one over.
TEST_F(AudioDeviceTest, BusyChannelsAreTakenOverByPriority) {
  Device small;
  DeviceDesc desc;
  desc.OutputKind = Output::Null;
  desc.MaxChannels = 2;
  ASSERT_EQ(small.Init(desc), kOk);
  int id = small.LoadSample(Tone("long.wav", FileKind::Wav, 3.0), true);
  PlayDesc normal;  // priority 50
  int first = small.Play(id, normal);
  int second = small.Play(id, normal);
  ASSERT_GE(second, 1);

  PlayDesc low;
  low.Priority = 10;
  // Priority 10 is below the 50 of both busy channels, so the new sound is refused and nothing is
  // stopped for it.
  EXPECT_EQ(small.Play(id, low), kErrNoFreeChannel);
  EXPECT_EQ(small.ChannelStatus(first), kChannelPlaying);

  // At 50 against 50 the newcomer wins. Both channels qualify and the first started earlier, so it
  // is the one that stops while the second plays on.
  int third = small.Play(id, normal);  // takes the oldest of equal priority
  ASSERT_GE(third, 1);
  EXPECT_EQ(small.ChannelStatus(first), kChannelStopped);
  EXPECT_EQ(small.ChannelStatus(second), kChannelPlaying);
  EXPECT_EQ(small.ChannelStatus(third), kChannelPlaying);
}

// One flat and one positional channel of the same sample show which setters belong to which kind:
// pan to the flat one, position, velocity and distances to the positional one. Using the wrong
// kind is an invalid parameter, not a silent no-op.
TEST_F(AudioDeviceTest, ChannelSettersCheckWhatTheyAreGiven) {
  int id = device.LoadSample(Tone("a.wav", FileKind::Wav, 5.0), true);
  int flat = device.Play(id, PlayDesc{});
  PlayDesc placed;
  placed.Positional = true;
  int pos = device.Play(id, placed);

  EXPECT_EQ(device.SetVolume(flat, 40), kOk);
  EXPECT_EQ(device.SetVolume(flat, 400), kOk);  // clamped, not refused
  EXPECT_EQ(device.SetFrequency(flat, 44100), kOk);
  // Zero is an accepted frequency and only negative values are refused, so the limit lies just
  // below zero.
  EXPECT_EQ(device.SetFrequency(flat, 0), kOk);
  EXPECT_EQ(device.SetFrequency(flat, -1), kErrInvalidParameter);
  EXPECT_EQ(device.SetPan(flat, 0), kOk);
  EXPECT_EQ(device.SetPan(pos, 0), kErrInvalidParameter);

  EXPECT_EQ(device.SetPosition(flat, {1, 2, 3}), kErrInvalidParameter);
  EXPECT_EQ(device.SetVelocity(flat, {1, 2, 3}), kErrInvalidParameter);
  EXPECT_EQ(device.SetMinMaxDistance(flat, 7, 350), kErrInvalidParameter);
  EXPECT_EQ(device.SetPosition(pos, {1, 2, 3}), kOk);
  EXPECT_EQ(device.SetVelocity(pos, {0, 0, 10}), kOk);
  EXPECT_EQ(device.SetMinMaxDistance(pos, 7, 350), kOk);
  EXPECT_EQ(device.SetMinMaxDistance(pos, -1, 350), kErrInvalidParameter);
  // NaN needs a check of its own, because every ordered comparison with it is false and a plain
  // range test could let it through.
  EXPECT_EQ(device.SetPosition(pos, {NAN, 0, 0}), kErrInvalidParameter);

  // Play checks its description as the setters check their values. The refused call must not
  // disturb the channel already playing.
  PlayDesc bad;
  bad.Frequency = -5;
  EXPECT_EQ(device.Play(id, bad), kErrInvalidParameter);
  EXPECT_EQ(device.ChannelStatus(flat), kChannelPlaying);
}

// The factors are set to valid values first, so that the refused calls further down have something
// to preserve.
TEST_F(AudioDeviceTest, ListenerFactorsAndSpeakerMode) {
  EXPECT_EQ(device.SetRolloffFactor(0.003f), kOk);
  EXPECT_EQ(device.SetDistanceFactor(0.032f), kOk);
  EXPECT_EQ(device.SetDopplerFactor(1.0f), kOk);
  EXPECT_FLOAT_EQ(device.RolloffFactor(), 0.003f);
  EXPECT_FLOAT_EQ(device.DistanceFactor(), 0.032f);

  // A refused factor leaves the previous one in force.
  EXPECT_EQ(device.SetRolloffFactor(-1), kErrInvalidParameter);
  // Zero is refused here as well as negative values and NaN elsewhere: each setter gets a
  // different kind of bad value.
  EXPECT_EQ(device.SetDistanceFactor(0), kErrInvalidParameter);
  EXPECT_EQ(device.SetDopplerFactor(NAN), kErrInvalidParameter);
  EXPECT_FLOAT_EQ(device.RolloffFactor(), 0.003f);
  EXPECT_FLOAT_EQ(device.DistanceFactor(), 0.032f);
  EXPECT_FLOAT_EQ(device.DopplerFactor(), 1.0f);

  // All-zero orientation (what the game has before its first camera) is
  // accepted; so are parallel front and top.
  EXPECT_EQ(device.SetListener({}, {}, {}, {}), kOk);
  EXPECT_EQ(device.SetListener({1, 2, 3}, {0, 1, 0}, {0, 1, 0}, {}), kOk);
  // An infinite coordinate is refused, although degenerate directions are accepted just above.
  EXPECT_EQ(device.SetListener({INFINITY, 0, 0}, {0, 0, 1}, {0, 1, 0}, {}),
            kErrInvalidParameter);
  EXPECT_EQ(device.UpdateListener(), kOk);

  EXPECT_EQ(device.SetSpeakerMode(3), kOk);
  EXPECT_EQ(device.SpeakerMode(), 3);
  EXPECT_EQ(device.SetSpeakerMode(8), kErrInvalidParameter);
  // The refused mode 8 must leave mode 3 in force.
  EXPECT_EQ(device.SpeakerMode(), 3);
}

// A silent output plays silence of the file's length: the length the header
// gives is the length decoding finds, for every format, and a file whose
// samples do not decode is refused as DecodeFile refuses it.
TEST(AudioDecoderTest, TheProbedLengthIsTheDecodedOne) {
  soundtest::TempDir dir;
  const struct {
    const char* Name;
    FileKind Kind;
    int Rate, Channels;
  } cases[] = {
      {"mono.wav", FileKind::Wav, 22050, 1},
      {"stereo.ogg", FileKind::Ogg, 44100, 2},
      {"tone.mp3", FileKind::Mp3, 44100, 1},
  };
  // Each file is decoded in full and then only probed, in its own layout and folded to mono.
  // Frames count one sample per channel, so folding changes Channels but not Frames.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir / c.Name;
    ASSERT_TRUE(WriteTone(path, c.Kind, 0.3, c.Rate, c.Channels));
    for (Layout layout : {Layout::AsFile, Layout::Mono}) {
      Pcm pcm;
      SoundLength length;
      ASSERT_EQ(DecodeFile(path, layout, pcm), kOk);
      ASSERT_EQ(ProbeLength(path, layout, length), kOk);
      EXPECT_EQ(length.Frames, pcm.Frames());
      EXPECT_EQ(length.Rate, pcm.Rate);
      EXPECT_EQ(length.Channels, pcm.Channels);
    }
  }
  // A header with its data cut away.
  const std::string whole = dir / "stereo.ogg", cut = dir / "cut.ogg";
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // At most the first 200 bytes are kept, enough to begin the file but not to hold its 0.3 seconds
  // of sound.
  soundtest::WriteText(cut, bytes.substr(0, std::min<std::size_t>(bytes.size(), 200)));
  Pcm pcm;
  SoundLength length;
  // The two results are compared with each other and not with a fixed code, so what matters is
  // that probing and decoding agree.
  EXPECT_EQ(ProbeLength(cut, Layout::AsFile, length), DecodeFile(cut, Layout::AsFile, pcm));
}

// The fully decoded file serves as the reference, and the stream reader must then give the same
// samples at each position it is moved to.
TEST(AudioDecoderTest, FoldsToMonoAndReadsLoopsAgain) {
  soundtest::TempDir dir;
  std::string path = dir / "stereo.ogg";
  ASSERT_TRUE(WriteTone(path, FileKind::Ogg, 0.25, 44100, 2));
  Pcm stereo, mono;
  ASSERT_EQ(DecodeFile(path, Layout::AsFile, stereo), kOk);
  ASSERT_EQ(DecodeFile(path, Layout::Mono, mono), kOk);
  EXPECT_EQ(stereo.Channels, 2);
  EXPECT_EQ(mono.Channels, 1);
  EXPECT_EQ(stereo.Frames(), mono.Frames());
  // A quarter of a second at 44100 is 11025 frames; 64 frames either way are allowed.
  EXPECT_NEAR(static_cast<double>(mono.Frames()), 0.25 * 44100, 64);

  std::unique_ptr<StreamReader> reader;
  ASSERT_EQ(StreamReader::Open(path, Layout::AsFile, reader), kOk);
  // The 64 spare samples are 32 stereo frames, so the read asks for more than the file holds and
  // must return the true count. Read counts frames, hence the halved size.
  std::vector<std::int16_t> all(stereo.Samples.size() + 64);
  std::size_t got = reader->Read(all.data(), all.size() / 2);
  EXPECT_EQ(got, stereo.Frames());
  // At the end a read gives 0 and does not start over; looping takes the explicit Rewind that
  // follows.
  EXPECT_EQ(reader->Read(all.data(), 16), 0u);
  ASSERT_TRUE(reader->Rewind());
  // 64 samples are 32 stereo frames, which is why the reads into this buffer ask for 32.
  std::int16_t again[64];
  ASSERT_EQ(reader->Read(again, 32), 32u);
  EXPECT_TRUE(std::equal(again, again + 64, stereo.Samples.begin()));
  // Skipping (a silent output) moves on as reading would.
  EXPECT_EQ(reader->Skip(1000), 1000u);
  // 32 frames read and 1000 skipped put the reader at frame 1032. With two samples to a frame, the
  // reference starts at sample 2064.
  ASSERT_EQ(reader->Read(again, 32), 32u);
  EXPECT_TRUE(std::equal(again, again + 64, stereo.Samples.begin() + 2 * 1032));
  // 1032 plus the 32 just read is 1064, so asking for the whole length returns only what is left
  // after that frame.
  EXPECT_EQ(reader->Skip(stereo.Frames()), stereo.Frames() - 1064) << "up to the end";
  EXPECT_EQ(reader->Skip(16), 0u);
}

}  // namespace

// With no usable output at all the device falls back to mixing silently by
// itself, and sounds still end on time. OpenAL Soft chooses its backend once
// per process, so the check runs in a child process of this test program
// whose ALSOFT_DRIVERS names no backend that exists.
TEST(AudioFallbackTest, NoOutputFallsBackToSilentMixing) {
  // The variable marks the child process. It runs the real check and returns before the code
  // below, which would otherwise start another child, and so on.
  if (std::getenv("HALVEX_AUDIO_FALLBACK_CHILD")) {
    soundtest::TempDir dir;
    std::string path = dir / "a.wav";
    ASSERT_TRUE(WriteTone(path, FileKind::Wav, 1.0));
    Device device;
    // Init gets no description here, because asking for the null output would bypass the fallback
    // under test.
    ASSERT_EQ(device.Init(), kOk);
    EXPECT_EQ(device.OutputName(), "loopback");
    int ch = device.Play(device.LoadSample(path, true), PlayDesc{});
    EXPECT_EQ(device.ChannelStatus(ch), kChannelPlaying);
    // The one-second sound must reach its end, which shows that the silent output really moves
    // playback forward.
    EXPECT_TRUE(soundtest::WaitFor([&] { return device.ChannelStatus(ch) == kChannelStopped; },
                                   [&] { device.Update(); }));
    return;
  }
  // On Linux this link names the running program, so the child is this same binary wherever it was
  // built.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The filter limits the child to this one test, and the quotes keep a path with blanks in one
  // piece. Its output is thrown away, so only the exit status tells the parent how it went.
  std::string command = "HALVEX_AUDIO_FALLBACK_CHILD=1 ALSOFT_DRIVERS=no_such_backend HALVEX_HEADLESS= '" +
                        self + "' --gtest_filter=AudioFallbackTest.* > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// Without a usable sound card the libraries' own complaints (ALSA's "cannot
// find card" lines, OpenAL Soft's failed open) go to the engine log, and the
// terminal stays quiet. An ALSA card name that exists nowhere makes the
// failure the same on every machine; a fresh process again, since both
// libraries read their settings once.
TEST(AudioLibraryMessages, GoToTheEngineLogNotTheTerminal) {
  // The variable both marks the child and carries the path of the log it should write.
  if (const char* log = std::getenv("HALVEX_AUDIO_LOG_CHILD")) {
    // The log is opened and enabled before Init, because the complaints come while the library
    // looks for an output.
    os::OpenLog(log);
    os::SetLogEnabled(true);
    Device device;
    ASSERT_EQ(device.Init(), kOk);
    EXPECT_EQ(device.OutputName(), "loopback");
    device.Update();
    EXPECT_EQ(std::getenv("ALSOFT_LOGFILE"), nullptr) << "a program started from here would inherit it";
    return;
  }
  // The child's log and its standard error go to separate files, so the parent can check what
  // arrived in each.
  soundtest::TempDir dir;
  const std::string log = dir / "debugfile.txt", terminal = dir / "stderr.txt";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string command = "HALVEX_AUDIO_LOG_CHILD='" + log +
                        "' ALSOFT_DRIVERS=alsa ALSA_CARD=halvex_no_such_card ALSOFT_LOGFILE= HALVEX_HEADLESS= '" +
                        self + "' --gtest_filter=AudioLibraryMessages.* > /dev/null 2>'" + terminal + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // A file that cannot be opened reads as empty text, which then fails the checks that look for
  // messages in the log.
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const std::string said = read(terminal), logged = read(log);
  EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
  EXPECT_EQ(said.find("AL lib"), std::string::npos) << said;
  // These checks give the quiet terminal its meaning: the complaints were really raised and ended
  // up in the log. The card name ties them to the failure set up here.
  EXPECT_NE(logged.find("ALSA lib "), std::string::npos) << logged;
  EXPECT_NE(logged.find("halvex_no_such_card"), std::string::npos) << logged;
  EXPECT_NE(logged.find("AL lib: (EE)"), std::string::npos) << logged;
}

// The output device going away mid-game: the game carries on silently with
// its loops and music, then moves back to the device when it returns.
TEST(AudioOutputLoss, TheGameGoesOnSilentlyAndMovesBackWhenTheDeviceReturns) {
  soundtest::TempDir dir;
  const std::string log = dir / "debugfile.txt";
  os::OpenLog(log);
  os::SetLogEnabled(true);
  // The silent backend stands in for the system's output (the other tests
  // of this program start the library on it too).
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  Device device;
  DeviceDesc desc;
  // The default output is asked for, not the null one, so that the device has an output it can
  // lose and return to.
  desc.OutputKind = Output::Default;
  desc.StreamAheadSeconds = 0.2;
  // Intervals of one millisecond let the test see the loss and the return within a few Update
  // calls.
  desc.DeviceCheckMs = 1;
  desc.ReconnectMs = 1;
  ASSERT_EQ(device.Init(desc), kOk);
  const std::string loopPath = dir / "loop.wav", shotPath = dir / "shot.wav", songPath = dir / "song.ogg";
  ASSERT_TRUE(WriteTone(loopPath, FileKind::Wav, 0.5));
  // Three seconds are far longer than the steps up to the loss, so when this sound is found
  // stopped, it was the loss that ended it and not its length.
  ASSERT_TRUE(WriteTone(shotPath, FileKind::Wav, 3.0));
  ASSERT_TRUE(WriteTone(songPath, FileKind::Ogg, 3.0));
  const int loopSample = device.LoadSample(loopPath, true);
  const int shotSample = device.LoadSample(shotPath, true);
  const int songSample = device.LoadSample(songPath, false);
  ASSERT_GT(loopSample, 0);
  ASSERT_GT(songSample, 0);
  PlayDesc looped;
  looped.Loop = true;
  // Four channels cover the cases that differ in a move: a loop in memory, a single sound, a
  // looped stream and a channel that is still paused.
  const int engine = device.Play(loopSample, looped);
  const int shot = device.Play(shotSample, {});
  const int music = device.Play(songSample, looped);
  PlayDesc paused;
  paused.Start = false;
  const int waiting = device.Play(loopSample, paused);
  ASSERT_GT(engine, 0);
  ASSERT_GT(shot, 0);
  ASSERT_GT(music, 0);

  // The call only stages the loss; the Update after it is where the device notices and moves to
  // the silent output.
  device.SimulateOutputLoss();
  device.Update();
  ASSERT_TRUE(device.OutputLost());
  EXPECT_EQ(device.OutputName(), "null") << "the silent output";
  // The channel numbers from before the loss stay valid, so the game need not start its loops and
  // music again.
  EXPECT_EQ(device.ChannelStatus(engine), kChannelPlaying);
  EXPECT_EQ(device.ChannelStatus(music), kChannelPlaying);
  EXPECT_EQ(device.ChannelStatus(waiting), kChannelPaused);
  EXPECT_EQ(device.ChannelStatus(shot), kChannelStopped) << "a short sound is not started over";
  // Sounds keep starting while there is no device.
  EXPECT_GT(device.Play(shotSample, {}), 0);

  // Five milliseconds exceed the reconnect interval of one, so the next Update is due to try the
  // output again.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  device.Update();
  EXPECT_FALSE(device.OutputLost()) << "the default output is there again";
  EXPECT_EQ(device.ChannelStatus(engine), kChannelPlaying);
  EXPECT_EQ(device.ChannelStatus(music), kChannelPlaying);
  EXPECT_EQ(device.ChannelStatus(waiting), kChannelPaused);
  // The paused channel has been through two moves and must still be able to start, not merely
  // report that it is paused.
  EXPECT_EQ(device.ResumeChannel(waiting), kOk);
  EXPECT_EQ(device.ChannelStatus(waiting), kChannelPlaying);
  // The device is freed first, so anything it logs while closing still has an open log. The log is
  // closed before it is read, so that all its lines are in the file.
  device.Free();
  os::CloseLog();
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), {});
  // Both moves must leave a line in the log: one for the loss and one naming the output that came
  // back.
  EXPECT_NE(logged.find("has gone away"), std::string::npos) << logged;
  EXPECT_NE(logged.find("output device back : null"), std::string::npos) << logged;
}
