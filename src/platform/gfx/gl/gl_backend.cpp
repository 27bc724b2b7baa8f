/*
 * Implements the Backend interface with OpenGL 3.3 in an SDL window. InitDisplay builds the
 * context, the 2D pipeline, the frame targets and then the scene resources, to which the 3D calls
 * are passed on. A frame runs from BeginFrame through drawing to EndFrame, normally into an
 * off-screen target that is then copied or gamma-corrected onto the window; DrawRestIntoWindow can
 * send the remainder straight to the window. Frame() tells the scene which framebuffer currently
 * counts as the frame, so the flags and handles it reads must be up to date before it is called.
 */
#include "platform/gfx/gl/gl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gfx/device_info.h"
#include "platform/gfx/gl/gl_scene_resources.h"
#include "platform/gfx/gl/gl_util.h"
#include "platform/os/log.h"

namespace gfx::detail {
namespace {

// Positions are pixels from the top left, turned into clip space with y flipped: in an 800 by 600
// view, (400, 150) becomes (0, 0.5).
const char* kVs2D = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uView;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uView.x * 2.0 - 1.0, 1.0 - aPos.y / uView.y * 2.0, 0.0, 1.0);
}
)";
// Multiplying by the vertex colour lets one program serve pictures, glyphs (white with coverage in
// alpha) and plain fills through the white texture.
const char* kFs2D = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";
// Shows the frame on the window with the display gamma.
const char* kVsPresent = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID & 1) * 2.0, (gl_VertexID >> 1) * 2.0);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// uInvGamma is 1 / gamma: with gamma 2, a value of 0.25 is shown as 0.5. Alpha is forced to 1
// because the window is opaque.
const char* kFsPresent = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform float uInvGamma;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vUv);
  oColor = vec4(pow(c.rgb, vec3(uInvGamma)), 1.0);
}
)";

// Methods check context_ or scene_ first, so calls made before InitDisplay do nothing or return an
// empty result. Methods that issue their own GL work call the scene's BeforeOtherDrawing first
// where draws it still holds could be affected.
class GlBackend final : public Backend {
 public:
  ~GlBackend() override { Shutdown(); }

  bool Headless() const override { return false; }
  bool Ready() const override { return context_ != nullptr; }
  void* NativeWindow() const override { return window_; }

