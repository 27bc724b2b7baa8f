/*
 * Keeps the GL objects a 3D scene is drawn with (geometry, linked programs, render targets) in
 * maps keyed by small integer ids, and issues the draws that use them. A draw looks up its ids,
 * puts the program in use, applies uniforms and then state, and ends in one GL draw call; on a
 * depth target it is sent through a small built-in depth program instead. Background draws that
 * come right after a full clear are held back and painted later, only where nothing nearer has
 * landed. That postponement rests on held_, fresh_ and bound_, so operations that switch targets,
 * delete objects or read pixels first call BeforeOtherDrawing. CreateTarget and
 * ExchangeColourTexture leave their own framebuffer bound without touching bound_, so BindTarget
 * or Rebind has to come before the next draw.
 */
#include "platform/gfx/gl/gl_scene_resources.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/gl/gl_util.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace gfx::detail {
namespace {

// Shadow maps only need depth: whatever effect a caster has, a depth target
// draws it with this small program, so a car's paint shader never runs for
// the thousands of shadow-map pixels (llvmpipe shades every one of them).
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv0;
uniform mat4 WorldViewProjection;
uniform vec4 UvTransform;
out vec2 vUv;
void main() {
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  gl_Position = WorldViewProjection * vec4(aPos, 1.0);
}
)";
// A negative AlphaRef turns the alpha test off. DrawDepthOnly passes -1 for casters that give no
// value, so those write depth over their whole triangles.
const char* kDepthFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform float AlphaRef;
void main() {
  if (AlphaRef >= 0.0 && HasTexture0 != 0 && texture(Texture0, vUv).a < AlphaRef) discard;
}
)";

constexpr int kFormatRgba8 = 0;
constexpr int kFormatRgba16F = 1;
constexpr int kFormatDepth = 2;
// Ten floats make a 40-byte vertex. Buffer sizes, the attribute stride and the copies of held
// vertices all derive from this number.
constexpr int kVertexFloats = 10;  // position, normal, uv0, uv1

// The vertex array to fill and its GL_ARRAY_BUFFER must both be bound beforehand, because
// glVertexAttribPointer records the buffer bound at that moment. Offsets are in bytes: the normal
// starts after 3 floats (12), uv0 after 6 (24) and uv1 after 8 (32).
void SetVertexLayout() {
  const GLsizei stride = kVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
}

// Uniforms of these types are the ones CreateProgram gives a texture unit; a new sampler type in a
// shader has to be added here and in the bind choices of ApplyUniforms.
bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW;
}

// The first match wins. The pointer leads into the caller's vector, so it holds only while that
// vector is not changed.
const UniformValue* Find(const std::vector<UniformValue>& uniforms, const char* name) {
  for (const UniformValue& u : uniforms)
    if (u.Name == name) return &u;
  return nullptr;
}

}  // namespace

