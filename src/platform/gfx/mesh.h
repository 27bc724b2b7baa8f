#pragma once
// A mesh: groups of triangles, each with its own material, shader, up to
// four texture layers (0 base colour, 1 second layer with uv1, 2 normal,
// 3 emissive), alpha test, blending and sidedness; one transform for the
// whole mesh. The geometry stays on the CPU too (reshaping, collision
// queries, the headless backend). Meshes are made by the Scene.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/math.h"

namespace gfx {

class Engine;
class Scene;
class Shader;

struct MeshVertex {
  Vec3 Position{0.0f};
  Vec3 Normal{0, 1, 0};
  Vec2 Uv0{0.0f};
  Vec2 Uv1{0.0f};
};

enum class BlendMode { None = 0, Alpha = 1, Add = 2 };

struct MeshGroup {
  std::string Name;
  bool Enabled = true;
  int Material = 0;
  Shader* Effect = nullptr;  // null: the engine's built-in lit effect
  std::array<int, 4> Textures{-1, -1, -1, -1};
  bool AlphaTest = false;
  int AlphaRef = 128;        // 0..255
  bool AlphaDepthWrite = true;
  BlendMode Blend = BlendMode::None;
  bool DoubleSided = false;
  Color Colour{1, 1, 1, 1};  // multiplies the material's diffuse
  Vec2 UvOffset{0.0f}, UvScale{1.0f};
  std::string MaterialName;  // as the model file named it
};

// Triangles of one group; shared between duplicates of a mesh.
struct GroupGeometry {
  std::vector<MeshVertex> Vertices;
  std::vector<std::uint32_t> Indices;
  std::uint32_t Gpu = 0;  // backend geometry, 0 until uploaded
  bool Dirty = true;      // the backend's copy is out of date

  // Whoever changes Vertices in place calls this: the backend's copy and
  // the bounds are then found again.
  void Edited() {
    Dirty = true;
    boundsKnown_ = false;
  }
  // The box around Vertices (every mesh is culled by it every frame, so it
  // is kept rather than found from the vertices each time). False when
  // there are no vertices.
  bool Bounds(BoundingBox& out) const;

 private:
  mutable BoundingBox bounds_;
  mutable std::size_t boundsOf_ = 0;  // the vertex count the box was found for
  mutable bool boundsKnown_ = false;
};

struct MeshHit {
  Vec3 Point{0.0f};
  Vec3 Normal{0.0f};
  float Distance = 0;  // from the segment's start
  int Group = -1;
};

class Mesh {
 public:
  Mesh(Scene& scene, std::string name);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name_; }

  // Loads a .tvm model (glTF 2.0 binary) through os::GamePath: its
  // primitives in order become the groups; base-colour, occlusion (second
  // layer), normal and emissive textures are loaded by file name beside the
  // model when loadTextures. Throws GameError naming the file.
  void LoadTVM(const std::string& path, bool loadTextures = true);
  // Adds a group from raw triangles (for generated meshes and tests).
  int AddGroup(const std::string& name, std::vector<MeshVertex> vertices,
               std::vector<std::uint32_t> indices);
  void Clear();

  int GroupCount() const { return static_cast<int>(groups_.size()); }
  int FindGroup(std::string_view name) const;  // -1 when missing
  const std::string& GroupName(int group) const;
  MeshGroup& Group(int group);
  const MeshGroup& Group(int group) const;

  // group -1 means every group.
  void EnableGroup(int group, bool on);
  bool GroupEnabled(int group) const;
  void SetMaterial(int material, int group = -1);
  int GetMaterial(int group) const;
  void SetShader(Shader* shader, int group = -1);
  Shader* GetShader(int group) const;
  void SetTexture(int textureId, int group = -1) { SetTextureEx(0, textureId, group); }
  void SetTextureEx(int layer, int textureId, int group = -1);
  int GetTextureEx(int layer, int group) const;
  void SetAlphaTest(bool on, int ref = 128, bool depthWrite = true, int group = -1);
  void SetBlendingMode(BlendMode mode, int group = -1);
  void SetDoubleSided(bool on, int group = -1);
  void SetColor(const Color& color, int group = -1);
  void SetTextureMod(const Vec2& offset, const Vec2& scale, int group = -1);

  void SetPosition(const Vec3& p);
  Vec3 GetPosition() const { return position_; }
  void SetRotation(const Vec3& degrees);
  Vec3 GetRotation() const;
  void SetScale(const Vec3& s);
  Vec3 GetScale() const { return scale_; }
  // Moves along the mesh's own axes (x right, y up, z forward).
  void MoveRelative(const Vec3& delta);
  // Local-to-world; setting it replaces position, rotation and scale.
  void SetMatrix(const Mat4& m);
  const Mat4& GetMatrix() const { return matrix_; }
  Vec3 LocalToWorld(const Vec3& local) const { return TransformPoint(matrix_, local); }

  // Whole-mesh switches.
  void Enable(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }
  void SetCastShadow(bool on) { castShadow_ = on; }
  bool CastShadow() const { return castShadow_; }

  // Vertex access for reshaping. Index runs over all groups in order.
  int VertexCount() const;
  MeshVertex GetVertex(int index) const;
  void SetVertex(int index, const MeshVertex& v);
  int TriangleCount() const;
  BoundingBox LocalBounds() const;
  // World-space bounding sphere (for culling).
  void WorldSphere(Vec3& center, float& radius) const;

  // A new mesh in the same scene sharing this one's geometry (edits to the
  // vertices show in both); groups' settings and transform are copied.
  Mesh* Duplicate(const std::string& name) const;
  // A new mesh with its own copy of the geometry.
  Mesh* Copy(const std::string& name) const;
  // Merges groups whose settings are all equal (fewer draw calls); names of
  // merged groups are lost. Returns the new group count.
  int Compact();

  // Segment from `from` to `to` (world) against the triangles of enabled
  // groups; the nearest hit.
  bool Collision(const Vec3& from, const Vec3& to, MeshHit* hit = nullptr) const;
  // Whether any of `count` parallel segments, from + i * step to to + i * step
  // (world, i = 0 .. count - 1), hits a triangle of an enabled group. All of
  // them lie in one plane, so only the triangles that cross it are tested:
  // one pass over the mesh instead of one per segment.
  bool CollisionStack(const Vec3& from, const Vec3& to, const Vec3& step, int count) const;

  // Draws the mesh now (into the current target, with the scene's camera).
  void Render();

  Scene& GetScene() const { return scene_; }
  std::vector<std::shared_ptr<GroupGeometry>>& Geometry() { return geometry_; }
  const std::vector<std::shared_ptr<GroupGeometry>>& Geometry() const { return geometry_; }

 private:
  void UpdateMatrix();
  template <typename F>
  void ForGroups(int group, F f);
  // Calls f(a, b, c, group) for the triangles of the enabled groups (local
  // positions) until it returns true; returns whether one did.
  template <typename F>
  bool AnyEnabledTriangle(F f) const;

  Scene& scene_;
  std::string name_;
  std::vector<MeshGroup> groups_;
  std::vector<std::shared_ptr<GroupGeometry>> geometry_;
  Vec3 position_{0.0f}, scale_{1.0f};
  mutable Vec3 rotation_{0.0f};
  mutable bool rotationFromMatrix_ = false;  // rotation_ is still to be found from matrix_
  Mat4 matrix_{1.0f};
  bool enabled_ = true, castShadow_ = true;
};

}  // namespace gfx
