/*
 * Owns the scene's objects and turns them into backend draw calls. Objects are held by unique_ptr
 * and handed out as raw pointers, which stay valid until the matching destroy call or the end of
 * the scene. A render call passes its mesh list to RenderSorted, which culls and orders it;
 * DrawMesh then draws group by group with uniforms built from the camera, engine state, material
 * and effect. Sprites, particles, sky, debug lines and full-screen passes build their own vertices
 * instead. The 3D paths read the view from camera_, so the camera has to be chosen before they are
 * called.
 */
#include "platform/gfx/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/backend.h"
#include "platform/gfx/builtin_effects.h"
#include "platform/gfx/effect_variant.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/renderer2d.h"
#include "platform/gfx/scene_state.h"
#include "platform/gfx/texture_store.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace gfx {
namespace {

using detail::UniformValue;

// glm stores a matrix column by column, and the 16 floats are copied in that order without a
// transpose.
UniformValue U(const std::string& name, const Mat4& m) {
  UniformValue u{name, UniformValue::Kind::Mat4};
  std::memcpy(u.F, &m[0][0], sizeof(float) * 16);
  return u;
}
UniformValue U(const std::string& name, const Vec4& v) {
  UniformValue u{name, UniformValue::Kind::Vec4};
  std::memcpy(u.F, &v[0], sizeof(float) * 4);
  return u;
}
UniformValue U(const std::string& name, const Vec3& v) {
  UniformValue u{name, UniformValue::Kind::Vec3};
  std::memcpy(u.F, &v[0], sizeof(float) * 3);
  return u;
}
UniformValue U(const std::string& name, const Vec2& v) {
  UniformValue u{name, UniformValue::Kind::Vec2};
  std::memcpy(u.F, &v[0], sizeof(float) * 2);
  return u;
}
UniformValue U(const std::string& name, float f) {
  UniformValue u{name, UniformValue::Kind::Float};
  u.F[0] = f;
  return u;
}
// Has its own name because an int given to U would convert to float and be sent with the Float
// kind.
UniformValue UI(const std::string& name, int i) {
  UniformValue u{name, UniformValue::Kind::Int};
  u.I = i;
  return u;
}
Vec4 V(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A pass's blending as the backend numbers it (see DrawState).
int PassBlend(ShaderPass::Blend b) {
  switch (b) {
    case ShaderPass::Blend::None: return 0;
    case ShaderPass::Blend::Alpha: return 1;
    case ShaderPass::Blend::Add: return 2;
    case ShaderPass::Blend::Premultiplied: return 3;
  }
  return 0;
}

// The group sets the starting state and the pass then adjusts it. A pass without blending keeps
// the group's blend mode, while an Alpha pass on an Add group gives 1. A pass can take depth
// writing away but never turn it on: a blended group, or an alpha-tested one without
// AlphaDepthWrite, stays without it.
detail::DrawState StateFor(const MeshGroup& g, const ShaderPass* pass) {
  detail::DrawState s;
  s.Blend = int(g.Blend);
  s.Cull = g.DoubleSided ? 0 : 1;
  s.DepthWrite = g.Blend == BlendMode::None && (!g.AlphaTest || g.AlphaDepthWrite);
  if (pass) {
    if (pass->BlendMode != ShaderPass::Blend::None) s.Blend = PassBlend(pass->BlendMode);
    if (pass->DepthMode == ShaderPass::Depth::Off) s.DepthTest = s.DepthWrite = false;
    if (pass->DepthMode == ShaderPass::Depth::Read) s.DepthWrite = false;
    // DoubleSided wins over the pass, so even a pass that culls front faces draws both sides of
    // such a group.
    if (pass->CullMode == ShaderPass::Cull::None || g.DoubleSided) s.Cull = 0;
    else if (pass->CullMode == ShaderPass::Cull::Front) s.Cull = 2;
  }
  return s;
}

// True when the effect parameter is set and switches its feature off (false,
// 0 or an intensity of 0 or less); unset parameters keep the shader's default.
bool KnownOff(const Shader& s, std::string_view name) {
  const ShaderValue* v = s.Param(name);
  if (!v) return false;
  if (auto* b = std::get_if<bool>(v)) return !*b;
  if (auto* i = std::get_if<int>(v)) return *i == 0;
  if (auto* f = std::get_if<float>(v)) return *f <= 0;
  // Vectors, matrices and textures have no off value here, so the feature counts as possibly on.
  return false;
}

}  // namespace

// A built-in program that does not compile is logged and its handle stays 0; construction goes on,
// and the destructor skips that handle.
Scene::Scene(Engine& engine) : engine_(engine) {
  camera_ = &defaultCamera_;
  // The height is raised to at least 1 so that an engine of zero height does not divide by zero.
  defaultCamera_.SetAspect(float(engine_.Width()) / float(std::max(1, engine_.Height())));
  std::string err;
  builtin_ = engine_.Backend().CreateProgram(detail::kBuiltinLitVertex, detail::kBuiltinLitFragment, err);
  if (!builtin_) os::LogLine("Scene : built-in effect does not compile: " + err);
  spriteProgram_ = engine_.Backend().CreateProgram(detail::kSpriteVertex, detail::kSpriteFragment, err);
  if (!spriteProgram_) os::LogLine("Scene : sprite effect does not compile: " + err);
  skyProgram_ = engine_.Backend().CreateProgram(detail::kSkyVertex, detail::kSkyFragment, err);
  if (!skyProgram_) os::LogLine("Scene : sky effect does not compile: " + err);
  // The first scene becomes the active one; a scene made while another is active leaves it in
  // place.
  if (!engine_.State().ActiveScene) engine_.State().ActiveScene = this;
}

// Meshes are released before the shaders their groups point at, and surfaces while the scene they
// refer to is still whole. The active scene is cleared only if it is this one, so destroying a
// second scene does not disturb the first.
Scene::~Scene() {
  meshes_.clear();
  surfaces_.clear();
  shaders_.clear();
  if (engine_.State().ActiveScene == this) engine_.State().ActiveScene = nullptr;
  if (builtin_) engine_.Backend().DeleteProgram(builtin_);
  if (skyProgram_) engine_.Backend().DeleteProgram(skyProgram_);
  if (skyGeometry_) engine_.Backend().DeleteGeometry(skyGeometry_);
  if (spriteProgram_) engine_.Backend().DeleteProgram(spriteProgram_);
}

Mesh* Scene::CreateMeshBuilder(const std::string& name) {
  meshes_.push_back(std::make_unique<Mesh>(*this, name));
  return meshes_.back().get();
}

// A linear search in creation order. Names are not checked for duplicates when a mesh is created,
// so of two meshes with the same name only the older one is found. The shader, surface and camera
// lookups work the same way.
Mesh* Scene::GetMesh(std::string_view name) const {
  for (const auto& m : meshes_)
    if (m->Name() == name) return m.get();
  return nullptr;
}

void Scene::DestroyMesh(Mesh* mesh) {
  // billboards_ holds raw pointers, so the entry goes first. A stale one could match a later mesh
  // allocated at the same address, and IsBillboard would then be true for it.
  std::erase(billboards_, mesh);
  std::erase_if(meshes_, [&](const auto& m) { return m.get() == mesh; });
}

void Scene::DestroyAllMeshes() {
  billboards_.clear();
  meshes_.clear();
}

Mesh* Scene::CreateBillboard(int textureId, const Vec3& position, float width, float height,
                             const std::string& name) {
  Mesh* m = CreateMeshBuilder(name);
  // A unit quad in the x-y plane; turned to the camera when drawn.
  std::vector<MeshVertex> v(4);
  // The size is baked into the corners and the mesh's scale multiplies it: a width of 2 gives x
  // from -1 to 1, and an x scale of 3 then makes it 6 wide.
  v[0].Position = {-0.5f * width, 0.5f * height, 0};
  v[1].Position = {0.5f * width, 0.5f * height, 0};
  v[2].Position = {-0.5f * width, -0.5f * height, 0};
  v[3].Position = {0.5f * width, -0.5f * height, 0};
  v[0].Uv0 = {0, 0};
  v[1].Uv0 = {1, 0};
  v[2].Uv0 = {0, 1};
  v[3].Uv0 = {1, 1};
  for (auto& x : v) x.Normal = {0, 0, -1};
  m->AddGroup("billboard", std::move(v), {0, 1, 2, 2, 1, 3});
  m->SetTexture(textureId);
  m->SetDoubleSided(true);
  // With a blend mode set, the quad does not write depth by default (see StateFor) and is sorted
  // among the blended meshes, after the opaque ones.
  m->SetBlendingMode(BlendMode::Add);
  m->SetPosition(position);
  billboards_.push_back(m);
  return m;
}

bool Scene::IsBillboard(const Mesh* mesh) const {
  return std::find(billboards_.begin(), billboards_.end(), mesh) != billboards_.end();
}

Shader* Scene::CreateShader(const std::string& name) {
  shaders_.push_back(std::make_unique<Shader>(engine_, name));
  return shaders_.back().get();
}

Shader* Scene::GetShader(std::string_view name) const {
  for (const auto& s : shaders_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

RenderSurface* Scene::CreateRenderSurface(const std::string& name, int width, int height, SurfaceFormat format) {
  surfaces_.push_back(std::make_unique<RenderSurface>(*this, name, width, height, format, false));
  return surfaces_.back().get();
}

RenderSurface* Scene::CreateCubeRenderSurface(const std::string& name, int size, SurfaceFormat format) {
  surfaces_.push_back(std::make_unique<RenderSurface>(*this, name, size, size, format, true));
  return surfaces_.back().get();
}

// Makes a surface from the shader's own declaration and binds it to that shader; null when the
// shader declares no such surface. The size is worked out once, here, and does not follow a later
// change of the engine's size.
RenderSurface* Scene::CreateSurfaceFromEffect(Shader& shader, const std::string& declName,
                                              const std::string& name) {
  const ShaderSurfaceDecl* d = shader.FindSurface(declName);
  if (!d) return nullptr;
  // A declared size above 0 wins for each axis on its own. Otherwise the engine's size is scaled
  // and cut to a whole number, at least 1: 1279 at a scale of 0.5 gives 639.
  int w = d->Width > 0 ? d->Width : std::max(1, int(engine_.Width() * d->Scale));
  int h = d->Height > 0 ? d->Height : std::max(1, int(engine_.Height() * d->Scale));
  // A format string that is not recognised falls back to Rgba8.
  SurfaceFormat f = d->Format == "rgba16f" ? SurfaceFormat::Rgba16F
                    : d->Format == "depth" ? SurfaceFormat::Depth
                                           : SurfaceFormat::Rgba8;
  RenderSurface* rs = CreateRenderSurface(name.empty() ? declName : name, w, h, f);
  if (d->Nearest) engine_.Backend().SetTargetFilter(rs->BackendTarget(), true);
  // The parameter is set under the declared name even when the surface itself has another name,
  // because that is the name the shader samples.
  shader.SetEffectParamTexture(declName, rs->GetTexture());
  return rs;
}

RenderSurface* Scene::GetRenderSurface(std::string_view name) const {
  for (const auto& s : surfaces_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

void Scene::DestroyRenderSurface(RenderSurface* surface) {
  std::erase_if(surfaces_, [&](const auto& s) { return s.get() == surface; });
}

ParticleSystem* Scene::CreateParticleSystem(const std::string& name) {
  particles_.push_back(std::make_unique<ParticleSystem>(*this, name));
  return particles_.back().get();
}

BillboardSet* Scene::CreateBillboardSet(const std::string& name, int capacity) {
  billboardSets_.push_back(std::make_unique<BillboardSet>(*this, name, capacity));
  return billboardSets_.back().get();
}

void Scene::DestroyBillboardSet(BillboardSet* set) {
  std::erase_if(billboardSets_, [&](const auto& s) { return s.get() == set; });
}

Camera* Scene::CreateCamera(const std::string& name) {
  cameras_.push_back(std::make_unique<Camera>(name));
  Camera* c = cameras_.back().get();
  c->SetAspect(float(engine_.Width()) / float(std::max(1, engine_.Height())));
  // The first camera created while the default one is in use takes over as the scene's camera.
  // After SetCamera(nullptr) the default is in use again, so the next camera created takes over
  // too.
  if (camera_ == &defaultCamera_) camera_ = c;
  return c;
}

Camera* Scene::GetCamera(std::string_view name) const {
  for (const auto& c : cameras_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

// Has to run after the engine's size changes, since cameras get their aspect only once, on
// creation. It reaches unused cameras too and overwrites an aspect set by hand.
void Scene::FitCamerasToView() {
  const float aspect = float(engine_.Width()) / float(std::max(1, engine_.Height()));
  defaultCamera_.SetAspect(aspect);
  for (const auto& c : cameras_) c->SetAspect(aspect);
}

// Null selects the default camera, which keeps camera_ usable without null checks in the drawing
// code. The pointer itself is kept, so the camera must outlive its use here.
void Scene::SetCamera(Camera* camera) { camera_ = camera ? camera : &defaultCamera_; }

void Scene::DestroyAllParticleSystems() { particles_.clear(); }
void Scene::DestroyAllSurfaces() { surfaces_.clear(); }

void Scene::SetTextureFilter(int anisotropy) {
  anisotropy_ = std::max(0, anisotropy);
  engine_.Backend().SetAnisotropy(anisotropy_);
}

// Hands the meshes over in creation order, which the stable sort keeps for meshes that compare
// equal. It counts as one scene render however many meshes there are.
void Scene::RenderAll() {
  std::vector<Mesh*> list;
  for (const auto& m : meshes_) list.push_back(m.get());
  ++engine_.Record().SceneRenders;
  RenderSorted(list);
}

void Scene::RenderList(const std::vector<Mesh*>& meshes) {
  ++engine_.Record().SceneRenders;
  RenderSorted(meshes);
}

// Filters the list, works out the sort values once per mesh, sorts, then draws. The list may
// contain null entries, and culling applies to the camera set at the time of the call.
void Scene::RenderSorted(const std::vector<Mesh*>& meshes) {
  culled_ = 0;
  struct Item {
    Mesh* M;
    bool Blended;
    bool Around;  // the camera is inside its bounds (the ground, a track piece)
    float Depth;
    int Band;     // how far its near side is, in doubling steps of distance
    std::uintptr_t Key;
  };
  std::vector<Item> items;
  items.reserve(meshes.size());
  Vec3 eye = camera_->GetPosition();
  const float tooSmall = TooSmallPerMetre();
  for (Mesh* m : meshes) {
    // A mesh without groups must be dropped here because Group(0) is read below.
    if (!m || !m->Enabled() || m->GroupCount() == 0) continue;
    Vec3 c;
    float r = 0;
    m->WorldSphere(c, r);
    float depth = glm::length(c - eye);
    // Billboards are exempt from both tests. The size test compares the radius with a share of the
    // distance: with a factor of 0.01, a sphere 200 units away is left out when its radius is
    // under 2. A factor of 0 rejects nothing.
    if (!IsBillboard(m) && (!camera_->SphereVisible(c, r) || r < tooSmall * depth)) {
      ++culled_;
      continue;
    }
    bool blended = false;
    // One blended group, even a disabled one, puts the whole mesh among the blended ones, because
    // a mesh is sorted and drawn as a unit.
    for (int g = 0; g < m->GroupCount(); ++g) blended |= m->Group(g).Blend != BlendMode::None;
    // Opaque meshes grouped by their first group's effect and texture.
    const MeshGroup& g0 = m->Group(0);
    // The key only brings equal pairs together; being made from an address, its order has no
    // meaning. The + 1 turns texture id -1 into 0. Two pairs with the same key would cost extra
    // state changes, not a wrong picture.
    std::uintptr_t key = reinterpret_cast<std::uintptr_t>(g0.Effect) * 31 + std::uintptr_t(g0.Textures[0] + 1);
    // A near side 5 units away falls in band 2 and one 9 units away in band 3. The lower limit of
    // 1 gives band 0 and keeps the logarithm defined when the camera is inside the sphere.
    const int band = int(std::log2(std::max(1.0f, depth - r)));
    items.push_back({m, blended, depth < r, depth, band, key});
  }
  // Opaque meshes near to far, so the depth test skips the pixels that what
  // is in front already covers instead of shading them twice; within a band
  // of distance grouped by effect and texture, so the state changes less.
  // Opaque meshes around the camera go after the other opaque ones: what
  // stands on the ground hides part of it.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.Blended != b.Blended) return !a.Blended;
    if (a.Blended) return a.Depth > b.Depth;  // far to near
    if (a.Around != b.Around) return !a.Around;
    if (a.Band != b.Band) return a.Band < b.Band;
    return a.Key < b.Key;
  });
  for (const Item& i : items) DrawMesh(*i.M);
  // Assigned, not added, so the record holds the count of the latest render only.
  engine_.Record().CulledObjects = culled_;
}

// The tangent is half the view's height at distance 1, so smallCull_ is a share of the half
// height. With 0.02 and a 90 degree field of view the factor is 0.02, and at distance 100 a radius
// under 2 is too small. An orthographic view does not shrink things with distance, so it gets 0,
// which turns the test off.
float Scene::TooSmallPerMetre() const {
  if (smallCull_ <= 0 || camera_ == nullptr || camera_->Orthographic()) return 0;
  return smallCull_ * std::tan(glm::radians(camera_->FieldOfView()) * 0.5f);
}

Scene::GroupCull::GroupCull(const Scene& scene, const Mesh& mesh) : camera_(*scene.camera_), world_(mesh.GetMatrix()) {
  // Only while a small-object cull is set (the reflection faces): there a
  // mesh is often a car or a street piece of many parts of which a face sees
  // few, and each part left out is a draw saved. The main view draws every
  // part of what it draws.
  tooSmall_ = scene.TooSmallPerMetre();
  // Returning before active_ is set makes LeavesOut answer false for each group. Billboards are
  // excluded because they are drawn with a matrix turned to the camera, not with world_.
  if (tooSmall_ <= 0 || scene.IsBillboard(&mesh)) return;
  active_ = true;
  // The largest axis scale is used so that the sphere still encloses the group under uneven
  // scaling: scales of 1, 3 and 2 give 3.
  scale_ = std::max({glm::length(Vec3(world_[0])), glm::length(Vec3(world_[1])), glm::length(Vec3(world_[2]))});
}

// Applies the two tests of RenderSorted to a single group's sphere, moved to world space. A group
// whose bounds cannot be had is kept.
bool Scene::GroupCull::LeavesOut(const GroupGeometry& geometry) const {
  BoundingBox box;
  if (!active_ || !geometry.Bounds(box)) return false;
  const Vec3 centre = TransformPoint(world_, box.Center());
  const float radius = box.Radius() * scale_;
  const float depth = glm::length(centre - camera_.GetPosition());
  return radius < tooSmall_ * depth || !camera_.SphereVisible(centre, radius);
}

// Draws one mesh with the scene's current camera, without culling the mesh as a whole. The
// counters and the effect record are updated before the headless return, so runs without a GPU
// still report their draws.
void Scene::DrawMesh(Mesh& mesh) {
  if (!mesh.Enabled()) return;
  engine_.Renderer2D().Flush();  // 2D drawn before stays under the 3D
  ++engine_.Record().MeshDraws;
  detail::Backend& backend = engine_.Backend();
  if (engine_.Recording()) RecordEffects(mesh);
  // Nothing is drawn without a GPU: only the record learns of the draw.
  if (backend.Headless()) return;
  const auto& state = engine_.State();
  Camera& cam = *camera_;
  Mat4 world = mesh.GetMatrix();
  if (IsBillboard(&mesh)) {
    // Face the camera: the camera's rotation at the mesh's place and scale.
    Mat4 r = cam.GetRotationMatrix();
    // Read from right to left: scale, turn, then move. The mesh's own rotation is not used.
    world = glm::translate(Mat4(1.0f), mesh.GetPosition()) * r * glm::scale(Mat4(1.0f), mesh.GetScale());
  }
  Mat4 view = cam.GetViewMatrix(), proj = cam.GetProjectionMatrix();
  // Only the first light that is alive and enabled lights the mesh. Without one the light colour
  // is black and the direction is a downward placeholder.
  const Light* sun = nullptr;
  for (std::size_t i = 0; i < state.Lights.size(); ++i)
    if (state.LightAlive[i] && state.Lights[i].Enabled) {
      sun = &state.Lights[i];
      break;
    }
  // These values are the same for all groups, so they are built once and copied for each group.
  // Vectors are columns, hence the projection * view * world order.
  std::vector<UniformValue> common = {
      U("World", world), U("View", view), U("Projection", proj), U("WorldViewProjection", proj * view * world),
      U("ViewProjection", proj * view), U("ViewInverse", glm::inverse(view)), U("CameraPosition", cam.GetPosition()),
      U("LightDir", sun ? sun->Direction : Vec3(0, -1, 0)), U("LightColor", sun ? V(sun->Colour) : Vec4(0, 0, 0, 1)),
      U("FogColor", V(state.Fog.Colour)), U("FogStart", state.Fog.Start), U("FogEnd", state.Fog.End),
      UI("FogEnable", state.Fog.Enabled ? 1 : 0), U("Time", float(state.TimeSeconds)),
      U("ViewportSize", Vec2(float(engine_.Width()), float(engine_.Height())))};
  auto& geo = mesh.Geometry();
  const GroupCull groupCull(*this, mesh);
  for (int gi = 0; gi < mesh.GroupCount(); ++gi) {
    const MeshGroup& g = mesh.Group(gi);
    if (!g.Enabled) continue;
    GroupGeometry& gg = *geo[std::size_t(gi)];
    if (gg.Indices.empty() || groupCull.LeavesOut(gg)) continue;
    // Geometry is uploaded on the first draw and again after a change, with the old buffer deleted
    // first. The vertices are passed as raw floats from Position.x on, so MeshVertex has to match
    // the ten-float layout that DrawAtmosphere also gives to CreateGeometry.
    if (gg.Dirty || !gg.Gpu) {
      if (gg.Gpu) backend.DeleteGeometry(gg.Gpu);
      gg.Gpu = backend.CreateGeometry(&gg.Vertices[0].Position.x, gg.Vertices.size(), gg.Indices.data(),
                                      gg.Indices.size());
      gg.Dirty = false;
    }
    // A material index that is negative, out of range or no longer alive falls back to entry 0, so
    // that entry must exist.
    const Material& mat = g.Material >= 0 && std::size_t(g.Material) < state.Materials.size() &&
                                  state.MaterialAlive[std::size_t(g.Material)]
                              ? state.Materials[std::size_t(g.Material)]
                              : state.Materials[0];
    std::vector<UniformValue> u = common;
    u.push_back(U("MaterialAmbient", V(mat.Ambient)));
    u.push_back(U("MaterialDiffuse", V(mat.Diffuse)));
    u.push_back(U("MaterialSpecular", V(mat.Specular)));
    u.push_back(U("MaterialEmissive", V(mat.Emissive)));
    u.push_back(U("MaterialPower", mat.Power));
    u.push_back(U("GroupColor", V(g.Colour)));
    u.push_back(U("UvTransform", Vec4(g.UvOffset, g.UvScale)));
    // Scales 0..255 to 0..1, so 128 becomes about 0.502. Without an alpha test the value is -1,
    // which lies below any normal alpha.
    u.push_back(U("AlphaRef", g.AlphaTest ? g.AlphaRef / 255.0f : -1.0f));
    for (int layer = 0; layer < 4; ++layer) {
      std::uint32_t h = engine_.Textures().Handle(g.Textures[std::size_t(layer)]);
      UniformValue t{"Texture" + std::to_string(layer), UniformValue::Kind::Texture};
      t.Texture = h;
      u.push_back(t);
      // The flag lets a shader tell an empty layer from a bound one; both values are sent for all
      // four layers.
      u.push_back(UI("HasTexture" + std::to_string(layer), h ? 1 : 0));
    }
    if (g.Effect && g.Effect->Loaded()) {
      Shader& s = *g.Effect;
      // A pair, not a structured binding: clang 14 (the fuzz build) cannot
      // capture bindings in the lambda below.
      for (const auto& param : s.Params()) {
        const std::string& name = param.first;
        const ShaderValue& value = param.second;
        std::visit(
            [&](const auto& v) {
              using T = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<T, TextureParam>) {
                UniformValue t{name, UniformValue::Kind::Texture};
                t.Texture = engine_.Textures().Handle(v.Id);
                const auto* e = engine_.Textures().Get(v.Id);
                if (e && e->External && e->Name.size() > 0) {
                  // The surface's name is what follows the colon: "x:mirror" gives "mirror".
                  // Without a colon, npos + 1 wraps to 0 and the whole name is used. The lookup is
                  // needed because a cube surface must be bound as a cube texture.
                  RenderSurface* rs = GetRenderSurface(e->Name.substr(e->Name.find(':') + 1));
                  if (rs && rs->IsCube()) t.Type = UniformValue::Kind::CubeTexture;
                }
                u.push_back(t);
              } else if constexpr (std::is_same_v<T, bool>) {
                u.push_back(UI(name, v ? 1 : 0));
              } else if constexpr (std::is_same_v<T, int>) {
                u.push_back(UI(name, v));
              } else {
                u.push_back(U(name, v));
              }
            },
            value);
      }
      VariantFacts facts;
      // An AlphaRef of 0 counts as no alpha test when the variant is chosen, though the uniform
      // above is then 0 and not -1.
      facts.AlphaTest = g.AlphaTest && g.AlphaRef > 0;
      for (int layer = 0; layer < 4; ++layer) {
        const std::string name = "Texture" + std::to_string(layer);
        int id = s.ParamTexture(name);
        // A texture set on the effect takes precedence over the group's texture in the same layer,
        // and the fact reflects whichever of them is used.
        facts.HasTexture[layer] = engine_.Textures().Handle(id >= 0 ? id : g.Textures[std::size_t(layer)]) != 0;
      }
      facts.Fog = state.Fog.Enabled;
      // These are "maybe" because an unset parameter leaves the shader's default in force, which
      // is not known here; only a value known to be off may drop the feature from the variant.
      facts.MaybeShadow = !KnownOff(s, "ShadowEnable");
      facts.MaybeReflection = !KnownOff(s, "RefIntens");
      facts.MaybeLightRay1 = !KnownOff(s, "LightRayIntens");
      facts.MaybeLightRay2 = !KnownOff(s, "LightRayIntens2");
      const unsigned variant = SelectVariant(facts, s.FencedFeatures());
      const ShaderTechnique* tech = s.CurrentTechnique();
      // Each enabled pass is a draw of its own with the same uniforms and variant but its own
      // state. Without a current technique the group is not drawn.
      for (int p = 0; tech && p < int(tech->Passes.size()); ++p) {
        if (!tech->Passes[std::size_t(p)].Enabled) continue;
        backend.DrawGeometry(gg.Gpu, s.ProgramFor(p, variant), u, StateFor(g, &tech->Passes[std::size_t(p)]));
      }
    } else {
      // A group without a loaded effect uses the built-in program, with state from the group
      // alone.
      backend.DrawGeometry(gg.Gpu, builtin_, u, StateFor(g, nullptr));
    }
  }
}

// Counts one use per enabled pass of each group with a loaded effect: two such groups with three
// passes each add 6. It works from the mesh alone, so groups that GroupCull leaves out are counted
// as well.
void Scene::RecordEffects(const Mesh& mesh) {
  for (int gi = 0; gi < mesh.GroupCount(); ++gi) {
    const MeshGroup& g = mesh.Group(gi);
    if (!g.Enabled || !g.Effect || !g.Effect->Loaded()) continue;
    if (mesh.Geometry()[std::size_t(gi)]->Indices.empty()) continue;
    const ShaderTechnique* tech = g.Effect->CurrentTechnique();
    for (int p = 0; tech && p < int(tech->Passes.size()); ++p)
      if (tech->Passes[std::size_t(p)].Enabled) engine_.Record().Count("shader:" + g.Effect->Name());
  }
}

// Expands each sprite into two camera-facing triangles and draws them all in one call. Sprites are
// drawn in the order given, so a caller whose blending depends on order must sort them first.
void Scene::DrawSprites(const std::vector<Sprite>& sprites, int textureId, BlendMode blend, bool depthWrite,
                        bool depthTest, bool background) {
  if (sprites.empty()) return;
  engine_.Renderer2D().Flush();
  if (engine_.Backend().Headless()) return;
  Camera& cam = *camera_;
  Vec3 right = cam.GetRight(), up = cam.GetUp();
  std::vector<float> v;
  // Six vertices of ten floats each make 60 per sprite.
  v.reserve(sprites.size() * 60);
  auto push = [&](const Vec3& p, float u, float t, const Color& c) {
    // The colour takes the slot a mesh uses for its normal, and alpha the first float of the
    // second texture coordinate, so sprites fit the common vertex layout.
    float data[10] = {p.x, p.y, p.z, c.r, c.g, c.b, u, t, c.a, 0};
    v.insert(v.end(), data, data + 10);
  };
  for (const Sprite& s : sprites) {
    Vec3 rx = right * (s.Size.x * 0.5f), uy = up * (s.Size.y * 0.5f);
    Vec3 tl = s.Center - rx + uy, tr = s.Center + rx + uy, bl = s.Center - rx - uy, br = s.Center + rx - uy;
    push(tl, 0, 0, s.Colour);
    push(tr, 1, 0, s.Colour);
    push(bl, 0, 1, s.Colour);
    push(bl, 0, 1, s.Colour);
    push(tr, 1, 0, s.Colour);
    push(br, 1, 1, s.Colour);
  }
  std::uint32_t h = engine_.Textures().Handle(textureId);
  UniformValue t{"Texture0", UniformValue::Kind::Texture};
  t.Texture = h;
  std::vector<UniformValue> u = {U("ViewProjection", cam.GetViewProjection()), t, UI("HasTexture0", h ? 1 : 0)};
  detail::DrawState st;
  st.Blend = int(blend);
  st.Cull = 0;
  // Depth is written only when it is also tested, and Background holds only when it is not.
  st.DepthWrite = depthWrite && depthTest;
  st.DepthTest = depthTest;
  st.Background = background && !depthTest;
  engine_.Backend().DrawTriangles(v.data(), v.size() / 10, spriteProgram_, u, st);
}

// The sky is drawn before the sun so that the sun's sprite lands on top of it.
void Scene::DrawAtmosphere() {
  if (engine_.Backend().Headless()) return;
  const auto& state = engine_.State();
  Camera& cam = *camera_;
  if (state.Sky.Enabled) {
    engine_.Renderer2D().Flush();
    // Built on first use and kept until the scene is destroyed.
    if (!skyGeometry_) {
      // A unit sphere seen from inside: texture u runs round the horizon,
      // v from the zenith (0) to the nadir (1).
      constexpr int kRings = 12, kSegments = 24;
      std::vector<float> v;
      std::vector<std::uint32_t> idx;
      // Both loops include their end value, giving 13 rows of 25 vertices. The last column repeats
      // the first one's position with u = 1 instead of 0, so the texture closes at the seam
      // without running backwards.
      for (int r = 0; r <= kRings; ++r) {
        float lat = glm::pi<float>() * float(r) / kRings;
        for (int s = 0; s <= kSegments; ++s) {
          float lon = 2 * glm::pi<float>() * float(s) / kSegments;
          Vec3 p(std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon));
          float data[10] = {p.x, p.y, p.z, -p.x, -p.y, -p.z, float(s) / kSegments, float(r) / kRings, 0, 0};
          v.insert(v.end(), data, data + 10);
        }
      }
      for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
          // A row is 25 vertices long, so r = 1 and s = 2 give a = 27, b = 28, c = 52 and d = 53.
          std::uint32_t a = std::uint32_t(r * (kSegments + 1) + s), b = a + 1, c = a + kSegments + 1, d = c + 1;
          idx.insert(idx.end(), {a, b, c, c, b, d});
        }
      skyGeometry_ = engine_.Backend().CreateGeometry(v.data(), v.size() / 10, idx.data(), idx.size());
    }
    std::uint32_t h = engine_.Textures().Handle(state.Sky.TextureId);
    UniformValue t{"Texture0", UniformValue::Kind::Texture};
    t.Texture = h;
    std::vector<UniformValue> u = {U("ViewProjection", cam.GetViewProjection()), U("CameraPosition", cam.GetPosition()),
                                   U("SkyScale", state.Sky.Scale * state.Sky.Radius), U("SkyColor", V(state.Sky.Colour)),
                                   t, UI("HasTexture0", h ? 1 : 0)};
    detail::DrawState st;
    st.DepthTest = st.DepthWrite = false;
    st.Cull = 0;
    st.Background = true;
    engine_.Backend().DrawGeometry(skyGeometry_, skyProgram_, u, st);
  }
  if (state.Sun.Enabled) {
    const SunState& sun = state.Sun;
    // Position serves only as a direction. A zero vector cannot be normalised, so the sun then
    // stands straight up.
    Vec3 dir = glm::length(sun.Position) > 0 ? glm::normalize(sun.Position) : Vec3(0, 1, 0);
    float dist = cam.FarPlane() * 0.9f;
    // Size is a share of the view's height at the sun's distance. With a far plane of 1000 and a
    // 90 degree view, the distance is 900 and the height 1800, so a Size of 0.1 gives a sprite 180
    // wide. Staying at 0.9 of the far plane keeps it from being clipped there.
    float viewHeight = 2 * dist * std::tan(glm::radians(cam.FieldOfView()) * 0.5f);
    float size = sun.Size * viewHeight;
    DrawSprites({{cam.GetPosition() + dir * dist, Vec2(size), sun.Colour}}, sun.TextureId, sun.Blend, false, false,
                true);
  }
}

// Turns the enabled instances into sprites, with the distance fade multiplied into their alpha:
// 0.8 with a fade of 0.5 gives 0.4. Fully faded instances are dropped, so the event counts only
// those handed on.
void Scene::DrawBillboardSet(BillboardSet& set) {
  std::vector<Sprite> sprites;
  Vec3 eye = camera_->GetPosition();
  for (int i = 0; i < set.InstanceCount(); ++i) {
    const BillboardInstance& b = set.Instance(i);
    if (!b.Enabled) continue;
    float fade = set.FadeAt(glm::length(b.Position - eye));
    if (fade <= 0) continue;
    Color c = b.Colour;
    c.a *= fade;
    sprites.push_back({b.Position, set.BillboardSize() * Vec2(b.Scale.x, b.Scale.y), c});
  }
  engine_.CountEvent("billboards", int(sprites.size()));
  ++engine_.Record().MeshDraws;
  DrawSprites(sprites, set.Texture(), set.Blending(), false);
}

// Each emitter is a separate draw because texture and blending belong to the emitter. A headless
// run only adds up the particles, which gives the same count without sampling them.
void Scene::DrawParticles(ParticleSystem& system) {
  int drawn = 0;
  const bool headless = engine_.Backend().Headless();
  for (const Emitter& e : system.Emitters()) {
    if (!e.Alive || e.Particles.empty()) continue;
    if (headless) {
      drawn += int(e.Particles.size());
      continue;
    }
    std::vector<Sprite> sprites;
    sprites.reserve(e.Particles.size());
    for (const Particle& p : e.Particles) {
      Color c;
      float size = 1;
      // The look depends on the share of life used up: an age of 2 in a life of 8 samples at 0.25.
      ParticleSystem::Sample(e, p.Age / p.Life, c, size);
      sprites.push_back({p.Position, e.BillboardSize * size, c});
    }
    drawn += int(sprites.size());
    DrawSprites(sprites, e.TextureId, e.Blend, false);
  }
  engine_.CountEvent("particles", drawn);
}

// Draws one shader pass over the whole target, or over the current one when target is null. The
// target is not cleared, since an opaque pass replaces its pixels and a blended one needs them.
// Start and end stay paired even when the draw is skipped, and the pass is counted then too.
void Scene::DrawFullscreenQuad(Shader& shader, int pass, RenderSurface* target) {
  if (target) target->StartRender(false);
  engine_.Renderer2D().Flush();
  ++engine_.Record().PostPasses;
  if (engine_.Recording()) engine_.Record().Count("pass:" + shader.Name() + ":" + std::to_string(pass));
  // PassEnabled is asked first because the pass is used directly as an index below.
  if (shader.Loaded() && shader.PassEnabled(pass) && !engine_.Backend().Headless()) {
    // Two triangles covering clip space; uv0 runs 0..1 bottom to top as
    // render-surface textures are stored.
    const float q[6][10] = {{-1, -1, 0, 0, 0, 1, 0, 0, 0, 0}, {1, -1, 0, 0, 0, 1, 1, 0, 0, 0},
                            {-1, 1, 0, 0, 0, 1, 0, 1, 0, 0},  {-1, 1, 0, 0, 0, 1, 0, 1, 0, 0},
                            {1, -1, 0, 0, 0, 1, 1, 0, 0, 0},  {1, 1, 0, 0, 0, 1, 1, 1, 0, 0}};
    // The quad is already in clip space, so both matrices are the identity.
    std::vector<UniformValue> u = {U("World", Mat4(1.0f)), U("WorldViewProjection", Mat4(1.0f)),
                                   U("ViewportSize", Vec2(float(engine_.Width()), float(engine_.Height())))};
    for (const auto& [name, value] : shader.Params()) {
      if (auto* t = std::get_if<TextureParam>(&value)) {
        UniformValue tu{name, UniformValue::Kind::Texture};
        tu.Texture = engine_.Textures().Handle(t->Id);
        u.push_back(tu);
      } else if (auto* f = std::get_if<float>(&value)) {
        u.push_back(U(name, *f));
      } else if (auto* v2 = std::get_if<Vec2>(&value)) {
        u.push_back(U(name, *v2));
      } else if (auto* v3 = std::get_if<Vec3>(&value)) {
        u.push_back(U(name, *v3));
      } else if (auto* v4 = std::get_if<Vec4>(&value)) {
        u.push_back(U(name, *v4));
      } else if (auto* m = std::get_if<Mat4>(&value)) {
        u.push_back(U(name, *m));
      } else if (auto* b = std::get_if<bool>(&value)) {
        u.push_back(UI(name, *b ? 1 : 0));
      } else if (auto* i = std::get_if<int>(&value)) {
        u.push_back(UI(name, *i));
      }
    }
    const ShaderTechnique* tech = shader.CurrentTechnique();
    detail::DrawState st;
    st.DepthTest = st.DepthWrite = false;
    st.Cull = 0;
    if (tech) {
      const ShaderPass& p = tech->Passes[std::size_t(pass)];
      if (p.BlendMode != ShaderPass::Blend::None) st.Blend = PassBlend(p.BlendMode);
    }
    engine_.Backend().DrawTriangles(&q[0][0], 6, shader.ProgramFor(pass), u, st);
  }
  if (target) target->EndRender();
}

void Scene::DrawDebugLines(const std::vector<DebugLine>& lines) {
  std::vector<Sprite> none;
  engine_.CountEvent("debug lines", int(lines.size()));
  if (lines.empty()) return;
  // Thin camera-facing ribbons, so lines need no separate pipeline.
  std::vector<float> v;
  Vec3 eye = camera_->GetPosition();
  for (const DebugLine& l : lines) {
    Vec3 d = l.To - l.From;
    // The cross product is at right angles to both the line and the direction to the eye, which
    // turns the ribbon's flat side to the camera.
    Vec3 side = glm::cross(d, eye - l.From);
    float len = glm::length(side);
    // The half width is 0.01 up to a distance of 20 and then grows with it, so that far lines stay
    // visible: at 100 it is 0.05. A line of no length, or one pointing at the eye, has no cross
    // product to scale and takes a fixed offset along x.
    side = len > 0 ? side / len * 0.01f * std::max(1.0f, glm::length(eye - l.From) * 0.05f) : Vec3(0.01f, 0, 0);
    Vec3 a = l.From - side, b = l.From + side, c = l.To - side, e = l.To + side;
    for (const Vec3& p : {a, b, c, c, b, e}) {
      float data[10] = {p.x, p.y, p.z, l.Colour.r, l.Colour.g, l.Colour.b, 0, 0, l.Colour.a, 0};
      v.insert(v.end(), data, data + 10);
    }
  }
  std::vector<UniformValue> u = {U("ViewProjection", camera_->GetViewProjection()), UI("HasTexture0", 0)};
  detail::DrawState st;
  st.Cull = 0;
  // Lines leave the depth buffer unchanged, so they do not hide what is drawn after them.
  st.DepthWrite = false;
  engine_.Backend().DrawTriangles(v.data(), v.size() / 10, spriteProgram_, u, st);
}


}  // namespace gfx