GlSceneResources::GlSceneResources() {
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  SetVertexLayout();
  glBindVertexArray(0);

  // White is the fallback for 2D samplers without a usable texture: multiplying a colour by it
  // changes nothing.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // A black cube stands in for a reflection that is switched off (the
  // game binds a 2D "blacktex" to cube samplers then).
  const std::uint8_t black[4] = {0, 0, 0, 255};
  glGenTextures(1, &blackCube_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, blackCube_);
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // A sampler object overrides the texture's own settings on its unit, so one depth texture can be
  // read plainly through sampler2D and compared through sampler2DShadow. The comparison gives 1
  // when the reference is not beyond the stored depth: stored 0.4 against reference 0.5 gives 0,
  // in shadow. The border depth of 1 makes lookups outside the map count as lit.
  glGenSamplers(1, &comparingSampler_);
  glSamplerParameteri(comparingSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(comparingSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(comparingSampler_, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glSamplerParameteri(comparingSampler_, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glSamplerParameteri(comparingSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glSamplerParameteri(comparingSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float farDepth[4] = {1, 1, 1, 1};
  glSamplerParameterfv(comparingSampler_, GL_TEXTURE_BORDER_COLOR, farDepth);

  std::string error;
  // Going through CreateProgram gives the depth program the same uniform table as an effect, so
  // ApplyUniforms can serve both. Its entry is then taken out of the map so that no id reaches it;
  // the GL program lives on in depth_, which the destructor deletes separately.
  std::uint32_t id = CreateProgram(kDepthVertex, kDepthFragment, error);
  if (!id) throw GameError("OpenGL : the shadow-map program does not compile: " + error);
  depth_ = programs_[id];
  programs_.erase(id);
}

GlSceneResources::~GlSceneResources() {
  for (auto& [id, g] : geometries_) {
    glDeleteVertexArrays(1, &g.Vao);
    glDeleteBuffers(1, &g.Vbo);
    glDeleteBuffers(1, &g.Ebo);
  }
  for (auto& [id, p] : programs_) glDeleteProgram(p.Id);
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.Fbo);
    // This is whichever texture the target holds now, including one handed over through
    // ExchangeColourTexture.
    glDeleteTextures(1, &t.Texture);
    if (t.Depth) glDeleteRenderbuffers(1, &t.Depth);
  }
  if (depth_.Id) glDeleteProgram(depth_.Id);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &blackCube_);
  glDeleteSamplers(1, &comparingSampler_);
}

// The arrays are copied into GL buffers, so the caller may free them afterwards. vertexCount
// counts whole vertices of ten floats, not floats.
std::uint32_t GlSceneResources::CreateGeometry(const float* vertices, std::size_t vertexCount,
                                               const std::uint32_t* indices, std::size_t indexCount) {
  Geometry g;
  glGenVertexArrays(1, &g.Vao);
  glGenBuffers(1, &g.Vbo);
  glGenBuffers(1, &g.Ebo);
  glBindVertexArray(g.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * kVertexFloats * sizeof(float)), vertices, GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so it must be made while g.Vao is
  // bound; draws then need to bind only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(std::uint32_t)), indices, GL_STATIC_DRAW);
  SetVertexLayout();
  glBindVertexArray(0);
  g.IndexCount = GLsizei(indexCount);
  std::uint32_t id = nextGeometry_++;
  geometries_[id] = g;
  return id;
}

// Held draws name their geometry by id, so they are painted before the id disappears. An unknown
// id is ignored.
void GlSceneResources::DeleteGeometry(std::uint32_t geometry) {
  BeforeOtherDrawing();
  auto it = geometries_.find(geometry);
  if (it == geometries_.end()) return;
  glDeleteVertexArrays(1, &it->second.Vao);
  glDeleteBuffers(1, &it->second.Vbo);
  glDeleteBuffers(1, &it->second.Ebo);
  geometries_.erase(it);
}

// Links the two shaders, then asks GL for the active uniforms and builds a name-to-slot table from
// them. A failed link returns 0 with the message in error, and error is left alone on success.
std::uint32_t GlSceneResources::CreateProgram(const std::string& vertex, const std::string& fragment,
                                              std::string& error) {
  Program p;
  try {
    p.Id = gl::LinkProgram("effect", vertex, fragment);
  } catch (const std::exception& e) {
    error = e.what();
    return 0;
  }
  GLint count = 0;
  glGetProgramiv(p.Id, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i acts on the program in use, so it must be current before the sampler units are
  // assigned below.
  glUseProgram(p.Id);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.Id, GLuint(i), sizeof name, &len, &size, &type, name);
    std::string n(name, std::size_t(len));
    // GL reports an array under the name of its first element. "Weights[0]" is stored as
    // "Weights", so callers use the plain name.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
    Slot s;
    s.Location = glGetUniformLocation(p.Id, n.c_str());
    s.Type = type;
    if (IsSampler(type)) {
      // Units are handed out in the order samplers are found, 0, 1, 2 and so on, and stay fixed
      // for the program's life. ApplyUniforms later only has to bind textures to them.
      s.Unit = unit++;
      glUniform1i(s.Location, s.Unit);
      p.Samplers.push_back(s);
    }
    p.Uniforms[n] = s;
  }
  glUseProgram(0);
  std::uint32_t id = nextProgram_++;
  programs_[id] = std::move(p);
  return id;
}

void GlSceneResources::DeleteProgram(std::uint32_t program) {
  BeforeOtherDrawing();
  auto it = programs_.find(program);
  if (it == programs_.end()) return;
  glDeleteProgram(it->second.Id);
  programs_.erase(it);
}

// Returns null for an unknown id, including the 0 of a failed CreateProgram, and the draw methods
// then skip the draw. The pointer is good until that program is deleted.
const GlSceneResources::Program* GlSceneResources::UseProgram(std::uint32_t program) {
  auto it = programs_.find(program);
  if (it == programs_.end()) return nullptr;
  glUseProgram(it->second.Id);
  return &it->second;
}

// The program must already be in use. The type declared in the shader, not the type of the given
// value, decides which GL call is made, and names the program does not have are skipped, so one
// list can serve several programs.
void GlSceneResources::ApplyUniforms(const Program& p, const std::vector<UniformValue>& uniforms) {
  // One bit per texture unit that received a texture in this call; the loop at the end gives the
  // remaining units a fallback.
  std::uint64_t given = 0;
  for (const UniformValue& u : uniforms) {
    auto it = p.Uniforms.find(u.Name);
    if (it == p.Uniforms.end()) continue;
    const Slot& s = it->second;
    const bool isInt = u.Type == UniformValue::Kind::Int;
    switch (s.Type) {
      case GL_FLOAT: glUniform1f(s.Location, isInt ? float(u.I) : u.F[0]); break;
      case GL_FLOAT_VEC2: glUniform2fv(s.Location, 1, u.F); break;
      case GL_FLOAT_VEC3: glUniform3fv(s.Location, 1, u.F); break;
      case GL_FLOAT_VEC4: glUniform4fv(s.Location, 1, u.F); break;
      // No transposing is asked for, so the sixteen floats are taken column by column.
      case GL_FLOAT_MAT4: glUniformMatrix4fv(s.Location, 1, GL_FALSE, u.F); break;
      case GL_INT:
      case GL_BOOL: glUniform1i(s.Location, isInt ? u.I : (u.F[0] != 0.0f ? 1 : 0)); break;
      default:
        if (s.Unit >= 0 && (u.Type == UniformValue::Kind::Texture || u.Type == UniformValue::Kind::CubeTexture)) {
          GLuint h = u.Texture;
          glActiveTexture(GLenum(GL_TEXTURE0 + s.Unit));
          // A texture name belongs to the kind it was first bound as, and binding it as another
          // kind is a GL error. A 2D texture given to a cube sampler is therefore replaced by the
          // black cube, and a cube given to a 2D sampler by white.
          if (s.Type == GL_SAMPLER_CUBE) {
            glBindTexture(GL_TEXTURE_CUBE_MAP, h && IsCubeTexture(h) ? h : blackCube_);
          } else {
            glBindTexture(GL_TEXTURE_2D, h && !IsCubeTexture(h) ? h : white_);
          }
          if (s.Type == GL_SAMPLER_2D_SHADOW && s.Unit < 64) {
            glBindSampler(GLuint(s.Unit), comparingSampler_);
            comparingUnits_ |= std::uint64_t(1) << s.Unit;
          }
          if (s.Unit < 64) given |= std::uint64_t(1) << s.Unit;
        }
        break;
    }
  }
  // Samplers the draw did not give keep nothing stale from an earlier draw.
  for (const Slot& s : p.Samplers) {
    if (s.Unit < 64 && (given >> s.Unit & 1)) continue;
    glActiveTexture(GLenum(GL_TEXTURE0 + s.Unit));
    if (s.Type == GL_SAMPLER_CUBE) glBindTexture(GL_TEXTURE_CUBE_MAP, blackCube_);
    else glBindTexture(GL_TEXTURE_2D, white_);
  }
  glActiveTexture(GL_TEXTURE0);
}

// A sampler object stays on its unit after the draw and would impose depth comparison on the next
// texture there. The mask is shifted until empty: with the value 4, units 0 and 1 are passed over,
// unit 2 is released, and the loop ends with the mask at zero.
void GlSceneResources::ReleaseComparingSamplers() {
  for (int unit = 0; comparingUnits_; ++unit, comparingUnits_ >>= 1)
    if (comparingUnits_ & 1) glBindSampler(GLuint(unit), 0);
}

void GlSceneResources::ApplyState(const DrawState& state) {
  if (state.Blend == 0) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Blend 2 adds the source weighted by its alpha, 3 takes colour already multiplied by alpha,
    // and other non-zero values mix normally. The normal mix treats alpha separately to keep an
    // opaque target opaque: alpha 0.5 over 1.0 gives 0.5 + 0.5 = 1.0, where the colour factors
    // would give 0.25 + 0.5 = 0.75.
    if (state.Blend == 2) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else if (state.Blend == 3) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (state.DepthTest) {
    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass: DrawHeldBackground draws at exactly the cleared value of 1.0.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // With the depth test disabled GL writes no depth, whatever this mask says.
  glDepthMask(state.DepthWrite ? GL_TRUE : GL_FALSE);
  // Models are wound clockwise seen from the front in the left-handed world.
  glFrontFace(mirrored_ ? GL_CCW : GL_CW);
  if (state.Cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(state.Cull == 2 ? GL_FRONT : GL_BACK);
  }
}

// Paints the postponed draws in the order they came, so background layers stack as submitted. The
// range below forces each fragment to depth 1.0: a pixel covered at 0.97 rejects it, since 1.0 is
// greater, while an untouched pixel at 1.0 accepts it.
void GlSceneResources::DrawHeldBackground() {
  if (held_.empty()) return;
  // Only where the depth is still the cleared far value: everything drawn
  // since covers the background exactly where it would have been painted
  // over it.
  glDepthRange(1.0, 1.0);
  for (HeldDraw& d : held_) {
    // These override what the draw asked for. Without the test the background would cover the
    // scene.
    d.State.DepthTest = true;
    d.State.DepthWrite = false;
    // Geometry 0 marks a held draw that carries its own vertices instead of naming stored
    // geometry.
    if (d.Geometry) {
      auto g = geometries_.find(d.Geometry);
      const Program* p = g == geometries_.end() ? nullptr : UseProgram(d.Program);
      if (!p) continue;
      ApplyUniforms(*p, d.Uniforms);
      ApplyState(d.State);
      glBindVertexArray(g->second.Vao);
      glDrawElements(GL_TRIANGLES, g->second.IndexCount, GL_UNSIGNED_INT, nullptr);
      Count(g->second.IndexCount);
      ReleaseComparingSamplers();
    } else {
      DrawStream(d.Vertices.data(), d.Vertices.size() / kVertexFloats, d.Program, d.Uniforms, d.State);
    }
  }
  glDepthRange(0.0, 1.0);
  held_.clear();
}

// Call this before anything that would change what held draws depend on: the bound target, the
// depth buffer, or the objects they name. It also ends the period in which new background draws
// may be held.
void GlSceneResources::BeforeOtherDrawing() {
  DrawHeldBackground();
  fresh_ = false;
}

void GlSceneResources::NoteCleared(bool color, bool depth) {
  // Whatever was held lay in the pixels the clear has just wiped.
  if (color) held_.clear();
  // Both clears are needed: unless the depth was reset too, a far value would not tell which
  // pixels are still untouched.
  fresh_ = color && depth && !DepthOnly();
}

bool GlSceneResources::DepthOnly() const {
  auto it = targets_.find(bound_);
  return it != targets_.end() && it->second.Format == kFormatDepth;
}

// Draws a caster with depth_ in place of its own program, picking from its uniforms the few that
// the depth program knows. Without a usable matrix nothing is drawn.
void GlSceneResources::DrawDepthOnly(GLuint vao, bool indexed, GLsizei count,
                                     const std::vector<UniformValue>& uniforms, const DrawState& state) {
  if (!state.DepthWrite) return;  // blended parts leave no depth
  glUseProgram(depth_.Id);
  std::vector<UniformValue> u;
  const UniformValue* wvp = Find(uniforms, "WorldViewProjection");
  // A caster without its own world matrix product may supply only ViewProjection; it is passed on
  // under the name the depth shader reads.
  if (!wvp) wvp = Find(uniforms, "ViewProjection");
  if (!wvp) return;
  u.push_back(*wvp);
  u.back().Name = "WorldViewProjection";
  for (const char* name : {"UvTransform", "Texture0", "HasTexture0", "AlphaRef"})
    if (const UniformValue* x = Find(uniforms, name)) u.push_back(*x);
  // Uniforms keep their value in a program between draws, so a missing one must be set or the
  // previous caster's would apply. The shader multiplies the coordinates by zw, hence a scale of
  // 1.
  if (!Find(uniforms, "UvTransform")) {
    UniformValue t{"UvTransform", UniformValue::Kind::Vec4};
    t.F[2] = t.F[3] = 1;
    u.push_back(t);
  }
  if (!Find(uniforms, "AlphaRef")) {
    UniformValue a{"AlphaRef", UniformValue::Kind::Float};
    a.F[0] = -1;
    u.push_back(a);
  }
  ApplyUniforms(depth_, u);
  ApplyState(state);
  glBindVertexArray(vao);
  if (indexed) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  else glDrawArrays(GL_TRIANGLES, 0, count);
  Count(count);
}

// On a colour target the draw is either held, or issued at once after any held background it does
// not cover. Unknown or empty geometry is dropped before it can affect that state.
void GlSceneResources::DrawGeometry(std::uint32_t geometry, std::uint32_t program,
                                    const std::vector<UniformValue>& uniforms, const DrawState& state) {
  auto g = geometries_.find(geometry);
  if (g == geometries_.end() || g->second.IndexCount == 0) return;
  if (DepthOnly()) {
    DrawDepthOnly(g->second.Vao, true, g->second.IndexCount, uniforms, state);
    return;
  }
  // Holding leaves fresh_ set, so further background layers can join the list until an ordinary
  // draw is issued.
  if (state.Background && fresh_) {
    held_.push_back({geometry, {}, program, uniforms, state});
    return;
  }
  if (!CoversBackground(state)) DrawHeldBackground();
  fresh_ = false;
  const Program* p = UseProgram(program);
  if (!p) return;
  ApplyUniforms(*p, uniforms);
  ApplyState(state);
  glBindVertexArray(g->second.Vao);
  glDrawElements(GL_TRIANGLES, g->second.IndexCount, GL_UNSIGNED_INT, nullptr);
  Count(g->second.IndexCount);
  ReleaseComparingSamplers();
}

void GlSceneResources::DrawTriangles(const float* vertices, std::size_t vertexCount, std::uint32_t program,
                                     const std::vector<UniformValue>& uniforms, const DrawState& state) {
  if (vertexCount == 0) return;
  if (!DepthOnly()) {
    if (state.Background && fresh_) {
      // The vertices are copied because the caller's array need only last for this call; 6
      // vertices become 60 floats.
      held_.push_back({0, std::vector<float>(vertices, vertices + vertexCount * kVertexFloats), program, uniforms, state});
      return;
    }
    if (!CoversBackground(state)) DrawHeldBackground();
    fresh_ = false;
  }
  DrawStream(vertices, vertexCount, program, uniforms, state);
}

// Uploads and draws without holding or flushing anything, because DrawHeldBackground itself calls
// it while walking held_.
void GlSceneResources::DrawStream(const float* vertices, std::size_t vertexCount, std::uint32_t program,
                                  const std::vector<UniformValue>& uniforms, const DrawState& state) {
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // The capacity at least doubles when it has to grow, so slowly rising sizes do not change it
  // each time. With 1200 bytes and a need for 1320 (33 vertices) it becomes 2400.
  std::size_t bytes = vertexCount * kVertexFloats * sizeof(float);
  // Orphaning the store lets the driver keep the previous draw's data.
  if (bytes > streamCapacity_) streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices);
  if (DepthOnly()) {
    DrawDepthOnly(streamVao_, false, GLsizei(vertexCount), uniforms, state);
    return;
  }
  const Program* p = UseProgram(program);
  if (!p) return;
  ApplyUniforms(*p, uniforms);
  ApplyState(state);
  glBindVertexArray(streamVao_);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertexCount));
  Count(GLsizei(vertexCount));
  ReleaseComparingSamplers();
}

