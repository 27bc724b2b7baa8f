/*
 * Runs the frame from clear to present on top of a backend chosen at construction. Drawing is
 * queued in the 2D renderer, so the methods that change the size or the target, read pixels or
 * present first flush that queue. Clear drops it instead. RenderToScreen closes the frame: it
 * returns to the screen target, presents, updates the timings and moves the current record to the
 * last one.
 */
#include "platform/gfx/engine.h"

#include <chrono>
#include <cstdio>

#include "platform/gfx/backend.h"
#include "platform/gfx/font_cache.h"
#include "platform/gfx/gl/gl_backend.h"
#include "platform/gfx/headless/headless_backend.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer2d.h"
#include "platform/gfx/scene_state.h"
#include "platform/gfx/texture_store.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace gfx {
namespace {

// The steady clock never runs backwards, so the unsigned differences taken from it don't wrap.
std::uint64_t NowNs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

constexpr const char* kFpsFont = "\x01fps";  // a name no game font can have

}  // namespace

// The two callbacks given to passes_ use renderer2d_ and backend_, which are null until the body
// fills them, so they must not run before then. The backend is made first because the texture
// store, 2D renderer and font cache are each built on a reference to it.
Engine::Engine(const EngineDesc& desc)
    : desc_(desc),
      passes_(
          [this] {
            renderer2d_->Flush();
            if (backend_->Ready()) backend_->Finish();
          },
          [this] {
            const detail::DrawCounts c = backend_->TakeDrawCounts();
            return PassTimer::Counts{double(c.Draws), double(c.Triangles)};
          }) {
  // One missing dimension resets both: 800 x 0 becomes 1024 x 768.
  if (desc_.Width <= 0 || desc_.Height <= 0) {
    desc_.Width = 1024;
    desc_.Height = 768;
  }
  width_ = desc_.Width;
  height_ = desc_.Height;
  antialiasing_ = desc_.Antialiasing > 1 ? desc_.Antialiasing : 0;
  backend_ = desc_.Headless ? detail::MakeHeadlessBackend(width_, height_) : detail::MakeGlBackend();
  textures_ = std::make_unique<detail::TextureStore>(*backend_);
  renderer2d_ = std::make_unique<detail::Renderer2D>(*backend_);
  renderer2d_->SetViewSize(width_, height_);
  fonts_ = std::make_unique<detail::FontCache>(*backend_);
  state_ = std::make_unique<detail::SceneState>();
  startNs_ = lastPresentNs_ = fpsWindowNs_ = NowNs();
}

Engine::~Engine() {
  // Textures and glyph pages go before the backend that holds them.
  fonts_.reset();
  textures_.reset();
  renderer2d_.reset();
  backend_.reset();
}

bool Engine::Headless() const { return backend_->Headless(); }

void Engine::SetLogEnabled(bool on) {
  os::SetLogEnabled(on);
}

void Engine::SetLogFile(const std::string& path) { os::OpenLog(path); }

void Engine::LogLine(const std::string& line) { os::LogLine(line); }

// Only stores the level, which the next Init call passes on as the sample count. A level of 1 or
// less is stored as 0.
void Engine::SetAntialiasing(bool on, int level) {
  antialiasing_ = on && level > 1 ? level : 0;
}

bool Engine::InitWindowed(void* window) {
  detail::DisplayRequest req;
  req.Window = window;
  req.Width = desc_.Width;
  req.Height = desc_.Height;
  req.Fullscreen = false;
  req.Samples = antialiasing_;
  req.Gamma = desc_.Gamma;
  req.VSync = desc_.VSync;
  req.Title = desc_.WindowTitle;
  std::string error;
  bool ok = backend_->InitDisplay(req, width_, height_, error);
  if (!ok) os::LogLine("Engine.InitWindowed : " + error);
  return FinishInit(ok);
}

bool Engine::InitFullscreen(int width, int height, float gamma, void* window) {
  detail::DisplayRequest req;
  req.Window = window;
  req.Width = width > 0 ? width : desc_.Width;
  req.Height = height > 0 ? height : desc_.Height;
  req.Fullscreen = true;
  req.Samples = antialiasing_;
  req.Gamma = gamma > 0 ? gamma : 1.0f;
  req.VSync = desc_.VSync;
  req.Title = desc_.WindowTitle;
  bits_ = 32;
  std::string error;
  bool ok = backend_->InitDisplay(req, width_, height_, error);
  if (!ok) os::LogLine("Engine.InitFullscreen : " + error);
  return FinishInit(ok);
}

// Shared end of both Init calls, run on failure too. Restarting the present clock keeps display
// start-up out of the first frame's time.
bool Engine::FinishInit(bool ok) {
  initialised_ = ok;
  renderer2d_->SetViewSize(width_, height_);
  lastPresentNs_ = NowNs();
  return ok;
}

void* Engine::NativeWindow() const { return backend_->NativeWindow(); }

void Engine::Resize(int width, int height) {
  // An empty size is ignored and the last usable one stays in force.
  if (width <= 0 || height <= 0) return;
  renderer2d_->Flush();
  width_ = width;
  height_ = height;
  backend_->Resize(width, height);
  // While a surface is the target the view keeps that surface's size; SetCurrentTarget("") picks
  // up the new window size later.
  if (target_.empty()) renderer2d_->SetViewSize(width_, height_);
}

void Engine::GetViewport(int& width, int& height, int& bitsPerPixel) const {
  width = width_;
  height = height_;
  bitsPerPixel = bits_;
}

