#pragma once
// The scene: owns meshes, effects, render surfaces, particle systems,
// billboard sets and cameras by name, and draws them through the current
// camera. RenderAll culls meshes outside the camera's view and draws the rest
// sorted by state (effect, textures, material), opaque first, blended last
// from far to near.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/billboards.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/shader.h"

namespace gfx {

class Engine;

struct DebugLine {
  Vec3 From{0.0f}, To{0.0f};
  Color Colour{1, 1, 1, 1};
};

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return engine_; }

  // Names need not be unique (the game reuses some); Get* finds the first.
  Mesh* CreateMeshBuilder(const std::string& name);
  Mesh* GetMesh(std::string_view name) const;
  void DestroyMesh(Mesh* mesh);
  void DestroyAllMeshes();
  int MeshCount() const { return static_cast<int>(meshes_.size()); }
  // A one-quad mesh facing the camera at draw time.
  Mesh* CreateBillboard(int textureId, const Vec3& position, float width, float height,
                        const std::string& name);
  bool IsBillboard(const Mesh* mesh) const;

  Shader* CreateShader(const std::string& name);
  Shader* GetShader(std::string_view name) const;

  RenderSurface* CreateRenderSurface(const std::string& name, int width, int height,
                                     SurfaceFormat format = SurfaceFormat::Rgba8);
  RenderSurface* CreateCubeRenderSurface(const std::string& name, int size,
                                         SurfaceFormat format = SurfaceFormat::Rgba8);
  // A surface of the size and format the effect declares under `declName`
  // (scaled from the screen size); null when the effect has no such surface.
  // The effect's texture parameter of that name is bound to the surface.
  RenderSurface* CreateSurfaceFromEffect(Shader& shader, const std::string& declName,
                                         const std::string& name = "");
  RenderSurface* GetRenderSurface(std::string_view name) const;
  void DestroyRenderSurface(RenderSurface* surface);

  ParticleSystem* CreateParticleSystem(const std::string& name);
  BillboardSet* CreateBillboardSet(const std::string& name, int capacity);
  void DestroyBillboardSet(BillboardSet* set);

  Camera* CreateCamera(const std::string& name);
  Camera* GetCamera(std::string_view name) const;
  // The camera every draw uses (the first camera created until set).
  void SetCamera(Camera* camera);
  Camera* GetCurrentCamera() const { return camera_; }
  // Gives every camera the engine's aspect again (the render size changed).
  void FitCamerasToView();

  // Draws every enabled mesh (culled and sorted), then billboards.
  void RenderAll();
  // Draws the given meshes the same way.
  void RenderList(const std::vector<Mesh*>& meshes);
  // Objects the last RenderAll/RenderList left out as outside the view.
  int CulledCount() const { return culled_; }
  // Leaves out of RenderAll/RenderList the meshes whose bounding sphere is
  // narrower than this fraction of the view's width where it stands (one
  // pixel of a small reflection face: 1 / its side); 0, the default, keeps
  // every mesh however small. While it is set, DrawMesh also leaves out the
  // groups of a mesh that are that small or outside the view.
  void SetSmallObjectCull(float viewFraction) { smallCull_ = std::max(0.0f, viewFraction); }
  float SmallObjectCull() const { return smallCull_; }

  // A full-screen quad drawn with one pass of an effect (into the current
  // target, or into `target`).
  void DrawFullscreenQuad(Shader& shader, int pass, RenderSurface* target = nullptr);

  // Lines in world space drawn over the scene (the physics debug display).
  void DrawDebugLines(const std::vector<DebugLine>& lines);

  // Anisotropic filtering level for 3D textures (0 or 1 off).
  void SetTextureFilter(int anisotropy);
  int TextureFilter() const { return anisotropy_; }

  // The clean-up calls of shutdown.
  void DestroyAllParticleSystems();
  void DestroyAllSurfaces();

  // For the gfx objects: the draw of one mesh, a billboard set or the
  // particles with the current camera.
  void DrawMesh(Mesh& mesh);
  void DrawBillboardSet(BillboardSet& set);
  void DrawParticles(ParticleSystem& system);
  // Camera-facing quads from memory with the built-in effect.
  struct Sprite {
    Vec3 Center;
    Vec2 Size;
    Color Colour;
  };
  void DrawSprites(const std::vector<Sprite>& sprites, int textureId, BlendMode blend, bool depthWrite,
                   bool depthTest = true, bool background = false);
  // The sky sphere and the sun around the current camera (Atmosphere_Render).
  void DrawAtmosphere();

 private:
  // Which groups of one mesh DrawMesh leaves out under the small-object cull.
  class GroupCull {
   public:
    GroupCull(const Scene& scene, const Mesh& mesh);
    bool LeavesOut(const GroupGeometry& geometry) const;

   private:
    const Camera& camera_;
    Mat4 world_;
    bool active_ = false;
    float tooSmall_ = 0, scale_ = 1;
  };

  // Under the small-object cull: the bounding radius per metre of distance
  // below which a mesh or group is too small to draw; 0 when nothing is.
  float TooSmallPerMetre() const;
  void RenderSorted(const std::vector<Mesh*>& meshes);
  // The effect passes a draw of the mesh would run, into the record.
  void RecordEffects(const Mesh& mesh);

  Engine& engine_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::vector<const Mesh*> billboards_;
  std::vector<std::unique_ptr<Shader>> shaders_;
  std::vector<std::unique_ptr<RenderSurface>> surfaces_;
  std::vector<std::unique_ptr<ParticleSystem>> particles_;
  std::vector<std::unique_ptr<BillboardSet>> billboardSets_;
  std::vector<std::unique_ptr<Camera>> cameras_;
  Camera* camera_ = nullptr;
  Camera defaultCamera_{"default"};
  int anisotropy_ = 0;
  int culled_ = 0;
  float smallCull_ = 0;
  std::uint32_t builtin_ = 0;  // the lit effect of groups without one
  std::uint32_t spriteProgram_ = 0;
  std::uint32_t skyProgram_ = 0, skyGeometry_ = 0;
};

}  // namespace gfx
