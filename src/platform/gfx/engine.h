#pragma once
// The engine: display start-up, frame begin and present, frame timing,
// screenshots, the frame record. Every other gfx object is created from it
// (they take an Engine&) and must be destroyed before it.
//
// Two backends behind one surface: OpenGL 3.3 core (an SDL window with a GL
// context) and headless (no window, no GPU: sizes and records only). The
// backend is chosen by EngineDesc::Headless at construction.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/draw_record.h"
#include "platform/gfx/pass_timer.h"

namespace gfx {

namespace detail {
class Backend;
class TextureStore;
class Renderer2D;
class FontCache;
struct SceneState;
}  // namespace detail

// Zero fields mean "default".
struct EngineDesc {
  bool Headless = false;
  int Width = 0;   // render size used when the engine opens its own window
  int Height = 0;  // (default 1024 x 768) and the headless render size
  bool Fullscreen = false;
  int Antialiasing = 0;  // multisample count; 0 or 1 means off
  std::string WindowTitle = "Halvexmontera";
  // Milliseconds every frame reports from TimeElapsed; 0 measures real time.
  // For deterministic runs and tests.
  double FixedFrameTimeMs = 0;
  float Gamma = 1.0f;
  // Present in step with the display's refresh (adaptive where the driver
  // offers it, so a late frame is shown at once instead of a refresh later).
  bool VSync = false;
  // Keep the frame record's items (every 2D call with its text, colours and
  // texture) and its named events (effects, surfaces, copies, passes). The
  // counts (scene renders, mesh draws, post passes, surface renders...) are
  // kept either way. Tests that read the record ask for it; the game never
  // reads it, so its headless runs do not pay for it.
  bool RecordDraws = false;
};

class Engine {
 public:
  explicit Engine(const EngineDesc& desc = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  bool Headless() const;


  // The four debug-log switches. Any switch on enables the log lines
  // (os::SetLogEnabled); all off disables them.
  // Whether lines reach the engine log (the `log` setting).
  void SetLogEnabled(bool on);
  // Opens the engine log (os::OpenLog). Lines go through os::LogLine.
  void SetLogFile(const std::string& path);
  void LogLine(const std::string& line);

  // Antialiasing is fixed when the display starts; call before Init*.
  void SetAntialiasing(bool on, int level);
  int Antialiasing() const { return antialiasing_; }

  // Display start-up. `window` is an SDL_Window* created with SDL_WINDOW_OPENGL
  // (app::Window::NativeHandle()); null makes the engine open its own window
  // (see NativeWindow). Windowed rendering takes the window's client size.
  // Returns false (and logs why) when no display can be started.
  bool InitWindowed(void* window);
  // Full screen at width x height (0: the description's size), 32-bit colour.
  bool InitFullscreen(int width, int height, float gamma, void* window);
  bool Initialised() const { return initialised_; }
  // The SDL_Window* in use (the one handed in or the engine's own); null headless.
  void* NativeWindow() const;
  // Tells the engine the window's client area changed size.
  void Resize(int width, int height);

  // Render size in pixels (ScreenWidth, ScreenHeight); the third value the
  // original returned (colour depth) is bits per pixel.
  void GetViewport(int& width, int& height, int& bitsPerPixel) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Frame begin: clears colour and depth of the screen.
  void Clear(const Color& color = kBlack);
  // Ends the frame: draws pending 2D, the frame-rate display, shows the
  // frame, and closes the frame record (LastFrame()).
  void RenderToScreen();
  void Present() { RenderToScreen(); }

  // Milliseconds between the last two presents (the fixed frame time when set).
  double TimeElapsed() const;
  // Milliseconds since the engine was created.
  std::uint32_t TickCount() const;
  // Frames presented since the engine was created.
  std::uint64_t FrameCount() const { return frameCount_; }
  double FramesPerSecond() const { return fps_; }

  // For the frame's last full-screen pass: from now until the present,
  // drawing goes straight into the window, and the pass reads the frame so
  // far from the texture whose id this returns (the present then has no
  // copy to make). -1 where the frame must be shown by the copy (see
  // detail::Backend::DrawRestIntoWindow); then nothing changed and the pass
  // draws into the frame as usual.
  int DrawRestIntoWindow();

  // Frame-rate display in the top-left corner, drawn by RenderToScreen.
  void ShowFPS(bool on, bool withBackground = true);
  bool FPSShown() const { return showFps_; }

  // Writes the current frame (what has been drawn since the last Clear, or
  // the last presented frame when nothing new was drawn) as PNG, or JPEG for
  // ".jpg"/".jpeg" (and BMP for ".bmp"). The headless backend writes the
  // frame's recorded 2D boxes, gradients and lines over the clear colour.
  // Throws GameError when the file cannot be written.
  void Screenshot(const std::string& path);
  // The same pixels, RGBA rows top to bottom.
  std::vector<std::uint8_t> ReadScreenPixels(int& width, int& height);

  // The frame being recorded (since the last present) and the last one
  // presented; items and events only while Recording() (EngineDesc::RecordDraws).
  DrawRecord& Record() { return current_; }
  bool Recording() const { return desc_.RecordDraws; }
  void SetRecording(bool on) { desc_.RecordDraws = on; }
  // Counts a named event of the record while recording.
  void CountEvent(std::string_view event, int n = 1) {
    if (desc_.RecordDraws) current_.Count(event, n);
  }
  const DrawRecord& LastFrame() const { return last_; }

  // Per-pass timing for the frame benchmark (off unless turned on); the
  // present books itself as "present".
  PassTimer& Passes() { return passes_; }

  // For the other gfx objects.
  detail::Backend& Backend() { return *backend_; }
  detail::TextureStore& Textures() { return *textures_; }
  detail::Renderer2D& Renderer2D() { return *renderer2d_; }
  detail::FontCache& Fonts() { return *fonts_; }
  detail::SceneState& State() { return *state_; }
  // The render surface 2D and 3D drawing currently go to; empty for the screen.
  const std::string& CurrentTarget() const { return target_; }
  // Switches drawing to a target of the given size (empty name: the screen).
  // Pending 2D goes out first, to the target it was drawn for.
  void SetCurrentTarget(const std::string& name, int width, int height);

 private:
  bool FinishInit(bool ok);
  void DrawFps();

  EngineDesc desc_;
  std::unique_ptr<detail::Backend> backend_;
  std::unique_ptr<detail::TextureStore> textures_;
  std::unique_ptr<detail::Renderer2D> renderer2d_;
  std::unique_ptr<detail::FontCache> fonts_;
  std::unique_ptr<detail::SceneState> state_;
  int antialiasing_ = 0;
  bool initialised_ = false;
  int width_ = 1024, height_ = 768, bits_ = 32;
  bool showFps_ = false, fpsBackground_ = true;
  std::uint64_t startNs_ = 0, lastPresentNs_ = 0, fpsWindowNs_ = 0;
  int fpsWindowFrames_ = 0;
  int frameTextureId_ = -1;  // the frame's texture, as DrawRestIntoWindow hands it out
  double elapsedMs_ = 0, fps_ = 0;
  std::uint64_t frameCount_ = 0;
  Color clearColor_ = kBlack;
  std::string target_;
  DrawRecord current_, last_;
  PassTimer passes_;
};

}  // namespace gfx
