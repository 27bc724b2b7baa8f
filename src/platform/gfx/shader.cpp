/*
 * Loads effect text, splits it into shared code, stages, techniques and surface declarations, and
 * compiles one backend program per pass. CreateFromEffectFile reads the text and passes it to
 * CreateFromEffectSource, which frees the old programs, runs Parse and compiles each pass with
 * every feature in. Draws then ask ProgramFor for a pass of the current technique, and reduced
 * variants are compiled there on first request. Parameter values live apart from the parsed text,
 * so they survive a reload, while the technique and the pass switches start afresh.
 */
#include "platform/gfx/shader.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>

#include "platform/gfx/backend.h"
#include "platform/gfx/effect_variant.h"
#include "platform/gfx/engine.h"
#include "platform/os/file_read.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

namespace gfx {

// Holds bare program handles and does not free them itself: DeletePrograms must run before an
// instance is replaced or destroyed.
struct Shader::Compiled {
  // Program per technique name and pass index, every feature in.
  std::map<std::string, std::vector<std::uint32_t>> Programs;
  // Programs with features left out, compiled on first use: by technique,
  // pass and variant; 0 when the variant does not compile (the full program
  // stands in).
  std::map<std::tuple<std::string, int, unsigned>, std::uint32_t> Variants;
};

namespace {

// The blanks the word splitter below skips (those of isspace), so a line
// that trims to something always has a first word.
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(kBlanks);
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// Largest surface side and screen scale an effect may ask for: far beyond
// any display, and small enough that the pixel count fits every size type.
constexpr int kMaxSurfaceSide = 16384;
// The refusal message in Parse spells this limit out as 4, and the side limit as 16384, so the
// texts must change with the constants.
constexpr float kMaxSurfaceScale = 4.0f;

// A whole positive number up to kMaxSurfaceSide, or 0.
int SurfaceSide(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be used up: "512" gives 512, while "512px", an empty text, "20000" and a
  // number too large for int all give 0.
  return ec == std::errc() && p == end && v > 0 && v <= kMaxSurfaceSide ? v : 0;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

Shader::Shader(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Frees the programs through the engine's backend, so the engine must outlive the shader.
Shader::~Shader() {
  DeletePrograms();
}

// Leaves the handles in the maps. The caller must drop or replace compiled_ right after, or a
// second call would delete the same programs again.
void Shader::DeletePrograms() {
  if (!compiled_) return;
  for (auto& [tech, programs] : compiled_->Programs)
    for (std::uint32_t p : programs)
      if (p) engine_.Backend().DeleteProgram(p);
  // A 0 here marks a variant that did not compile, so there is nothing to delete.
  for (auto& [key, p] : compiled_->Variants)
    if (p) engine_.Backend().DeleteProgram(p);
}

// Needs stage names that Parse has checked, because operator[] would quietly add an empty stage
// for an unknown one.
std::uint32_t Shader::CompilePass(const ShaderPass& p, unsigned variant, std::string& err) {
  // GLSL wants #version ahead of everything but blanks and comments, so it leads, and the feature
  // defines come before the shared code that may test them.
  const std::string header = "#version 330 core\n" + VariantDefines(variant);
  return engine_.Backend().CreateProgram(header + "#define VERTEX_STAGE 1\n" + common_ + vertex_[p.Vertex],
                                         header + "#define FRAGMENT_STAGE 1\n" + common_ + fragment_[p.Fragment], err);
}

bool Shader::CreateFromEffectFile(const std::string& path) {
  std::string text;
  try {
    // Thrown so that a file that cannot be read takes the same path as a GameError raised while
    // the path is resolved: both are kept in error_ and logged, and ProgramFor gives 0 because
    // loaded_ is off.
    if (!os::ReadWholeFile(os::GamePath(path), text)) throw GameError(path + ": effect file cannot be opened");
  } catch (const GameError& e) {
    loaded_ = false;
    error_ = e.what();
    os::LogLine("Shader " + name_ + " : " + error_);
    return false;
  }
  return CreateFromEffectSource(text, path);
}

// Reads the text line by line, with a marker line switching the section that later lines go to,
// then checks that the techniques fit the stages and collects uniforms and features. Nothing is
// compiled here. On failure the tables may be half filled; the caller keeps loaded_ off.
bool Shader::Parse(const std::string& source, const std::string& what) {
  common_.clear();
  vertex_.clear();
  fragment_.clear();
  techniques_.clear();
  surfaces_.clear();
  uniforms_.clear();
  // Starting in Common sends whatever precedes the first marker to every stage.
  enum class Section { Common, Vertex, Fragment, Technique } section = Section::Common;
  std::string current;
  std::istringstream in(source);
  std::string line;
  int lineNo = 0;
  // Returns false so that a caller can write "return fail(...)". Checks made after the loop report
  // the number of the last line.
  auto fail = [&](const std::string& why) {
    error_ = what + " line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = Trim(line);
    if (!t.empty() && t[0] == '@') {
      std::vector<std::string> w = Words(t);
      if (w[0] == "@common") {
        section = Section::Common;
      } else if (w[0] == "@vertex" || w[0] == "@fragment" || w[0] == "@technique") {
        if (w.size() < 2) return fail(w[0] + " needs a name");
        current = w[1];
        if (w[0] == "@vertex") {
          section = Section::Vertex;
          // Creates the entry at once, so a stage with an empty body still counts as defined. A
          // repeated name appends to the same stage.
          vertex_[current];
        } else if (w[0] == "@fragment") {
          section = Section::Fragment;
          fragment_[current];
        } else {
          section = Section::Technique;
          techniques_.push_back({current, {}});
        }
      } else if (w[0] == "@surface") {
        // A surface is complete on its own line and leaves the section alone: the lines after it
        // still belong to whichever section was open.
        if (w.size() < 2) return fail("@surface needs a name");
        ShaderSurfaceDecl d;
        d.Name = w[1];
        for (std::size_t i = 2; i < w.size(); ++i) {
          auto eq = w[i].find('=');
          if (eq == std::string::npos) return fail("bad surface option " + w[i]);
          std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
          if (k == "scale") {
            char* end = nullptr;
            // `end` stops at the first character that is not part of the number, so "0.5" passes
            // and "0.5x" is refused.
            d.Scale = std::strtof(v.c_str(), &end);
            // NaN fails both comparisons, so it is refused with infinity.
            if (v.empty() || *end != '\0' || !(d.Scale > 0 && d.Scale <= kMaxSurfaceScale))
              return fail("surface scale " + v + " is not a number above 0 and at most 4");
          } else if (k == "size") {
            auto x = v.find('x');
            if (x == std::string::npos) return fail("surface size is WIDTHxHEIGHT");
            // "640x480" splits into 640 and 480; "640x" leaves an empty second side, which reads
            // as 0 and is refused below.
            d.Width = SurfaceSide(v.substr(0, x));
            d.Height = SurfaceSide(v.substr(x + 1));
            if (d.Width <= 0 || d.Height <= 0) return fail("surface size " + v + " is not 1 to 16384 on each side");
          } else if (k == "filter") {
            if (v != "linear" && v != "nearest") return fail("surface filter " + v + " is not linear or nearest");
            d.Nearest = v == "nearest";
          } else if (k == "format") {
            d.Format = v;
          } else {
            return fail("unknown surface option " + k);
          }
        }
        surfaces_.push_back(d);
      } else {
        return fail("unknown section " + w[0]);
      }
      continue;
    }
    // Code is stored untrimmed, with the newline that getline removed put back, so that
    // preprocessor lines stay on lines of their own.
    switch (section) {
      case Section::Common: common_ += line + "\n"; break;
      case Section::Vertex: vertex_[current] += line + "\n"; break;
      case Section::Fragment: fragment_[current] += line + "\n"; break;
      case Section::Technique: {
        // Blank lines and // comments are skipped here because technique lines never reach the
        // GLSL compiler, which handles them in the other sections.
        if (t.empty() || t.rfind("//", 0) == 0) break;
        std::vector<std::string> w = Words(t);
        if (w[0] != "pass" || w.size() < 3) return fail("a technique line is: pass VERTEX FRAGMENT [options]");
        ShaderPass p;
        p.Vertex = w[1];
        p.Fragment = w[2];
        for (std::size_t i = 3; i < w.size(); ++i) {
          auto eq = w[i].find('=');
          // A word without "=" becomes a key with an empty value. For blend, depth and cull, a
          // value not named below selects the default: none, on and back. An unknown key is
          // refused.
          std::string k = w[i].substr(0, eq), v = eq == std::string::npos ? "" : w[i].substr(eq + 1);
          if (k == "blend") {
            p.BlendMode = v == "alpha"           ? ShaderPass::Blend::Alpha
                          : v == "add"           ? ShaderPass::Blend::Add
                          : v == "premultiplied" ? ShaderPass::Blend::Premultiplied
                                                 : ShaderPass::Blend::None;
          } else if (k == "depth") {
            p.DepthMode = v == "off" ? ShaderPass::Depth::Off : v == "read" ? ShaderPass::Depth::Read : ShaderPass::Depth::On;
          } else if (k == "cull") {
            p.CullMode = v == "none" ? ShaderPass::Cull::None : v == "front" ? ShaderPass::Cull::Front : ShaderPass::Cull::Back;
          } else if (k == "target") {
            p.Target = v;
          } else {
            return fail("unknown pass option " + k);
          }
        }
        // back() has an element because the Technique section is entered only together with a push
        // onto techniques_.
        techniques_.back().Passes.push_back(p);
        break;
      }
    }
  }
  // These checks run without any compiler, and CompilePass relies on them for its stage lookups.
  if (techniques_.empty()) return fail("no @technique");
  for (const ShaderTechnique& tech : techniques_) {
    if (tech.Passes.empty()) return fail("technique " + tech.Name + " has no pass");
    for (const ShaderPass& p : tech.Passes) {
      if (!vertex_.count(p.Vertex)) return fail("technique " + tech.Name + " uses a missing vertex stage " + p.Vertex);
      if (!fragment_.count(p.Fragment)) return fail("technique " + tech.Name + " uses a missing fragment stage " + p.Fragment);
    }
  }
  // Every "uniform <type> <name>" declaration, read word by word.
  auto scan = [&](const std::string& text) {
    // The cast matters: isalnum is undefined for negative char values, which bytes outside ASCII
    // can give.
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
      if (!isWord(text[i])) { ++i; continue; }
      std::size_t j = i;
      while (j < text.size() && isWord(text[j])) ++j;
      words.emplace_back(text, i, j - i);
      i = j;
    }
    // "uniform vec4 Kernel[9];" splits into uniform, vec4, Kernel and 9, so the word two places on
    // is the name. Comparing w + 2 with the size avoids an unsigned wrap on short texts. Names
    // used in several stages are listed more than once, which does not matter to Declares.
    for (std::size_t w = 0; w + 2 < words.size(); ++w)
      if (words[w] == "uniform") uniforms_.push_back(words[w + 2]);
  };
  scan(common_);
  for (auto& [n, s] : vertex_) scan(s);
  for (auto& [n, s] : fragment_) scan(s);
  // The union over shared code and all stages; ProgramFor uses it to ignore features this effect
  // does not fence.
  used_ = FeaturesUsedBy(common_);
  for (auto& [n, s] : vertex_) used_ |= FeaturesUsedBy(s);
  for (auto& [n, s] : fragment_) used_ |= FeaturesUsedBy(s);
  return true;
}

// Also serves to reload: the previous programs are gone even if the new text fails. After a failed
// pass, those already compiled stay in compiled_ until the next load or the destructor frees them.
bool Shader::CreateFromEffectSource(const std::string& source, const std::string& what) {
  loaded_ = false;
  error_.clear();
  // Must come before compiled_ is replaced, or the old handles would be lost without being
  // deleted.
  DeletePrograms();
  compiled_ = std::make_unique<Compiled>();
  if (!Parse(source, what)) {
    os::LogLine("Shader " + name_ + " : " + error_);
    return false;
  }
  for (const ShaderTechnique& tech : techniques_) {
    auto& programs = compiled_->Programs[tech.Name];
    for (const ShaderPass& p : tech.Passes) {
      std::string err;
      std::uint32_t program = CompilePass(p, kFeatureAll, err);
      if (!program) {
        // programs.size() is the index of the failing pass, since the earlier ones have each been
        // pushed in order. ProgramFor indexes by the same order.
        error_ = what + ": technique " + tech.Name + " pass " + std::to_string(programs.size()) +
                 " (" + p.Vertex + "/" + p.Fragment + "): " + err;
        os::LogLine("Shader " + name_ + " : " + error_);
        return false;
      }
      programs.push_back(program);
    }
  }
  // The first technique in the file is the current one until SetTechnique picks another.
  technique_ = techniques_.front().Name;
  loaded_ = true;
  return true;
}

// An unknown name returns false and keeps the current technique.
bool Shader::SetTechnique(std::string_view name) {
  for (const ShaderTechnique& t : techniques_)
    if (t.Name == name) {
      technique_ = t.Name;
      return true;
    }
  return false;
}

// Points into techniques_, so the result is good only until the next load. Null before a first
// load.
const ShaderTechnique* Shader::CurrentTechnique() const {
  for (const ShaderTechnique& t : techniques_)
    if (t.Name == technique_) return &t;
  return nullptr;
}

int Shader::PassCount() const {
  const ShaderTechnique* t = CurrentTechnique();
  return t ? static_cast<int>(t->Passes.size()) : 0;
}

// Acts on the current technique only and ignores an index out of range. Pass indices do not shift,
// and ProgramFor still returns the program of a disabled pass, so whoever draws must ask
// PassEnabled.
void Shader::EnablePass(int pass, bool on) {
  for (ShaderTechnique& t : techniques_)
    if (t.Name == technique_ && pass >= 0 && pass < int(t.Passes.size())) t.Passes[std::size_t(pass)].Enabled = on;
}

void Shader::EnableAllPasses(bool on) {
  for (ShaderTechnique& t : techniques_)
    if (t.Name == technique_)
      for (ShaderPass& p : t.Passes) p.Enabled = on;
}

bool Shader::PassEnabled(int pass) const {
  const ShaderTechnique* t = CurrentTechnique();
  return t && pass >= 0 && pass < int(t->Passes.size()) && t->Passes[std::size_t(pass)].Enabled;
}

// Points into surfaces_, which the next load rebuilds.
const ShaderSurfaceDecl* Shader::FindSurface(std::string_view name) const {
  for (const ShaderSurfaceDecl& d : surfaces_)
    if (d.Name == name) return &d;
  return nullptr;
}

bool Shader::Declares(std::string_view parameter) const {
  for (const std::string& u : uniforms_)
    if (u == parameter) return true;
  return false;
}

// The map's transparent comparison lets find take the string_view without building a string.
const ShaderValue* Shader::Param(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

// No conversion between types: a parameter set as an integer or boolean gives the fallback here,
// just like one never set. ParamTexture and ParamBool are as strict.
float Shader::ParamFloat(std::string_view name, float fallback) const {
  const ShaderValue* v = Param(name);
  if (!v) return fallback;
  if (auto* f = std::get_if<float>(v)) return *f;
  return fallback;
}

int Shader::ParamTexture(std::string_view name) const {
  const ShaderValue* v = Param(name);
  if (!v) return -1;
  if (auto* t = std::get_if<TextureParam>(v)) return t->Id;
  return -1;
}

bool Shader::ParamBool(std::string_view name, bool fallback) const {
  const ShaderValue* v = Param(name);
  if (!v) return fallback;
  if (auto* b = std::get_if<bool>(v)) return *b;
  return fallback;
}

}  // namespace gfx

namespace gfx {

// The loaded_ test matters after a failed load, when compiled_ may hold programs for some passes
// only.
std::uint32_t Shader::ProgramFor(int pass) const {
  if (!loaded_ || !compiled_) return 0;
  auto it = compiled_->Programs.find(technique_);
  if (it == compiled_->Programs.end() || pass < 0 || pass >= int(it->second.size())) return 0;
  return it->second[std::size_t(pass)];
}

std::uint32_t Shader::ProgramFor(int pass, unsigned variant) {
  std::uint32_t full = ProgramFor(pass);
  // Drops features the effect does not fence, so requests differing only in those share a program.
  // With used_ 0b011, a variant of 0b110 becomes 0b010 and gets its own program, while 0b111
  // becomes 0b011 and returns the full one.
  variant &= used_;
  if (!full || variant == used_) return full;
  auto key = std::make_tuple(technique_, pass, variant);
  auto it = compiled_->Variants.find(key);
  if (it == compiled_->Variants.end()) {
    std::string err;
    // A nonzero full program means the current technique exists and the pass is in range.
    std::uint32_t program = CompilePass(CurrentTechnique()->Passes[std::size_t(pass)], variant, err);
    if (!program)
      os::LogLine("Shader " + name_ + " : variant " + std::to_string(variant) + " of pass " + std::to_string(pass) +
                  " does not compile, the full program draws instead: " + err);
    // A failure is stored too, as 0, so it is compiled and logged once rather than at each draw.
    it = compiled_->Variants.emplace(key, program).first;
  }
  return it->second ? it->second : full;
}

}  // namespace gfx
