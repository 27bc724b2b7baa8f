#pragma once
// The main window TfrmMain and its three handlers: FormCreate (the whole
// start-up, in its fixed order, writing its lines to the engine log),
// FormKeyDown (profile-name typing, Alt suppression) and FormClose (the
// orderly shutdown), plus the idle handler that runs the scheduler.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/message_loop.h"
#include "platform/app/window.h"
#include "shell/scheduler.h"

namespace gfx {
class DeviceInfo;
class Engine;
class Screen2D;
class Text2D;
class TextureFactory;
}  // namespace gfx
namespace input {
class InputEngine;
}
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
  void SetUpDisplay();
  void LogDeviceInfo();

  std::string firstParameter_;
  std::unique_ptr<app::Window> window_;
  std::unique_ptr<gfx::DeviceInfo> deviceInfo_;
  std::unique_ptr<gfx::Engine> engine_;
  std::unique_ptr<gfx::Screen2D> screen2d_;
  std::unique_ptr<gfx::Text2D> text2d_;
  std::unique_ptr<gfx::TextureFactory> textureFactory_;
  std::unique_ptr<input::InputEngine> input_;
  std::unique_ptr<TestHarness> harness_;
  GameScheduler scheduler_;
  long long frame_ = 0;
  bool created_ = false;
  bool closed_ = false;
};

// The whole program: single-instance guard, start-up, message loop. Returns
// the process exit code.
int RunProgram(int argc, char** argv);
