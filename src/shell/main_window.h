#pragma once
// The main window TfrmMain and its three handlers: FormCreate (the whole
// start-up, in its fixed order, writing its lines to the engine log),
// FormKeyDown (profile-name typing, Alt suppression) and FormClose (the
// orderly shutdown), plus the idle handler that runs the scheduler.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/engine_owner.h"
#include "platform/app/message_loop.h"
#include "platform/app/window.h"
#include "platform/os/frame_pacer.h"
#include "shell/scheduler.h"

class TestHarness;

class TfrmMain {
 public:
  // firstParameter: the first command-line parameter ("" when none).
  explicit TfrmMain(std::string firstParameter);
  ~TfrmMain();
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  // Start-up. Returns false when it stopped at a failing step; the message
  // has then been shown and logged and the game must end.
  bool FormCreate();
  // Runs the message loop until the window closes (FormClose included).
  void Run();

  void FormKeyDown(app::KeyEvent& key);
  void FormClose();
  void OnIdle(bool& done);

  app::Window* MainWindow() { return window_.get(); }
  GameScheduler& ModeScheduler() { return scheduler_; }

 private:
  void CreateFonts();
  // Everything sized by the render size follows a resized window: the
  // globals the 2D layout scales with, the engine's view, the fonts, the
  // input's cursor scale and the screen-sized render surfaces.
  void RenderSizeChanged(app::Size size);
  void SetUpDisplay();
  void LogDeviceInfo();

  std::string firstParameter_;
  std::unique_ptr<app::Window> window_;
  // After the window, so the engine objects go before it; the running mode
  // is released by hand before the owner frees what it stands on.
  TEngineOwner owner_;
  std::unique_ptr<TestHarness> harness_;
  GameScheduler scheduler_;
  long long frame_ = 0;
  // The `framecap` setting, read each frame so that the options apply it at once.
  os::FramePacer framePacer_;
  bool created_ = false;
  bool closed_ = false;
};

// The whole program: single-instance guard, start-up, message loop. Returns
// the process exit code.
int RunProgram(int argc, char** argv);