  // A repeated call ignores the request and reports the size in use. Once the context exists, a
  // failing step fills error and runs Shutdown, so no half-built backend remains.
  bool InitDisplay(const DisplayRequest& req, int& outWidth, int& outHeight,
                   std::string& error) override {
    if (context_) {
      outWidth = width_;
      outHeight = height_;
      return true;
    }
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no video display: ") + SDL_GetError();
      return false;
    }
    // SDL applies these attributes when it creates the window and context, so they have to be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn off-screen
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // A window passed in stays the caller's: ownWindow_ remains false and Shutdown does not
    // destroy it.
    window_ = static_cast<SDL_Window*>(req.Window);
    if (!window_) {
      Uint32 flags = SDL_WINDOW_OPENGL | (req.Fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_SHOWN);
      window_ = SDL_CreateWindow(req.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 req.Width, req.Height, flags);
      if (!window_) {
        error = std::string("window cannot be opened: ") + SDL_GetError();
        return false;
      }
      ownWindow_ = true;
    } else if (req.Fullscreen) {
      SDL_SetWindowSize(window_, req.Width, req.Height);
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      Shutdown();
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive sync first: a frame that misses the refresh is shown at once
    // instead of waiting for the next one.
    if (!req.VSync || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(req.VSync ? 1 : 0);
    // In fullscreen the requested size is the frame size. Otherwise the drawable size is used,
    // since it can exceed the window size on a high-density display.
    if (req.Fullscreen) {
      width_ = req.Width;
      height_ = req.Height;
    } else {
      SDL_GL_GetDrawableSize(window_, &width_, &height_);
      // A drawable without an area would make empty frame targets, so the requested size stands
      // in.
      if (width_ <= 0 || height_ <= 0) {
        width_ = req.Width;
        height_ = req.Height;
      }
    }
    samples_ = req.Samples;
    // EndFrame divides by gamma_, so zero and negative values become 1, which means no correction.
    gamma_ = req.Gamma > 0 ? req.Gamma : 1.0f;
    try {
      program2d_ = gl::LinkProgram("2D", kVs2D, kFs2D);
      present_ = gl::LinkProgram("present", kVsPresent, kFsPresent);
    } catch (const std::exception& e) {
      error = e.what();
      Shutdown();
      return false;
    }
    view2d_ = glGetUniformLocation(program2d_, "uView");
    glGenVertexArrays(1, &vao2d_);
    glGenBuffers(1, &vbo2d_);
    glBindVertexArray(vao2d_);
    // glVertexAttribPointer records the buffer bound at that moment, so the buffer must be bound
    // before the three attributes. The offsets follow eight packed floats: position at 0, texture
    // coordinates at 8, colour at 16.
    glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(16));
    // The present pass has no vertex data, but a core profile refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &emptyVao_);
    // While bound, a sampler overrides the texture's own settings, so 2D drawing reads without
    // mipmaps and clamps at the edges although CreateTexture sets repeat.
    glGenSamplers(1, &sampler2d_);
    glSamplerParameteri(sampler2d_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler2d_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler2d_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler2d_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Reads width_, height_ and samples_, so they must be set by now.
    if (!MakeFrameTargets(error)) {
      Shutdown();
      return false;
    }
    try {
      scene_ = std::make_unique<GlSceneResources>();
    } catch (const std::exception& e) {
      error = e.what();
      Shutdown();
      return false;
    }
    // Stays 0 when the driver lacks the feature, and SetAnisotropy then clamps every request to 0.
    anisotropyMax_ = 0;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46) {
      GLfloat m = 0;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m);
      anisotropyMax_ = int(m);
    }
    // MinFilter and DrawRestIntoWindow depend on this flag.
    softwareRenderer_ = IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    BindFrame();  // 2D drawn before the first clear still goes into the frame
    os::LogLine(std::string("OpenGL : ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                " / " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    outWidth = width_;
    outHeight = height_;
    return true;
  }

  // Changes the frame, not the window; EndFrame scales when the two differ. The old frame's pixels
  // are lost, and a failure is only logged.
  void Resize(int width, int height) override {
    if (!context_ || (width == width_ && height == height_)) return;
    // Held draws belong to the old frame, so they must be issued before its targets are deleted.
    if (scene_) scene_->BeforeOtherDrawing();
    width_ = width;
    height_ = height;
    std::string error;
    if (!MakeFrameTargets(error)) os::LogLine("Engine.Resize : " + error);
    // MakeFrameTargets replaces the handles and leaves framebuffer 0 bound, so the scene needs the
    // new frame.
    if (scene_) scene_->Rebind(Frame());
  }

  // Returns 0 without a context. The pixels are tightly packed RGBA rows.
  std::uint32_t CreateTexture(int width, int height, const std::uint8_t* rgba) override {
    if (!context_) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The minifying filter reads mip levels; without them the texture would be incomplete and not
    // sample properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    if (anisotropy_ > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(anisotropy_));
    // Registers the texture so that SetAnisotropy can reach it and Shutdown can free it.
    sizes_[tex] = {width, height};
    return tex;
  }

  void UpdateTexture(std::uint32_t handle, int x, int y, int width, int height,
                     const std::uint8_t* rgba) override {
    if (!context_ || !handle) return;
    if (scene_) scene_->BeforeOtherDrawing();  // a held draw may sample it
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The smaller levels still hold the old pixels, so the whole chain is rebuilt even for a small
    // region.
    glGenerateMipmap(GL_TEXTURE_2D);
  }

  void DeleteTexture(std::uint32_t handle) override {
    if (!context_ || !handle) return;
    // Draws still held may use this texture, so they are issued before it goes.
    if (scene_) scene_->BeforeOtherDrawing();
    GLuint tex = handle;
    glDeleteTextures(1, &tex);
    sizes_.erase(handle);
  }

  // Made on first use and then shared. CreateTexture registers it in sizes_, which also gets it
  // freed at shutdown.
  std::uint32_t WhiteTexture() override {
    if (!white_ && context_) {
      const std::uint8_t px[4] = {255, 255, 255, 255};
      white_ = CreateTexture(1, 1, px);
    }
    return white_;
  }

  void BeginFrame(const Color& clear) override {
    if (!context_) return;
    // Cleared before BindFrame, because Frame() would otherwise still name the window.
    intoWindow_ = shownFromWindow_ = false;
    BindFrame();
    // glClear obeys the write masks, so a mask left off by an earlier draw would keep old colour
    // or depth.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // This clear bypassed the scene's own ClearTarget, so the scene is told about it.
    if (scene_) scene_->NoteCleared(true, true);
  }

  // count is in vertices, three to a triangle. The view size is that of the bound surface and
  // defines the pixel coordinates.
  void Draw2D(const Vertex2D* vertices, std::size_t count, std::uint32_t texture, int viewWidth,
              int viewHeight) override {
    if (!context_ || count == 0) return;
    if (scene_) scene_->BeforeOtherDrawing();
    // Into whatever is bound: the frame or a render surface.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in a transparent surface: half-opaque
    // paint over alpha 0 leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program2d_);
    // At least 1, since the vertex shader divides by both values.
    glUniform2f(view2d_, float(std::max(1, viewWidth)), float(std::max(1, viewHeight)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(0, sampler2d_);
    glBindVertexArray(vao2d_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
    std::size_t bytes = count * sizeof(Vertex2D);
    if (bytes > vboCapacity_) {
      // Growing by at least double keeps reallocation with a new size rare: with 1000 bytes held,
      // a need for 1200 gives 2000 and a need for 5000 gives 5000.
      vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
      // Orphan the store so the driver need not wait for the previous draw.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    // Left bound, the sampler would override the filter and wrap settings of later draws on unit
    // 0.
    glBindSampler(0, 0);
  }

  // The frame reaches the window in one of three ways: it is there already, it is copied pixel for
  // pixel, or it is drawn through the present program when gamma or size differs.
  void EndFrame() override {
    if (!context_) return;
    if (scene_) scene_->BeforeOtherDrawing();
    if (intoWindow_) {
      // The last pass and what followed it are in the window already.
      SDL_GL_SwapWindow(window_);
      // Reset before BindFrame so that drawing returns to the off-screen frame. shownFromWindow_
      // lets ReadPixels still find the picture in the window.
      intoWindow_ = false;
      shownFromWindow_ = true;
      BindFrame();
      return;
    }
    shownFromWindow_ = false;
    // Both the copy and the present pass read the single-sample image, so a multisampled frame
    // must be resolved first.
    Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int ww = width_, wh = height_;
    SDL_GL_GetDrawableSize(window_, &ww, &wh);
    glViewport(0, 0, ww, wh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // A plain copy can neither correct gamma nor filter while scaling, so it is used only when
    // neither is needed.
    if (gamma_ == 1.0f && ww == width_ && wh == height_) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
      glBlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    } else {
      glUseProgram(present_);
      glUniform1f(glGetUniformLocation(present_, "uInvGamma"), 1.0f / gamma_);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, colorTex_);
      glBindVertexArray(emptyVao_);
      // The shader derives corners from the vertex number: ids 0 to 2 give (-1,-1), (3,-1) and
      // (-1,3), a triangle that already covers the window.
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    SDL_GL_SwapWindow(window_);
    // Framebuffer 0 is still bound here, so without this, later drawing would land in the window.
    BindFrame();
  }

  // Returns four bytes per pixel, so 640 by 480 needs 1,228,800. The size is that of the frame.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
    if (!context_) return false;
    if (scene_) scene_->BeforeOtherDrawing();
    Resolve();
    width = width_;
    height = height_;
    rgba.resize(std::size_t(width) * height * 4);
    // A frame finished in the window is read from the window's back buffer,
    // which a software renderer keeps after the swap (see DrawRestIntoWindow).
    const bool window = intoWindow_ || shownFromWindow_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window ? 0 : resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (window) {
      // The window keeps no alpha worth reading: what it shows is opaque.
      for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    // OpenGL returns the bottom row first.
    gl::FlipRows(rgba, width, height);
    // Resolving and reading changed the framebuffer bindings, so the scene is given the frame
    // again.
    if (scene_) scene_->Rebind(Frame());
    return true;
  }

  // 3D: the GL objects live in GlSceneResources.
  std::uint32_t CreateGeometry(const float* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                               std::size_t indexCount) override {
    // 0 stands for no object, here because there is no scene yet.
    return scene_ ? scene_->CreateGeometry(vertices, vertexCount, indices, indexCount) : 0;
  }
  void DeleteGeometry(std::uint32_t geometry) override {
    if (scene_) scene_->DeleteGeometry(geometry);
  }
  std::uint32_t CreateProgram(const std::string& vertex, const std::string& fragment, std::string& error) override {
    if (!scene_) {
      error = "no OpenGL context";
      return 0;
    }
    return scene_->CreateProgram(vertex, fragment, error);
  }
  void DeleteProgram(std::uint32_t program) override {
    if (scene_) scene_->DeleteProgram(program);
  }
  void DrawGeometry(std::uint32_t geometry, std::uint32_t program, const std::vector<UniformValue>& uniforms,
                    const DrawState& state) override {
    if (scene_) scene_->DrawGeometry(geometry, program, uniforms, state);
  }
  void DrawTriangles(const float* vertices, std::size_t vertexCount, std::uint32_t program,
                     const std::vector<UniformValue>& uniforms, const DrawState& state) override {
    if (scene_) scene_->DrawTriangles(vertices, vertexCount, program, uniforms, state);
  }
  std::uint32_t CreateTarget(int width, int height, int format, bool cube, std::uint32_t& texture) override {
    // Cleared first, so the caller reads 0 when no scene exists.
    texture = 0;
    if (!scene_) return 0;
    std::uint32_t t = scene_->CreateTarget(width, height, format, cube, texture);
    scene_->Rebind(Frame());
    return t;
  }
  // The side is limited by both textures and renderbuffers, so the smaller limit counts: 16384 and
  // 8192 give 8192. If the queries yield nothing, the base class value is used.
  int MaxTargetSide(bool cube) const override {
    if (!context_) return Backend::MaxTargetSide(cube);
    GLint texture = 0, renderbuffer = 0;
    glGetIntegerv(cube ? GL_MAX_CUBE_MAP_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    const int side = std::min(texture, renderbuffer);
    return side > 0 ? side : Backend::MaxTargetSide(cube);
  }
  void DeleteTarget(std::uint32_t target) override {
    if (!scene_) return;
    scene_->DeleteTarget(target);
    scene_->Rebind(Frame());
  }
  // Target 0 stands for the frame, which is how BindFrame uses it.
  void BindTarget(std::uint32_t target, int face) override {
    if (scene_) scene_->BindTarget(target, face, Frame());
  }
  void ClearTarget(const Color& color, bool clearColor, bool clearDepth) override {
    if (scene_) scene_->ClearTarget(color.r, color.g, color.b, color.a, clearColor, clearDepth);
  }
  void CopyFrameToTarget(std::uint32_t target) override {
    if (scene_) scene_->CopyFrameToTarget(target, Frame());
  }
  // Only a software renderer: there the present's copy costs a full-screen
  // pass and the window's back buffer is plain memory the swap copies out
  // and keeps, so the frame shown stays readable for screenshots. A GPU
  // copies the frame for next to nothing and may hand the window a
  // different buffer after each swap, so there the frame is shown as it is.
  std::uint32_t DrawRestIntoWindow() override {
    // The present step is skipped on this path, so nothing may depend on it: no multisampling to
    // resolve, no gamma to apply and, below, no scaling. A return of 0 means the frame goes on
    // off-screen.
    if (!scene_ || !softwareRenderer_ || intoWindow_ || frameFbo_ != resolveFbo_ || gamma_ != 1.0f) return 0;
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &ww, &wh);
    if (ww != width_ || wh != height_) return 0;
    // Must be set before Frame() is called, which then names framebuffer 0 instead of the
    // off-screen one.
    intoWindow_ = true;
    scene_->BindTarget(0, 0, Frame());
    // The picture so far is still in this texture, and the caller gets it to draw from.
    return colorTex_;
  }
  std::uint32_t SwapFrameWithTarget(std::uint32_t target) override {
    // A multisampled frame is drawn into a buffer no texture can stand in
    // for: that frame is copied. Nor is the frame's texture handed away
    // while the window is being drawn from it.
    if (!scene_ || frameFbo_ != resolveFbo_ || intoWindow_) return 0;
    // Offers the frame's colour texture and its size in exchange for the target's; 0 means no
    // exchange took place.
    const GLuint taken = scene_->ExchangeColourTexture(target, colorTex_, width_, height_);
    if (taken) {
      const GLuint handed = colorTex_;
      // From here DeleteFrameTargets frees the texture taken and no longer the one handed over.
      colorTex_ = taken;
      glBindTexture(GL_TEXTURE_2D, colorTex_);
      // The incoming texture may carry other filter settings, and the present pass samples it with
      // its own.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      // The framebuffer still points at the texture given away, so the new one must be attached
      // before anything is drawn.
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
      scene_->Rebind(Frame());
      return handed;
    }
    scene_->Rebind(Frame());
    return 0;
  }
  bool ReadTarget(std::uint32_t target, int face, std::vector<std::uint8_t>& rgba, int& width,
                  int& height) override {
    return scene_ && scene_->ReadTarget(target, face, rgba, width, height, Frame());
  }
  int SetAnisotropy(int level) override {
    if (!context_) return 0;
    // Held draws were requested under the old filtering, so they are issued first.
    if (scene_) scene_->BeforeOtherDrawing();
    // A request for 16 on hardware that allows 8 gives 8, which is also returned. Assigned before
    // the loop because MinFilter reads it.
    anisotropy_ = std::clamp(level, 0, anisotropyMax_);
    for (auto& [tex, size] : sizes_) {
      glBindTexture(GL_TEXTURE_2D, tex);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter());
      if (anisotropyMax_ > 0)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(std::max(1, anisotropy_)));
    }
    return anisotropy_;
  }
  void SetTargetFilter(std::uint32_t target, bool nearest) override {
    if (scene_) scene_->SetTargetFilter(target, nearest);
  }
  void Finish() override {
    if (context_) glFinish();
  }
  DrawCounts TakeDrawCounts() override { return scene_ ? scene_->TakeDrawCounts() : DrawCounts{}; }

 private:
  // While the rest of a frame goes into the window, the window is what
  // "the frame" binds.
  GlFrame Frame() const { return {intoWindow_ ? 0u : frameFbo_, resolveFbo_, width_, height_}; }

  // Minified textures blend two mip levels, except on a software renderer
  // without anisotropic filtering: there each blend of two levels doubles
  // the texel reads of every textured pixel (about a fifth of the scenery's
  // time), while the step between two levels is hard to see on
  // the street's textures.
  GLint MinFilter() const {
    return softwareRenderer_ && anisotropy_ <= 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  }

  // The frame is drawn into an off-screen target (multisampled when asked)
  // and shown at present: the last frame stays readable for screenshots and
  // the post effects can copy it.
  bool MakeFrameTargets(std::string& error) {
    // Old targets go first, since the handles below are overwritten. On failure the new ones stay
    // in the fields for a later DeleteFrameTargets.
    DeleteFrameTargets();
    glGenTextures(1, &colorTex_);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited to what the driver allows: 8 requested with a maximum of 4 gives 4. A result of 0 or
    // 1 means no multisampling.
    int samples = std::min(samples_, int(maxSamples));
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    if (samples > 1) {
      // Attachments of one framebuffer must agree in sample count, so depth is multisampled along
      // with colour. The resolve framebuffer then has colour only.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_, height_);
      glGenRenderbuffers(1, &msColorRb_);
      glBindRenderbuffer(GL_RENDERBUFFER, msColorRb_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
      glGenFramebuffers(1, &frameFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorRb_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
      // Equal handles are the sign for a frame without multisampling, which Resolve,
      // DrawRestIntoWindow and SwapFrameWithTarget test.
      frameFbo_ = resolveFbo_;
    }
    // Checks the framebuffer still bound, which in both branches is the one drawn into.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Callers have to bind the frame again afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      error = "frame target is incomplete (status " + std::to_string(status) + ")";
      return false;
    }
    return true;
  }

  void DeleteFrameTargets() {
    // Without multisampling both names are the same framebuffer, which must be deleted only once.
    // Zeroing the handles at the end makes a second call harmless.
    if (frameFbo_ && frameFbo_ != resolveFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (msColorRb_) glDeleteRenderbuffers(1, &msColorRb_);
    frameFbo_ = resolveFbo_ = colorTex_ = depthRb_ = msColorRb_ = 0;
  }

  // Goes through the scene once it exists, so that the scene knows what is bound. The direct path
  // serves the time before that.
  void BindFrame() {
    if (scene_) {
      scene_->BindTarget(0, 0, Frame());
      return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, width_, height_);
  }

  // Averages the samples into colorTex_. It leaves framebuffer 0 bound when it copies and the
  // binding untouched when it returns early, so callers bind what they need next.
  void Resolve() {
    if (frameFbo_ == resolveFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // GL objects can only be deleted while their context lives, so they go before it, and the window
  // goes last. Without a context only the window part runs.
  void Shutdown() {
    if (context_) {
      scene_.reset();
      DeleteFrameTargets();
      for (auto& [tex, size] : sizes_) {
        GLuint t = tex;
        glDeleteTextures(1, &t);
      }
      sizes_.clear();
      if (vbo2d_) glDeleteBuffers(1, &vbo2d_);
      if (vao2d_) glDeleteVertexArrays(1, &vao2d_);
      if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
      if (sampler2d_) glDeleteSamplers(1, &sampler2d_);
      if (program2d_) glDeleteProgram(program2d_);
      if (present_) glDeleteProgram(present_);
      SDL_GL_DeleteContext(context_);
      context_ = nullptr;
    }
    if (window_ && ownWindow_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    ownWindow_ = false;
  }

  SDL_Window* window_ = nullptr;
  bool ownWindow_ = false;
  SDL_GLContext context_ = nullptr;
  // The frame size, which may differ from the window's drawable size.
  int width_ = 0, height_ = 0, samples_ = 0;
  float gamma_ = 1.0f;
  GLuint program2d_ = 0, present_ = 0, vao2d_ = 0, vbo2d_ = 0, emptyVao_ = 0, sampler2d_ = 0;
  GLint view2d_ = -1;
  // Size of the 2D vertex buffer in bytes; it never shrinks while drawing.
  std::size_t vboCapacity_ = 0;
  // Drawing goes to frameFbo_, while colorTex_ hangs on resolveFbo_. msColorRb_ is 0 without
  // multisampling.
  GLuint frameFbo_ = 0, resolveFbo_ = 0, colorTex_ = 0, depthRb_ = 0, msColorRb_ = 0;
  std::uint32_t white_ = 0;
  std::unique_ptr<GlSceneResources> scene_;
  int anisotropy_ = 0, anisotropyMax_ = 0;
  bool softwareRenderer_ = false;
  // The rest of this frame goes into the window (DrawRestIntoWindow); the
  // frame shown last was finished there.
  bool intoWindow_ = false, shownFromWindow_ = false;
  // Holds the textures made by CreateTexture and not yet deleted; frame and scene textures are not
  // in it.
  std::map<std::uint32_t, std::pair<int, int>> sizes_;
};

}  // namespace

// Opens no window and no context; Ready() stays false until InitDisplay succeeds.
std::unique_ptr<Backend> MakeGlBackend() { return std::make_unique<GlBackend>(); }

}  // namespace gfx::detail
