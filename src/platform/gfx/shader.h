#pragma once
// Effects (.fx files): GLSL 330 core with named techniques and passes and
// named parameters that the game sets. The file format:
//
//   // comments and shared code before the first section go to every stage
//   @common            shared GLSL (uniform declarations, helpers)
//   @vertex NAME       a vertex stage
//   @fragment NAME     a fragment stage
//   @technique NAME    followed by one line per pass:
//     pass VERTEX FRAGMENT [blend=none|alpha|add|premultiplied] [depth=on|off|read]
//                          [cull=back|front|none] [target=SURFACE]
//   @surface NAME scale=S | size=WxH [format=rgba8|rgba16f|depth] [filter=linear|nearest]
//                      a render surface the effect's passes draw into
//
// A stage names its uniforms as the game's parameters ("RefIntens",
// "ShadowMatrix"). The engine fills the standard ones when they are declared:
// World, View, Projection, WorldViewProjection, ViewInverse, CameraPosition,
// LightDir, LightColor, MaterialAmbient, MaterialDiffuse, MaterialSpecular,
// MaterialEmissive, MaterialPower, FogColor, FogStart, FogEnd, FogEnable,
// Time, ViewportSize and the layer samplers Texture0..Texture3.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/gfx/math.h"

namespace gfx {

class Engine;

struct ShaderPass {
  std::string Vertex, Fragment;
  // Premultiplied: colour + what is there x (1 - alpha).
  enum class Blend { None, Alpha, Add, Premultiplied } BlendMode = Blend::None;
  enum class Depth { On, Off, Read } DepthMode = Depth::On;
  enum class Cull { Back, Front, None } CullMode = Cull::Back;
  std::string Target;
  bool Enabled = true;
};

struct ShaderTechnique {
  std::string Name;
  std::vector<ShaderPass> Passes;
};

struct ShaderSurfaceDecl {
  std::string Name;
  float Scale = 1.0f;          // of the screen size, when Width is 0
  int Width = 0, Height = 0;
  std::string Format = "rgba8";
  // Sampled at the nearest texel instead of blending four: for a surface
  // the effect reads only at its own texel centres or averages many taps of.
  bool Nearest = false;
};

// A texture parameter holds a texture id (TextureFactory or RenderSurface::GetTexture).
struct TextureParam {
  int Id = -1;
  friend bool operator==(const TextureParam&, const TextureParam&) = default;
};
using ShaderValue = std::variant<float, Vec2, Vec3, Vec4, bool, TextureParam, Mat4, int>;

class Shader {
 public:
  Shader(Engine& engine, std::string name);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& Name() const { return name_; }

  // Loads and compiles the effect (path through os::GamePath). False when it
  // does not load: the reason is in Error() and in the log. The GL backend
  // compiles every pass; the headless one checks the file's structure.
  bool CreateFromEffectFile(const std::string& path);
  bool CreateFromEffectSource(const std::string& source, const std::string& what);
  bool Loaded() const { return loaded_; }
  const std::string& Error() const { return error_; }

  bool SetTechnique(std::string_view name);
  const std::string& Technique() const { return technique_; }
  const ShaderTechnique* CurrentTechnique() const;
  int PassCount() const;
  void EnablePass(int pass, bool on);
  void EnableAllPasses(bool on);
  bool PassEnabled(int pass) const;
  const std::vector<ShaderSurfaceDecl>& Surfaces() const { return surfaces_; }
  const ShaderSurfaceDecl* FindSurface(std::string_view name) const;
  // Uniform names the effect declares (any stage).
  bool Declares(std::string_view parameter) const;

  void SetEffectParamFloat(const std::string& name, float v) { params_[name] = v; }
  void SetEffectParamVector2(const std::string& name, const Vec2& v) { params_[name] = v; }
  void SetEffectParamVector3(const std::string& name, const Vec3& v) { params_[name] = v; }
  void SetEffectParamVector4(const std::string& name, const Vec4& v) { params_[name] = v; }
  void SetEffectParamBoolean(const std::string& name, bool v) { params_[name] = v; }
  void SetEffectParamInteger(const std::string& name, int v) { params_[name] = v; }
  void SetEffectParamTexture(const std::string& name, int textureId) { params_[name] = TextureParam{textureId}; }
  void SetEffectParamMatrix(const std::string& name, const Mat4& m) { params_[name] = m; }

  // The value set last; nullptr when never set.
  const ShaderValue* Param(std::string_view name) const;
  float ParamFloat(std::string_view name, float fallback = 0) const;
  int ParamTexture(std::string_view name) const;  // -1 when not set
  bool ParamBool(std::string_view name, bool fallback = false) const;
  const std::map<std::string, ShaderValue, std::less<>>& Params() const { return params_; }

  // The backend program of a pass of the current technique; 0 when none.
  std::uint32_t ProgramFor(int pass) const;
  // The program with only the features of `variant` (see effect_variant.h),
  // compiled on first use; the full program when the variant is the full
  // one or does not compile.
  std::uint32_t ProgramFor(int pass, unsigned variant);
  // The features the effect's stages fence.
  unsigned FencedFeatures() const { return used_; }
  struct Compiled;

 private:
  bool Parse(const std::string& source, const std::string& what);
  std::uint32_t CompilePass(const ShaderPass& pass, unsigned variant, std::string& err);
  void DeletePrograms();

  Engine& engine_;
  std::string name_;
  bool loaded_ = false;
  std::string error_;
  std::string common_;
  std::map<std::string, std::string> vertex_, fragment_;
  std::vector<ShaderTechnique> techniques_;
  std::vector<ShaderSurfaceDecl> surfaces_;
  std::string technique_;
  std::vector<std::string> uniforms_;
  unsigned used_ = 0;
  std::map<std::string, ShaderValue, std::less<>> params_;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace gfx
