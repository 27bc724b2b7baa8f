#include "shell/main_window.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/mouse.h"
#include "common/random.h"
#include "common/settings.h"
#include "common/ui_sounds.h"
#include "common/unit_texts.h"
#include "platform/gfx/device_info.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/crash_handler.h"
#include "platform/os/game_error.h"
#include "platform/os/instance_lock.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/restart.h"
#include "common/engine_owner.h"
#include "engine/render_resources.h"
#include "modes/garage_start.h"
#include "shell/mode_table.h"
#include "career/profiles.h"
#include "shell/startup_rules.h"
#include "shell/startup_stages.h"
#include "shell/test_harness.h"
#include "shell/test_settings.h"

namespace {

// The render size and what follows from it alone: wide screen or not.
void TakeScreenSize(int width, int height) {
  Globals.ScreenWidth = width;
  Globals.ScreenHeight = height;
  Globals.ScreenWidthF = static_cast<float>(width);
  Globals.ScreenHeightF = static_cast<float>(height);
  Globals.WideScreen = IsWideScreen(width, height);
  Globals.ScreenMode = Globals.WideScreen ? "wide" : "normal";
}

constexpr const char* kTitle = "Halvexmontera";

// Reals in the log as the shortest text that reads back the same ("3", "1.5").
std::string RealText(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

void Log(const std::string& line) { os::LogLine(line); }

// Thrown to stop start-up after a failure that has already been shown.
struct StartupStopped {};

}  // namespace

TfrmMain::TfrmMain(std::string firstParameter)
    : firstParameter_(std::move(firstParameter)),
      scheduler_(ConstructMode, [](const std::string& message) { os::ShowError("Error", message); }) {}

TfrmMain::~TfrmMain() {
  if (created_ && !closed_) FormClose();
  // A start-up stopped half-way never runs FormClose: the owner frees what
  // the steps made so far, in reverse.
  scheduler_.ReleaseMode();
  owner_.Release();
  SetMouseWindow(nullptr);
  os::SetMessageBoxParent(nullptr);
}

bool TfrmMain::FormCreate() {
  try {
    // 1. Start state, frame time, and "." as the decimal separator before any
    // file is read.
    Scheduler.GameState = StartStateFromArgument(firstParameter_);
    if (Testing.StartState) Scheduler.GameState = static_cast<std::uint8_t>(*Testing.StartState);
    if (firstParameter_ == "garage") StartGarageWithBuiltInProfile();
    Globals.FrameTime = 0;
    std::setlocale(LC_NUMERIC, "C");
    // 2. ProgramDir is the executable's folder (os::ProgramDir).
    // 3. Settings and unit texts; 4. the start-up text lists.
    ReadSettings();
    LoadUnitTexts();
    LoadStartupTexts();
    // 5.
    Globals.SelectedTrack = Testing.RaceTrack.value_or(1);
    Globals.SelectedRoute = Testing.RaceTrack ? Testing.RaceRoute : 0;
    Globals.QuickRace = false;
    Globals.Autopilot = Testing.Autopilot;

    // 6. Device information for adapter 0; the settings config.ini leaves
    // unset follow the renderer (cheaper on a software one).
    gfx::DeviceInfo& deviceInfo = owner_.CreateDeviceInfo(0, Testing.Headless);
    ApplyRendererDefaults(deviceInfo.SoftwareRenderer());

    // The render size: the resolution setting; headless or windowed runs may
    // be given another size for tests and tools.
    int width = Settings.ResWidth, height = Settings.ResHeight;
    const bool fullScreen = Settings.full_screen && !Testing.Headless;
    if (!fullScreen) {
      if (Testing.Width) width = *Testing.Width;
      if (Testing.Height) height = *Testing.Height;
    }

    // 7. The engine, its log and antialiasing.
    gfx::EngineDesc desc;
    desc.Headless = Testing.Headless;
    desc.Width = width;
    desc.Height = height;
    desc.Fullscreen = fullScreen;
    desc.Antialiasing = Settings.Antialiasing;
    desc.WindowTitle = kTitle;
    desc.FixedFrameTimeMs = Testing.FixedFrameMs;
    desc.Gamma = static_cast<float>(Settings.gamma);
    desc.VSync = Settings.vsync;
    gfx::Engine& engine = owner_.CreateEngine(desc);
    // Logged until the settings say otherwise (step 14).
    engine.SetLogEnabled(true);
    engine.SetLogFile(os::WriteDir() + "debugfile.txt");
    engine.SetAntialiasing(true, Settings.Antialiasing);

    // 8. Anisotropy no higher than the adapter offers.
    ApplyAdapterAnisotropy(deviceInfo.MaxAnisotropy());

    // 9. The window, with the application title.
    window_ = std::make_unique<app::Window>(kTitle);
    os::SetMessageBoxParent(window_->NativeHandle());

    // 10. Display start-up.
    bool ok = false;
    if (fullScreen) {
      ok = window_->Show(width, height, true) &&
           engine.InitFullscreen(width, height, static_cast<float>(Settings.gamma), window_->NativeHandle());
    } else {
      ok = window_->Show(width, height, false) && engine.InitWindowed(window_->NativeHandle());
    }
    if (!ok) {
      os::ShowError("Error", "Graphic Mode Initialize Error");
      // Nothing can be drawn without a display: stop here rather than run
      // the remaining steps against an engine that has none.
      throw StartupStopped{};
    }

    // 11. Random generators: the platform's from the clock, the game's from
    // the tick count (or the seed a test asks for).
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    SeedRandom(Testing.Seed ? *Testing.Seed : engine.TickCount());

    // 12. The adapter in the log.
    LogDeviceInfo();

    // 13. The resolution list.
    std::vector<gfx::DisplayMode> modes;
    for (int i = 0; i < deviceInfo.DisplayModeCount(); ++i) modes.push_back(deviceInfo.GetDisplayMode(i));
    Globals.DisplayModeList.Clear();
    for (std::string& key : BuildDisplayModeList(modes)) {
      Log(key);
      Globals.DisplayModeList.Add(std::move(key));
    }

    // 14. From here on the log follows the setting.
    engine.SetLogEnabled(Settings.log);

    // 15. The render size, 16. wide screen or not.
    int bits = 0, renderWidth = 0, renderHeight = 0;
    engine.GetViewport(renderWidth, renderHeight, bits);
    TakeScreenSize(renderWidth, renderHeight);
    Log("xs/ys " + std::to_string(Globals.ScreenWidth) + " x " + std::to_string(Globals.ScreenHeight));
    Log("Screen Mode : " + Globals.ScreenMode);

    // 17. The frame-rate display.
    engine.ShowFPS(Settings.show_fps, true);

    // 18. 2D drawing and text; 19. the eight fonts.
    owner_.CreateTwoD();
    CreateFonts();
    // What is created from here on is freed before the 2D objects and the
    // engine, which the log's last lines of a run still need.
    owner_.AddRelease([] { Log("quitin : done"); });

    // 20. Scene and cameras, textures, render resources part one, physics,
    // input.
    CreateCameras(owner_);
    owner_.CreateTextureFactory();
    SetUpRenderResourcesPartOne(owner_);
    SetUpPhysics(owner_);
    app::Window* inputWindow = window_->NativeHandle() != nullptr ? window_.get() : nullptr;
    input::InputEngine& input = owner_.CreateInput(inputWindow, Globals.ScreenWidth, Globals.ScreenHeight);
    // Pads with a window only: a headless run plays its script whatever is
    // plugged into the machine.
    if (inputWindow != nullptr) input.Pads().Enable();
    SetMouseWindow(inputWindow);

    // 21, 22. Particle system and fog; 23. render resources parts two and
    // three; 24, 25. the main light and the scene's options.
    SetUpSceneObjects(owner_);
    SetUpRenderResourcesPartsTwoAndThree(owner_);
    SetUpLightAndScene(owner_);

    // 26. The sound manager.
    CreateSoundManager(owner_);

    // What tests and tools asked for: a profile already loaded, timed input,
    // the state dump.
    if (!Testing.Profile.empty()) {
      CheckProfileName(Testing.Profile);
      Profile.ProfileName = Testing.Profile;
      LoadProfile();
    }
    harness_ = std::make_unique<TestHarness>(Testing);

    // 27. The idle handler runs from now on.
    created_ = true;
    return true;
  } catch (const StartupStopped&) {
    return false;
  } catch (const std::exception& e) {
    Log(std::string("start-up failed : ") + e.what());
    os::ShowError("Error", e.what());
    return false;
  }
}

void TfrmMain::LogDeviceInfo() {
  const gfx::DeviceInfo& d = *TV.DeviceInfo;
  Log("Inicjacja");
  Log("DevInfo.GetAdapterName " + d.AdapterName());
  Log("DevInfo.GetDriverName " + d.DriverName());
  Log("DevInfo.GetAdapterCount " + std::to_string(d.AdapterCount()));
  Log("DevInfo.GetAdapterID " + std::to_string(d.AdapterId()));
  Log("DevInfo.GetMaxAnisotropy " + std::to_string(d.MaxAnisotropy()));
  Log("DevInfo.GetMaxMRTCount " + std::to_string(d.MaxMRTCount()));
  Log("DevInfo.GetDisplayModeCount " + std::to_string(d.DisplayModeCount()));
  Log("DevInfo.GetMaxPixelShaderVersion " + RealText(d.MaxPixelShaderVersion()));
  Log("DevInfo.GetMaxVertexShaderVersion " + RealText(d.MaxVertexShaderVersion()));
  gfx::DisplayMode m = d.CurrentMode();
  Log("current : " + std::to_string(m.Width) + "x" + std::to_string(m.Height) + " " +
      std::to_string(m.BitsPerPixel));
}

void TfrmMain::CreateFonts() {
  const std::string* faces[] = {&Settings.font1, &Settings.font2, &Settings.font3, &Settings.font4};
  for (const ScreenFont& f : ScreenFonts()) {
    TV.Text2D->CreateFont(f.Name, *faces[f.Face - 1], ScreenFontSize(Globals.ScreenWidth, f), f.Bold,
                        f.Underline, f.Italic, f.International, f.ClearType);
  }
}

void TfrmMain::RenderSizeChanged(app::Size size) {
  if (window_->FullScreen() || size.Width <= 0 || size.Height <= 0) return;
  if (size.Width == Globals.ScreenWidth && size.Height == Globals.ScreenHeight) return;
  TakeScreenSize(size.Width, size.Height);
  if (TV.Engine) TV.Engine->Resize(size.Width, size.Height);
  if (TV.Text2D) CreateFonts();
  if (TV.Input) TV.Input->SetRenderSize(size.Width, size.Height);
  if (TV.Scene) FitScreenSurfaces();
  Log("Window resized : " + std::to_string(size.Width) + " x " + std::to_string(size.Height) + ", " +
      Globals.ScreenMode);
}

void TfrmMain::Run() {
  if (!created_) return;
  app::LoopHandlers handlers;
  handlers.Idle = [this](bool& done) { OnIdle(done); };
  handlers.KeyDown = [this](app::KeyEvent& key) { FormKeyDown(key); };
  handlers.Resized = [this](app::Size size) { RenderSizeChanged(size); };
  handlers.Close = [this] { FormClose(); };
  app::RunMessageLoop(*window_, handlers);
}

void TfrmMain::OnIdle(bool& done) {
  // In the background the game waits for the next event and does not advance.
  // An unattended run (a frame limit or an input script) owns its window's
  // frames whatever has the focus: several test windows share one bare X
  // server, where only one can hold it.
  const bool unattended = Testing.ExitAfterFrames.has_value() || !Testing.InputScript.empty();
  if (!window_->HasFocus() && !unattended) return;
  done = false;
  if (Testing.ExitAfterFrames && *Testing.ExitAfterFrames == 0) {
    window_->Close();
    return;
  }
  if (harness_) {
    // A headless window has no events: its new size is taken at once.
    auto resize = [this](int width, int height) {
      window_->SetClientSize(width, height);
      if (window_->NativeHandle() == nullptr) RenderSizeChanged({width, height});
    };
    harness_->BeforeFrame(frame_, [this](app::KeyEvent& key) { FormKeyDown(key); }, resize);
  }
  const double frameTimeMs = TV.Engine->TimeElapsed();
  if (TV.Input) TV.Input->UpdatePads(frameTimeMs);
  const bool open = scheduler_.Step(frameTimeMs);
  const bool more = harness_ ? harness_->AfterFrame(frame_) : true;
  ++frame_;
  framePacer_.WaitForNextFrame(Settings.framecap);
  if (!open || !more) window_->Close();
}

void TfrmMain::FormKeyDown(app::KeyEvent& key) {
  // Alt combinations belong to the debug build of the game's habits.
  if (!Settings.debug && key.Alt) {
    key.Key = 0;
    key.VirtualKey = 0;
  }
  if (Globals.TextEntryActive) {
    if (TypeProfileNameKey(key.VirtualKey, Globals.ProfileNameText, Globals.ProfileNameNotice)) {
      PlayUiSound("key.ogg");
    }
  }
}

void TfrmMain::FormClose() {
  if (closed_) return;
  closed_ = true;
  Log("quitin");
  // A mode still alive (the window closed by the user) goes first: its
  // destructor unloads what it holds through the objects freed below.
  scheduler_.ReleaseMode();
  Globals.HudTexts.Clear();
  Globals.DisplayModeList.Clear();
  SetMouseWindow(nullptr);
  // Everything start-up made, in reverse: sounds, light, scene objects,
  // input, physics, render resources, textures, scene, then (after "quitin :
  // done") the 2D objects, the engine and the device information.
  owner_.Release();
}

int RunProgram(int argc, char** argv) {
  os::InstallCrashHandler();
  try {
    Testing = ReadTestSettingsFromEnvironment();
    if (os::StartedByRestart()) ForRestartedRun(Testing);
  } catch (const GameError& e) {
    std::cerr << "halvexmontera: " << e.what() << '\n';
    return 2;
  }
  app::SetHeadless(Testing.Headless);
  if (Testing.Headless) {
    os::SetMessageBoxHeadless(true);
    // Silent audio: OpenAL Soft's null output, unless the run names an
    // output itself (the intro test records the mix with the wave writer).
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (Testing.Width && Testing.Height) app::SetHeadlessDesktopSize({*Testing.Width, *Testing.Height});
  }

  os::InstanceLock lock("VantorGame_Halvexmontera");
  if (!lock.Acquired()) {
    // Only a lock another copy holds means "running already"; a lock file
    // that cannot be made or opened is a different fault and says which.
    if (lock.HeldByAnother()) {
      os::ShowError("Error", "This game is running already!");
    } else {
      const std::string why = lock.ErrorText().empty() ? "the single-instance lock could not be taken" : lock.ErrorText();
      os::ShowError("Error", "The game cannot start: " + why);
    }
    return 1;
  }

  TfrmMain form(argc > 1 && argv[1] != nullptr ? argv[1] : "");
  if (!form.FormCreate()) return 1;
  form.Run();
  return 0;
}