void Engine::SetCurrentTarget(const std::string& name, int width, int height) {
  // Must come before target_ and the view size change, or queued 2D would land in the new target.
  renderer2d_->Flush();
  target_ = name;
  // For the screen the passed size is ignored in favour of the engine's own.
  renderer2d_->SetViewSize(name.empty() ? width_ : width, name.empty() ? height_ : height);
}

int Engine::DrawRestIntoWindow() {
  if (!backend_->Ready() || !target_.empty()) return -1;
  renderer2d_->Flush();
  const std::uint32_t handle = backend_->DrawRestIntoWindow();
  if (!handle) return -1;
  // The frame's texture changes hands (RenderSurface::TakeFrame), so its
  // entry takes the handle of the moment.
  detail::TextureEntry* entry = textures_->GetMutable(frameTextureId_);
  // The entry is made on the first successful call and reused under the same id afterwards. Handle
  // and size are refreshed on each such call, since both may have changed since the last one.
  if (!entry) {
    frameTextureId_ = textures_->AddExternal("\x01frame", width_, height_, handle);
    entry = textures_->GetMutable(frameTextureId_);
  }
  entry->Handle = handle;
  entry->Width = width_;
  entry->Height = height_;
  CountEvent("into window");
  return frameTextureId_;
}

void Engine::Clear(const Color& color) {
  // Whatever was queued before the clear would be wiped by it anyway.
  renderer2d_->Discard();
  clearColor_ = color;
  if (backend_->Ready()) backend_->BeginFrame(color);
  ++current_.Clears;
}

void Engine::DrawFps() {
  if (!fonts_->Has(kFpsFont)) fonts_->Create(kFpsFont, "DejaVu Sans Mono", 16, {});
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %.1f", fps_);
  float w = 0, h = 0;
  fonts_->Measure(text, kFpsFont, w, h);
  if (fpsBackground_) {
    std::uint32_t white = backend_->WhiteTexture();
    // The box is 8 wider and 4 taller than the text, which is drawn at (4, 2), so it has 4 pixels
    // at each side and 2 above and below. Text measuring 100 x 16 gets a box of 108 x 20. The quad
    // is queued before the text so that it lies behind it.
    const detail::Vertex2D q[4] = {{0, 0, 0, 0, 0, 0, 0, 0.6f},
                                   {w + 8, 0, 1, 0, 0, 0, 0, 0.6f},
                                   {0, h + 4, 0, 1, 0, 0, 0, 0.6f},
                                   {w + 8, h + 4, 1, 1, 0, 0, 0, 0.6f}};
    renderer2d_->AddQuad(white, q);
  }
  fonts_->Draw(*renderer2d_, text, 4, 2, Color{1, 1, 0.3f, 1}, kFpsFont);
}

void Engine::RenderToScreen() {
  // A surface still set as the target is left here, so the frame-rate display goes to the screen.
  if (!target_.empty()) SetCurrentTarget("", width_, height_);
  if (showFps_) DrawFps();
  renderer2d_->Flush();
  if (backend_->Ready()) backend_->EndFrame();
  passes_.Mark("present");
  passes_.FrameDone();
  std::uint64_t now = NowNs();
  elapsedMs_ = double(now - lastPresentNs_) / 1e6;
  lastPresentNs_ = now;
  ++fpsWindowFrames_;
  // The rate is averaged over windows of at least half a second: 30 frames in 500,000,000 ns give
  // 60. Between updates fps_ keeps its last value.
  if (now - fpsWindowNs_ >= 500'000'000ull) {
    fps_ = fpsWindowFrames_ * 1e9 / double(now - fpsWindowNs_);
    fpsWindowNs_ = now;
    fpsWindowFrames_ = 0;
  }
  ++frameCount_;
  // Scene time advances by TimeElapsed, so a fixed frame time also makes it repeatable: 16 ms adds
  // 0.016 s per frame.
  state_->TimeSeconds += TimeElapsed() / 1000.0;
  last_ = std::move(current_);
  // Needed after the move, which leaves the plain int counters at their old values.
  current_.Clear();
}

double Engine::TimeElapsed() const {
  return desc_.FixedFrameTimeMs > 0 ? desc_.FixedFrameTimeMs : elapsedMs_;
}

std::uint32_t Engine::TickCount() const {
  // The 32-bit result wraps to 0 after about 49.7 days.
  return static_cast<std::uint32_t>((NowNs() - startNs_) / 1'000'000ull);
}

void Engine::ShowFPS(bool on, bool withBackground) {
  showFps_ = on;
  fpsBackground_ = withBackground;
}

// Flushes first so that queued 2D is in the picture. If the backend isn't ready or the read fails,
// the result is opaque black at the engine's size: all bytes are zeroed, then every fourth one,
// starting at index 3, is set to 255 for alpha.
std::vector<std::uint8_t> Engine::ReadScreenPixels(int& width, int& height) {
  renderer2d_->Flush();
  textures_->DecodeDrawn2D();
  std::vector<std::uint8_t> rgba;
  width = height = 0;
  if (!backend_->Ready() || !backend_->ReadPixels(rgba, width, height)) {
    width = width_;
    height = height_;
    rgba.assign(std::size_t(width) * height * 4, 0);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  }
  return rgba;
}

void Engine::Screenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba = ReadScreenPixels(w, h);
  detail::WriteImageFile(path, w, h, rgba);
}

}  // namespace gfx
