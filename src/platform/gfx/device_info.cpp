/*
 * Collects the adapter's name, limits and display modes into a DeviceInfo. Init takes one of two
 * paths: a fixed software description when headless is asked for or video fails to start, or SDL's
 * mode lists plus a hidden OpenGL context that is queried and destroyed again. The getters then
 * return what Init stored, without asking SDL or GL again. A process-wide mode override, if set,
 * replaces the list as Init's last step.
 */
#include "platform/gfx/device_info.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "platform/app/window.h"
#include "platform/os/log.h"

namespace gfx {
namespace {

// Holds the override shared by every DeviceInfo. As a function-local static it is built on first
// use, so start-up order doesn't matter.
std::optional<std::vector<DisplayMode>>& ModeOverride() {
  static std::optional<std::vector<DisplayMode>> modes;
  return modes;
}

// What a machine without a display reports: a plausible monitor's list,
// with refresh-rate duplicates and a 16-bit mode as real adapters have.
std::vector<DisplayMode> HeadlessModes() {
  return {{640, 480, 32},   {800, 600, 16},   {800, 600, 32},   {1024, 768, 32},
          {1024, 768, 32},  {1280, 720, 32},  {1280, 1024, 32}, {1366, 768, 32},
          {1600, 900, 32},  {1920, 1080, 32}};
}


int BitsOf(Uint32 format) {
  // 8 bits per channel in four bytes is what the modes list calls 32-bit.
  int bytes = SDL_BYTESPERPIXEL(format);
  // X8R8G8B8 uses 24 bits in SDL's count but takes four bytes, so it gives 32; RGB565 takes two
  // bytes and gives 16.
  return bytes == 4 ? 32 : SDL_BITSPERPIXEL(format);
}

}  // namespace

bool IsSoftwareRenderer(const std::string& renderer) {
  std::string r = renderer;
  // Matching is done on a lowercased copy, so "LLVMpipe" is found too. The unsigned char parameter
  // matters: std::tolower is undefined for negative values.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
         r.find("swrast") != std::string::npos || r.find("software") != std::string::npos ||
         r.find("lavapipe") != std::string::npos;
}

void DeviceInfo::OverrideDisplayModesForTests(std::optional<std::vector<DisplayMode>> modes) {
  ModeOverride() = std::move(modes);
}

// Call this after Init, which builds the list afresh and would drop the injected one. Without
// `current` the current mode stays as it was.
void DeviceInfo::InjectDisplayModes(std::vector<DisplayMode> modes, std::optional<DisplayMode> current) {
  modes_ = std::move(modes);
  if (current) current_ = *current;
}

DisplayMode DeviceInfo::GetDisplayMode(int index) const {
  if (index < 0 || index >= DisplayModeCount()) return {0, 0, 0};
  return modes_[std::size_t(index)];
}

void DeviceInfo::Init(int adapter, bool headless) {
  adapterId_ = adapter;
  bool video = false;
  if (!headless) {
    video = app::InitVideo();
    if (!video) os::LogLine("DevInfo : no video display");
  }
  if (!video) {
    adapterName_ = "Software Rasterizer";
    driverName_ = "headless";
    adapterCount_ = 1;
    maxAnisotropy_ = 0;
    maxMrtCount_ = 4;
    pixelShaderVersion_ = vertexShaderVersion_ = 3.0f;
    software_ = true;
    modes_ = HeadlessModes();
    current_ = {1920, 1080, 32};
  } else {
    // SDL returns a negative number on failure; keeping the count at 1 or more also keeps the
    // clamp's upper bound from falling below 0.
    adapterCount_ = std::max(1, SDL_GetNumVideoDisplays());
    int display = std::clamp(adapter, 0, adapterCount_ - 1);
    // Emptied first so that a second Init doesn't append to the old list.
    modes_.clear();
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(display, i, &m) == 0) modes_.push_back({m.w, m.h, BitsOf(m.format)});
    }
    SDL_DisplayMode desk;
    if (SDL_GetDesktopDisplayMode(display, &desk) == 0) current_ = {desk.w, desk.h, BitsOf(desk.format)};
    // A short-lived hidden context tells the renderer's name and limits
    // before the engine's display exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL applies the GL attributes to windows and contexts made after they are set, so the probe
    // has to come after them.
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = probe ? SDL_GL_CreateContext(probe) : nullptr;
    if (ctx) {
      // glGetString may return null, which std::string can't be built from; that becomes an empty
      // string.
      auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
      };
      adapterName_ = str(GL_RENDERER);
      driverName_ = str(GL_VENDOR) + " OpenGL " + str(GL_VERSION);
      software_ = IsSoftwareRenderer(adapterName_);
      GLint mrt = 1;
      glGetIntegerv(GL_MAX_DRAW_BUFFERS, &mrt);
      maxMrtCount_ = mrt;
      GLfloat aniso = 0;
      if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
          epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
      // On a software renderer anisotropic filtering costs many times the
      // frame time, so it is reported as absent.
      maxAnisotropy_ = software_ ? 0 : static_cast<int>(aniso);
      pixelShaderVersion_ = vertexShaderVersion_ = 3.0f;
      SDL_GL_DeleteContext(ctx);
    } else {
      adapterName_ = "no OpenGL 3.3";
      // SDL gives null when no video driver is active, hence the empty fallback.
      driverName_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
      software_ = true;
      maxAnisotropy_ = 0;
    }
    if (probe) SDL_DestroyWindow(probe);
    // With no mode read, the desktop mode stands in, so the list has at least one entry.
    if (modes_.empty()) modes_.push_back(current_);
  }
  // Applied last so that it wins over both the headless and the real list; current_ is left alone.
  if (ModeOverride()) modes_ = *ModeOverride();
}

}  // namespace gfx