// Builds a framebuffer around a new texture whose name is also returned through texture; the
// target keeps ownership of it. An incomplete framebuffer is only logged, and the id is returned
// all the same.
std::uint32_t GlSceneResources::CreateTarget(int width, int height, int format, bool cube,
                                             std::uint32_t& texture) {
  BeforeOtherDrawing();
  Target t;
  t.Width = width;
  t.Height = height;
  t.Format = format;
  t.Cube = cube;
  glGenFramebuffers(1, &t.Fbo);
  glGenTextures(1, &t.Texture);
  if (format == kFormatDepth && !cube) {
    glBindTexture(GL_TEXTURE_2D, t.Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Outside the map nothing casts a shadow: depth 1 all around.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.Texture, 0);
    // There is no colour attachment, so drawing and reading colour must be switched off for the
    // framebuffer to count as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  } else {
    GLenum internal = format == kFormatRgba16F ? GL_RGBA16F : GL_RGBA8;
    GLenum type = format == kFormatRgba16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
    GLenum bind = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(bind, t.Texture);
    if (cube) {
      for (int f = 0; f < 6; ++f)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GLint(internal), width, height, 0, GL_RGBA, type, nullptr);
      glTexParameteri(bind, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
      cubeTextures_.insert(t.Texture);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, GL_RGBA, type, nullptr);
    }
    // GL's default minifying filter expects mip levels, and only level 0 is allocated here.
    glTexParameteri(bind, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(bind, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(bind, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(bind, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // All six faces of a cube share this one depth buffer, so depth left by one face is still
    // there for the next until it is cleared.
    glGenRenderbuffers(1, &t.Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.Depth);
    // GL leaves a new texture's pixels undefined; a face or a surface that is
    // read before it is first drawn (the reflection cubes draw only the
    // faces in use) must read black, not whatever the memory held.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    for (int f = 0; f < (cube ? 6 : 1); ++f) {
      AttachFace(t, f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    AttachFace(t, 0);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    os::LogLine("OpenGL : render target " + std::to_string(width) + "x" + std::to_string(height) +
                " is incomplete (status " + std::to_string(status) + "); drawing into it shows nothing");
  std::uint32_t id = nextTarget_++;
  targets_[id] = t;
  texture = t.Texture;
  return id;
}

// Acts on the framebuffer bound for drawing, so t.Fbo must be bound there first. Faces outside 0
// to 5 are clamped, for example 7 to 5. A 2D depth target has its texture attached as depth and
// needs nothing here.
void GlSceneResources::AttachFace(const Target& t, int face) {
  if (t.Format == kFormatDepth && !t.Cube) return;
  GLenum texTarget = t.Cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::clamp(face, 0, 5)) : GL_TEXTURE_2D;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texTarget, t.Texture, 0);
}

void GlSceneResources::SetTargetFilter(std::uint32_t target, bool nearest) {
  auto it = targets_.find(target);
  if (it == targets_.end() || it->second.Format == kFormatDepth) return;
  const GLenum bind = it->second.Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glBindTexture(bind, it->second.Texture);
  glTexParameteri(bind, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(bind, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
}

void GlSceneResources::DeleteTarget(std::uint32_t target) {
  BeforeOtherDrawing();
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  Target& t = it->second;
  // A later Rebind then goes to the frame instead of looking for the deleted target.
  if (bound_ == target) bound_ = 0;
  glDeleteFramebuffers(1, &t.Fbo);
  // GL may give a freed name to a new texture, which need not be a cube, so the entry must go with
  // it.
  cubeTextures_.erase(t.Texture);
  glDeleteTextures(1, &t.Texture);
  if (t.Depth) glDeleteRenderbuffers(1, &t.Depth);
  targets_.erase(it);
}

// Target 0 or an unknown id selects the frame. Held draws are flushed while the old target is
// still bound, and since that also resets fresh_, a clear has to follow the bind before background
// draws are held again.
void GlSceneResources::BindTarget(std::uint32_t target, int face, const GlFrame& frame) {
  BeforeOtherDrawing();
  auto it = targets_.find(target);
  if (target == 0 || it == targets_.end()) {
    bound_ = 0;
    boundFace_ = 0;
    mirrored_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, frame.Fbo);
    glViewport(0, 0, frame.Width, frame.Height);
    return;
  }
  bound_ = target;
  boundFace_ = face;
  // Cube faces are stored with GL's face orientation, which is the mirror
  // image of a camera looking out of the cube: the face cameras look the
  // right way and the triangles' winding flips.
  mirrored_ = it->second.Cube;
  glBindFramebuffer(GL_FRAMEBUFFER, it->second.Fbo);
  AttachFace(it->second, face);
  glViewport(0, 0, it->second.Width, it->second.Height);
}

// Restores the target in effect before an operation that bound framebuffers of its own.
void GlSceneResources::Rebind(const GlFrame& frame) { BindTarget(bound_, boundFace_, frame); }

void GlSceneResources::ClearTarget(float r, float g, float b, float a, bool clearColor, bool clearDepth) {
  // Held draws must go out before the clear: a clear of depth alone would reset every pixel to the
  // far value, and the background would then paint over what is already drawn.
  BeforeOtherDrawing();
  GLbitfield bits = 0;
  if (clearColor && !DepthOnly()) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(r, g, b, a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (clearDepth) {
    // glClear obeys the write masks, and ApplyState may have left depth writes off after the last
    // draw.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  NoteCleared(clearColor && !DepthOnly(), clearDepth);
}

void GlSceneResources::CopyFrameToTarget(std::uint32_t target, const GlFrame& frame) {
  BeforeOtherDrawing();
  auto it = targets_.find(target);
  if (it == targets_.end() || it->second.Format == kFormatDepth) return;
  const Target& t = it->second;
  // GL cannot scale while reading from a multisampled buffer, so a separately drawn frame is first
  // copied at its own size; the second blit does any scaling, such as 1280x720 to 640x360.
  if (frame.Fbo != frame.ResolveFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.ResolveFbo);
    glBlitFramebuffer(0, 0, frame.Width, frame.Height, 0, 0, frame.Width, frame.Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.ResolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.Fbo);
  if (t.Cube) AttachFace(t, 0);
  bool same = t.Width == frame.Width && t.Height == frame.Height;
  glBlitFramebuffer(0, 0, frame.Width, frame.Height, 0, 0, t.Width, t.Height, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  Rebind(frame);
}

// Swaps the target's texture for the given one and returns the old one, which then belongs to the
// caller while the target owns the new. On a 0 return nothing was exchanged and the caller keeps
// its texture. Only a 2D RGBA8 target of exactly the stated size qualifies.
GLuint GlSceneResources::ExchangeColourTexture(std::uint32_t target, GLuint texture, int width, int height) {
  BeforeOtherDrawing();
  auto it = targets_.find(target);
  if (it == targets_.end()) return 0;
  Target& t = it->second;
  if (t.Cube || t.Format != kFormatRgba8 || t.Width != width || t.Height != height) return 0;
  // Filtering is stored on the texture, so it is copied over to keep what SetTargetFilter chose.
  GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, t.Texture);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const GLuint old = t.Texture;
  t.Texture = texture;
  return old;
}

bool GlSceneResources::ReadTarget(std::uint32_t target, int face, std::vector<std::uint8_t>& rgba, int& width,
                                  int& height, const GlFrame& frame) {
  BeforeOtherDrawing();
  auto it = targets_.find(target);
  if (it == targets_.end()) return false;
  const Target& t = it->second;
  width = t.Width;
  height = t.Height;
  // Filling with 255 supplies the alpha for the depth path, which writes only red, green and blue.
  rgba.assign(std::size_t(width) * height * 4, 255);
  glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
  AttachFace(t, face);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (t.Format == kFormatDepth && !t.Cube) {
    std::vector<float> depth(std::size_t(width) * height);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    for (std::size_t i = 0; i < depth.size(); ++i) {
      // Adding 0.5 rounds to nearest: depth 0.5 gives 128, and 1.0 gives 255.5, cut to 255.
      auto v = std::uint8_t(std::clamp(depth[i], 0.0f, 1.0f) * 255.0f + 0.5f);
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = v;
    }
  } else {
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  // glReadPixels delivers the bottom row first; the caller gets the top row first.
  gl::FlipRows(rgba, width, height);
  Rebind(frame);
  return true;
}

}  // namespace gfx::detail
