/*
 * Loads binary glTF models into groups of triangles and lets callers place, restyle, edit, merge
 * and hit-test them. A mesh keeps two parallel lists, settings in groups_ and vertex data in
 * geometry_, and one index must name the same group in both. LoadTVM parses the file and feeds
 * AddGroup; the group setters go through ForGroups, where a negative index means the whole mesh.
 * Position, rotation and scale are combined into matrix_, which the sphere and collision tests
 * read. Duplicate shares geometry between meshes, while Copy and Compact give a mesh its own.
 */
#include "platform/gfx/mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include "platform/gfx/backend.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/file_read.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

namespace gfx {
namespace {

// The bytes an accessor reads: `count` elements of `elementSize` bytes, one
// every `stride`, from the view's and accessor's offsets. Every figure comes
// from the file, so the sums are checked for overflow and against the buffer
// before anything is read.
const tinygltf::Buffer& AccessorBuffer(const tinygltf::Model& m, const tinygltf::Accessor& a,
                                       std::size_t elementSize, std::size_t& start, std::size_t& stride,
                                       const std::string& what) {
  if (a.bufferView < 0 || a.bufferView >= int(m.bufferViews.size()))
    throw GameError(what + ": accessor without data");
  const tinygltf::BufferView& v = m.bufferViews[std::size_t(a.bufferView)];
  if (v.buffer < 0 || v.buffer >= int(m.buffers.size())) throw GameError(what + ": buffer view without a buffer");
  const tinygltf::Buffer& b = m.buffers[std::size_t(v.buffer)];
  // A byteStride of 0 means tightly packed in glTF, so the elements follow each other at their own
  // size.
  stride = v.byteStride ? v.byteStride : elementSize;
  start = v.byteOffset + a.byteOffset;
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  // If the sum of the two offsets wrapped round, it is smaller than either of them, which the
  // first test catches.
  bool fits = start >= v.byteOffset && start <= b.data.size();
  if (fits && a.count > 0) {
    // The last element decides whether all fit. With room 100, elementSize 12 and stride 16, a
    // count of 6 starts its last element at 80, within 100 - 12 = 88, and passes; a count of 7
    // starts it at 96 and is refused. The division by the stride comes first, so the product after
    // it cannot overflow.
    std::size_t room = b.data.size() - start;
    fits = elementSize <= room && (a.count - 1) <= (kMax / (stride ? stride : 1)) &&
           stride * (a.count - 1) <= room - elementSize;
  }
  if (!fits) throw GameError(what + ": accessor runs past its buffer");
  return b;
}

// Reads accessor `index` as `comps` floats per element (normalised integer
// types are scaled to 0..1).
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int comps, const std::string& what) {
  // An attribute the primitive lacks arrives as -1 and gives an empty list. LoadTVM treats that as
  // an error for positions and keeps the vertex defaults for the others.
  if (index < 0 || index >= int(m.accessors.size())) return {};
  const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
  int n = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  int csize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  // Tested before the two are multiplied as unsigned sizes, where a negative value would become
  // huge.
  if (n <= 0 || csize <= 0) throw GameError(what + ": accessor of unknown type");
  std::size_t start = 0, stride = 0;
  const tinygltf::Buffer& b = AccessorBuffer(m, a, std::size_t(n) * csize, start, stride, what);
  // Components the accessor does not have stay 0, and those beyond comps are not read: a
  // three-part accessor read with comps 2 gives its first two parts.
  std::vector<float> out(a.count * std::size_t(comps), 0.0f);
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = b.data.data() + start + stride * i;
    for (int c = 0; c < std::min(n, comps); ++c) {
      float f = 0;
      const unsigned char* q = p + std::size_t(c) * csize;
      switch (a.componentType) {
        // Copied with memcpy because the stride and offsets come from the file and need not leave
        // the value aligned.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, q, 4); break;
        // A normalised byte of 51 gives 51 / 255 = 0.2; without the flag it stays 51.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = *q / (a.normalized ? 255.0f : 1.0f); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, q, 2);
          f = s / (a.normalized ? 65535.0f : 1.0f);
          break;
        }
        default: throw GameError(what + ": vertex data of an unsupported component type");
      }
      out[i * std::size_t(comps) + std::size_t(c)] = f;
    }
  }
  return out;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& m, int index, std::size_t vertexCount,
                                       const std::string& what) {
  std::vector<std::uint32_t> out;
  if (index < 0) {
    // A primitive without indices uses its vertices in order, so the list 0, 1, 2... is made for
    // it.
    for (std::uint32_t i = 0; i < vertexCount; ++i) out.push_back(i);
    return out;
  }
  if (index >= int(m.accessors.size())) throw GameError(what + ": a primitive names a missing index accessor");
  const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
  int csize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  if (csize != 1 && csize != 2 && csize != 4) throw GameError(what + ": index data of an unknown type");
  std::size_t start = 0, stride = 0;
  const tinygltf::Buffer& b = AccessorBuffer(m, a, std::size_t(csize), start, stride, what);
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = b.data.data() + start + stride * i;
    std::uint32_t idx = 0;
    if (csize == 1) idx = *p;
    else if (csize == 2) { std::uint16_t s; std::memcpy(&s, p, 2); idx = s; }
    else std::memcpy(&idx, p, 4);
    // AddGroup makes the same test, but here the message can name the model file.
    if (idx >= vertexCount) throw GameError(what + ": an index points past the vertices");
    out.push_back(idx);
  }
  return out;
}

// By extension, as a model names its images.
bool IsImageFile(const std::string& path) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  // The cast matters: tolower is undefined for the negative values a plain char can hold.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "dds" || ext == "png" || ext == "jpg" || ext == "jpeg";
}

// Keeps the last slash so that a file name can be appended directly: "a/b.glb" gives "a/", and a
// bare file name gives an empty string.
std::string Directory(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool SameSettings(const MeshGroup& a, const MeshGroup& b) {
  return a.Enabled == b.Enabled && a.Material == b.Material && a.Effect == b.Effect &&
         a.Textures == b.Textures && a.AlphaTest == b.AlphaTest && a.AlphaRef == b.AlphaRef &&
         a.Blend == b.Blend && a.DoubleSided == b.DoubleSided && a.Colour == b.Colour &&
         a.UvOffset == b.UvOffset && a.UvScale == b.UvScale;
}

}  // namespace

Mesh::Mesh(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

Mesh::~Mesh() { Clear(); }

void Mesh::Clear() {
  // Duplicates share geometry, so the GPU data is deleted only by the last mesh that holds it.
  // This has to come before geometry_.clear(), which gives up the references being counted.
  for (auto& g : geometry_)
    if (g.use_count() == 1 && g->Gpu) scene_.GetEngine().Backend().DeleteGeometry(g->Gpu);
  geometry_.clear();
  groups_.clear();
}

// Turns each triangle primitive of the file into one group. The old groups are dropped only after
// the file has been parsed, so a file that cannot be read leaves the mesh as it was; an error in a
// primitive comes later, when they are already gone.
void Mesh::LoadTVM(const std::string& path, bool loadTextures) {
  std::string file = os::GamePath(path);
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  // Image files are loaded by the texture factory, not by the glTF reader.
  loader.SetImageLoader(
      [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
         void*) { return true; },
      nullptr);
  // Nor read by it: the system's reader would read every image file the
  // model names, whole, only to hand it to the loader above (a track's
  // lightmap once for each of its models). An image it cannot find keeps
  // its name, which is all the texture factory needs.
  tinygltf::FsCallbacks files{};
  files.FileExists = [](const std::string& path, void*) { return !IsImageFile(path) && tinygltf::FileExists(path, nullptr); };
  files.ExpandFilePath = tinygltf::ExpandFilePath;
  files.ReadWholeFile = tinygltf::ReadWholeFile;
  files.WriteWholeFile = tinygltf::WriteWholeFile;
  loader.SetFsCallbacks(files);
  // Read here, so a folder or a device in the model's place is refused by
  // name before the reader sees it.
  const std::string bytes = os::ReadExistingFile(file, "model file");
  bool read = false;
  try {
    read = loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned int>(bytes.size()), Directory(file));
  } catch (const std::exception& e) {
    // The reader trusts some of the file's indexes and sizes and throws from
    // the standard library on them; a damaged file is a data error like any other.
    err = e.what();
  }
  if (!read) throw GameError(path + ": model cannot be read" + (err.empty() ? "" : " (" + err + ")"));
  Clear();
  TextureFactory textures(scene_.GetEngine());
  std::string dir = Directory(file);
  // Follows a glTF texture index to its image and loads that by file name. The result is -1, an
  // empty layer, when textures are not wanted, an index is out of range or the image has no uri.
  auto textureOf = [&](int texIndex) -> int {
    if (!loadTextures || texIndex < 0 || texIndex >= int(model.textures.size())) return -1;
    int src = model.textures[std::size_t(texIndex)].source;
    if (src < 0 || src >= int(model.images.size())) return -1;
    const std::string& uri = model.images[std::size_t(src)].uri;
    if (uri.empty()) return -1;
    try {
      return textures.LoadTexture(dir + uri, uri);
    } catch (const GameError& e) {
      // A missing texture leaves the layer empty; the model still shows.
      os::LogLine(std::string("Mesh.LoadTVM : ") + e.what());
      return -1;
    }
  };
  std::vector<int> order;
  // Meshes in node order (the writer gives each group its own node), then
  // any mesh no node uses.
  std::vector<bool> seen(model.meshes.size(), false);
  // Only the order is taken from the nodes, not their transforms. The seen flags keep a mesh named
  // by several nodes from being added twice.
  for (const tinygltf::Node& n : model.nodes)
    if (n.mesh >= 0 && n.mesh < int(model.meshes.size()) && !seen[std::size_t(n.mesh)]) {
      seen[std::size_t(n.mesh)] = true;
      order.push_back(n.mesh);
    }
  for (std::size_t i = 0; i < model.meshes.size(); ++i)
    if (!seen[i]) order.push_back(int(i));
  for (int mi : order) {
    const tinygltf::Mesh& mesh = model.meshes[std::size_t(mi)];
    for (std::size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
      const tinygltf::Primitive& prim = mesh.primitives[pi];
      // A mode of -1 is one the file left out, and glTF's default is triangles. Points, lines,
      // strips and fans are skipped.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
      auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      std::vector<float> pos = ReadFloats(model, attr("POSITION"), 3, path);
      if (pos.empty()) throw GameError(path + ": a primitive of mesh \"" + mesh.name + "\" has no positions");
      std::vector<float> nrm = ReadFloats(model, attr("NORMAL"), 3, path);
      std::vector<float> uv0 = ReadFloats(model, attr("TEXCOORD_0"), 2, path);
      std::vector<float> uv1 = ReadFloats(model, attr("TEXCOORD_1"), 2, path);
      std::size_t n = pos.size() / 3;
      std::vector<MeshVertex> verts(n);
      for (std::size_t i = 0; i < n; ++i) {
        verts[i].Position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        // The other attributes may have fewer elements than the positions; vertices past their end
        // keep the MeshVertex defaults.
        if (nrm.size() >= (i + 1) * 3) verts[i].Normal = {nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
        if (uv0.size() >= (i + 1) * 2) verts[i].Uv0 = {uv0[i * 2], uv0[i * 2 + 1]};
        if (uv1.size() >= (i + 1) * 2) verts[i].Uv1 = {uv1[i * 2], uv1[i * 2 + 1]};
      }
      std::string gname = mesh.name;
      // A name in the primitive's extras wins over the mesh's name, so the primitives of one mesh
      // can be told apart by FindGroup.
      if (prim.extras.IsObject() && prim.extras.Has("name") && prim.extras.Get("name").IsString())
        gname = prim.extras.Get("name").Get<std::string>();
      // The vertex count is passed as n, not read from verts: the order of evaluating arguments is
      // not fixed, and verts may already have been moved from when ReadIndices runs.
      int g = AddGroup(gname, std::move(verts), ReadIndices(model, prim.indices, n, path));
      // Fetched after AddGroup, whose push_back can move the list and leave an earlier reference
      // dangling.
      MeshGroup& group = groups_[std::size_t(g)];
      if (prim.material >= 0 && prim.material < int(model.materials.size())) {
        const tinygltf::Material& mat = model.materials[std::size_t(prim.material)];
        group.MaterialName = mat.name;
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) group.Colour = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
        group.DoubleSided = mat.doubleSided;
        if (mat.alphaMode == "BLEND") group.Blend = BlendMode::Alpha;
        if (mat.alphaMode == "MASK") {
          group.AlphaTest = true;
          // Scales the 0..1 cutoff to 0..255 and rounds: 0.5 gives 127.5 + 0.5 = 128.
          group.AlphaRef = int(mat.alphaCutoff * 255.0 + 0.5);
        }
        group.Textures[0] = textureOf(mat.pbrMetallicRoughness.baseColorTexture.index);
        group.Textures[1] = textureOf(mat.occlusionTexture.index);
        group.Textures[2] = textureOf(mat.normalTexture.index);
        group.Textures[3] = textureOf(mat.emissiveTexture.index);
      }
    }
  }
  // Reached when the file has no meshes or none of its primitives was made of plain triangles.
  if (groups_.empty()) throw GameError(path + ": model has no triangles");
}

int Mesh::AddGroup(const std::string& name, std::vector<MeshVertex> vertices,
                   std::vector<std::uint32_t> indices) {
  // AnyEnabledTriangle looks vertices up by these indexes with no test of its own, so a bad one
  // has to be refused before the group is stored.
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) throw GameError("mesh \"" + name_ + "\": group \"" + name + "\" indexes a missing vertex");
  auto geo = std::make_shared<GroupGeometry>();
  geo->Vertices = std::move(vertices);
  geo->Indices = std::move(indices);
  geometry_.push_back(std::move(geo));
  MeshGroup g;
  g.Name = name;
  groups_.push_back(g);
  return static_cast<int>(groups_.size()) - 1;
}

// Names may repeat; the lowest index with the name is returned.
int Mesh::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].Name == name) return int(i);
  return -1;
}

const std::string& Mesh::GroupName(int group) const { return Group(group).Name; }

// Throws on a bad index, unlike the setters below, which ignore one past the end, and the getters,
// which answer it with false, -1 or null.
MeshGroup& Mesh::Group(int group) {
  if (group < 0 || group >= GroupCount())
    throw GameError("mesh \"" + name_ + "\": no group " + std::to_string(group));
  return groups_[std::size_t(group)];
}

// The cast lets both overloads share one range check; the other overload changes nothing itself.
const MeshGroup& Mesh::Group(int group) const { return const_cast<Mesh*>(this)->Group(group); }

// Applies f to the whole mesh for a negative index, to one group for a valid index and to none
// past the end. With 3 groups, -1 reaches 0, 1 and 2, while 3 reaches nothing.
template <typename F>
void Mesh::ForGroups(int group, F f) {
  if (group < 0) {
    for (MeshGroup& g : groups_) f(g);
  } else if (group < GroupCount()) {
    f(groups_[std::size_t(group)]);
  }
}

void Mesh::EnableGroup(int group, bool on) { ForGroups(group, [&](MeshGroup& g) { g.Enabled = on; }); }
bool Mesh::GroupEnabled(int group) const { return group >= 0 && group < GroupCount() && groups_[std::size_t(group)].Enabled; }
void Mesh::SetMaterial(int material, int group) { ForGroups(group, [&](MeshGroup& g) { g.Material = material; }); }
int Mesh::GetMaterial(int group) const { return group >= 0 && group < GroupCount() ? groups_[std::size_t(group)].Material : -1; }
void Mesh::SetShader(Shader* shader, int group) { ForGroups(group, [&](MeshGroup& g) { g.Effect = shader; }); }
Shader* Mesh::GetShader(int group) const { return group >= 0 && group < GroupCount() ? groups_[std::size_t(group)].Effect : nullptr; }
void Mesh::SetTextureEx(int layer, int textureId, int group) {
  if (layer < 0 || layer > 3) return;
  ForGroups(group, [&](MeshGroup& g) { g.Textures[std::size_t(layer)] = textureId; });
}
int Mesh::GetTextureEx(int layer, int group) const {
  if (layer < 0 || layer > 3 || group < 0 || group >= GroupCount()) return -1;
  return groups_[std::size_t(group)].Textures[std::size_t(layer)];
}
void Mesh::SetAlphaTest(bool on, int ref, bool depthWrite, int group) {
  ForGroups(group, [&](MeshGroup& g) {
    g.AlphaTest = on;
    // Held to the 0..255 range that LoadTVM also uses, so 300 is stored as 255.
    g.AlphaRef = std::clamp(ref, 0, 255);
    g.AlphaDepthWrite = depthWrite;
  });
}
void Mesh::SetBlendingMode(BlendMode mode, int group) { ForGroups(group, [&](MeshGroup& g) { g.Blend = mode; }); }
void Mesh::SetDoubleSided(bool on, int group) { ForGroups(group, [&](MeshGroup& g) { g.DoubleSided = on; }); }
void Mesh::SetColor(const Color& color, int group) { ForGroups(group, [&](MeshGroup& g) { g.Colour = color; }); }
void Mesh::SetTextureMod(const Vec2& offset, const Vec2& scale, int group) {
  ForGroups(group, [&](MeshGroup& g) {
    g.UvOffset = offset;
    g.UvScale = scale;
  });
}

// Has to follow each change of position, rotation or scale. GetRotation is called before matrix_
// is overwritten, so angles still pending from SetMatrix are taken from the old matrix in time.
void Mesh::UpdateMatrix() { matrix_ = ComposeTransform(position_, GetRotation(), scale_); }
void Mesh::SetPosition(const Vec3& p) { position_ = p; UpdateMatrix(); }
void Mesh::SetRotation(const Vec3& d) {
  rotation_ = d;
  // Without this, the GetRotation call inside UpdateMatrix would replace the new angles with those
  // of an earlier matrix.
  rotationFromMatrix_ = false;
  UpdateMatrix();
}
void Mesh::SetScale(const Vec3& s) {
  GetRotation();  // from the matrix as it was set, before the scale changes
  scale_ = s;
  UpdateMatrix();
}
// The offset is along the mesh's own axes, turned by its rotation but not scaled: with a yaw of 90
// degrees, (0, 0, 2) moves it 2 along world +x.
void Mesh::MoveRelative(const Vec3& d) { SetPosition(position_ + TransformDirection(RotationMatrix(GetRotation()), d)); }

// Keeps the matrix exactly as given, so even a shear lasts until another setter rebuilds it from
// position, angles and scale. The scale is read from the column lengths, which is where T * R * S
// puts it.
void Mesh::SetMatrix(const Mat4& m) {
  matrix_ = m;
  position_ = Vec3(m[3]);
  scale_ = {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
  rotationFromMatrix_ = true;
}

Vec3 Mesh::GetRotation() const {
  // A car's meshes get a new matrix every physics step and their angles
  // are rarely read: they are found from the matrix when asked for.
  if (rotationFromMatrix_) {
    Mat4 r(1.0f);
    // Dividing each axis by its scale leaves the pure rotation RotationAngles needs; an axis of
    // length 0 is divided by 1 instead.
    for (int c = 0; c < 3; ++c) r[c] = Vec4(Vec3(matrix_[c]) / (scale_[c] > 0 ? scale_[c] : 1.0f), 0);
    rotation_ = RotationAngles(r);
    // The angles are now cached, so they are worked out at most once for each SetMatrix.
    rotationFromMatrix_ = false;
  }
  return rotation_;
}

int Mesh::VertexCount() const {
  std::size_t n = 0;
  for (const auto& g : geometry_) n += g->Vertices.size();
  return int(n);
}

// Vertex indexes run on through the groups. With groups of 4 and 6 vertices, index 5 passes the
// first (5 - 4 = 1) and gives vertex 1 of the second. A negative index or one past the end gives a
// default vertex.
MeshVertex Mesh::GetVertex(int index) const {
  for (const auto& g : geometry_) {
    if (index >= 0 && index < int(g->Vertices.size())) return g->Vertices[std::size_t(index)];
    index -= int(g->Vertices.size());
  }
  return {};
}

void Mesh::SetVertex(int index, const MeshVertex& v) {
  for (auto& g : geometry_) {
    if (index >= 0 && index < int(g->Vertices.size())) {
      // The geometry may be shared through Duplicate, in which case the change shows in those
      // meshes too.
      g->Vertices[std::size_t(index)] = v;
      g->Edited();
      return;
    }
    index -= int(g->Vertices.size());
  }
}

int Mesh::TriangleCount() const {
  std::size_t n = 0;
  // Whole division drops one or two leftover indexes, just as AnyEnabledTriangle stops at the last
  // full triple.
  for (const auto& g : geometry_) n += g->Indices.size() / 3;
  return int(n);
}

bool GroupGeometry::Bounds(BoundingBox& out) const {
  if (Vertices.empty()) return false;
  // The cached box is reused while the vertex count stays the same. Changing a vertex in place
  // keeps the count, so that case depends on boundsKnown_ alone.
  if (!boundsKnown_ || boundsOf_ != Vertices.size()) {
    // Started from a real vertex; starting from zero would pull the origin into the box.
    bounds_.Min = bounds_.Max = Vertices.front().Position;
    for (const MeshVertex& v : Vertices) {
      bounds_.Min = glm::min(bounds_.Min, v.Position);
      bounds_.Max = glm::max(bounds_.Max, v.Position);
    }
    boundsOf_ = Vertices.size();
    boundsKnown_ = true;
  }
  out = bounds_;
  return true;
}

BoundingBox Mesh::LocalBounds() const {
  BoundingBox b;
  // The first group with vertices replaces the zero box instead of being merged with it. Disabled
  // groups count as well, and a mesh without vertices keeps the zero box.
  bool any = false;
  for (const auto& g : geometry_) {
    BoundingBox gb;
    if (!g->Bounds(gb)) continue;
    b.Min = any ? glm::min(b.Min, gb.Min) : gb.Min;
    b.Max = any ? glm::max(b.Max, gb.Max) : gb.Max;
    any = true;
  }
  return b;
}

void Mesh::WorldSphere(Vec3& center, float& radius) const {
  BoundingBox b = LocalBounds();
  center = LocalToWorld(b.Center());
  // The largest axis scale is used so that the sphere still covers the mesh when the scales
  // differ: with scales 1, 2 and 3, a local radius of 2 becomes 6.
  float s = std::max({glm::length(Vec3(matrix_[0])), glm::length(Vec3(matrix_[1])), glm::length(Vec3(matrix_[2]))});
  radius = b.Radius() * s;
}

// The new mesh has its own settings and placement but points at the same geometry, so no vertices
// are copied.
Mesh* Mesh::Duplicate(const std::string& name) const {
  Mesh* m = scene_.CreateMeshBuilder(name);
  m->groups_ = groups_;
  m->geometry_ = geometry_;
  m->position_ = position_;
  // Read through GetRotation, because rotation_ is out of date while angles are pending from
  // SetMatrix.
  m->rotation_ = GetRotation();
  m->scale_ = scale_;
  m->matrix_ = matrix_;
  m->enabled_ = enabled_;
  m->castShadow_ = castShadow_;
  return m;
}

Mesh* Mesh::Copy(const std::string& name) const {
  Mesh* m = Duplicate(name);
  for (auto& g : m->geometry_) {
    // Only vertices and indices are taken over. Copying the whole struct would bring the Gpu
    // handle along, and both meshes would then delete it in Clear.
    auto copy = std::make_shared<GroupGeometry>();
    copy->Vertices = g->Vertices;
    copy->Indices = g->Indices;
    g = std::move(copy);
  }
  return m;
}

// Merges groups whose settings match into the first such group, which keeps its name. Groups with
// settings A, B, A become A, B, so group indexes held by callers may no longer fit.
int Mesh::Compact() {
  std::vector<MeshGroup> groups;
  std::vector<std::shared_ptr<GroupGeometry>> geometry;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    std::size_t j = 0;
    while (j < groups.size() && !SameSettings(groups[j], groups_[i])) ++j;
    if (j == groups.size()) {
      groups.push_back(groups_[i]);
      auto copy = std::make_shared<GroupGeometry>(*geometry_[i]);
      // The old handle still belongs to the source geometry, which Clear handles below; 0 is the
      // value Clear takes as nothing to delete.
      copy->Gpu = 0;
      copy->Edited();
      geometry.push_back(std::move(copy));
    } else {
      GroupGeometry& into = *geometry[j];
      into.Edited();
      // Taken before the insert, as the new indexes must be shifted by the vertices already there:
      // with 4 in place, 0, 1, 2 is appended as 4, 5, 6.
      auto base = std::uint32_t(into.Vertices.size());
      into.Vertices.insert(into.Vertices.end(), geometry_[i]->Vertices.begin(), geometry_[i]->Vertices.end());
      for (std::uint32_t idx : geometry_[i]->Indices) into.Indices.push_back(base + idx);
    }
  }
  // The merged lists are built aside because the loop reads groups_ and geometry_, which this
  // empties.
  Clear();
  groups_ = std::move(groups);
  geometry_ = std::move(geometry);
  return GroupCount();
}

namespace {

// Moller-Trumbore, both faces: the segment o + t d, t in 0..1, against the
// triangle a b c; the hit's t, or a negative value.
float SegmentHitsTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  // A determinant near 0 means the segment runs parallel to the triangle or the triangle has no
  // area, and dividing by it would give useless numbers. Using its size without the sign is what
  // lets both faces count.
  if (std::fabs(det) < 1e-12f) return -1;
  const float inv = 1.0f / det;
  const Vec3 s = o - a;
  const float u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return -1;
  const Vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) * inv;
  // u and v are the weights of b and c at the crossing point. It lies inside when neither is
  // negative and their sum is at most 1, so 0.7 and 0.5 are outside.
  if (v < 0 || u + v > 1) return -1;
  const float t = glm::dot(e2, q) * inv;
  // Outside 0..1 the line meets the triangle, but beyond an end of the segment.
  return t >= 0 && t <= 1 ? t : -1;
}

}  // namespace

// Hands f the corners of each triangle in the enabled groups, in mesh space, and stops as soon as
// f returns true. The t + 2 bound keeps to full triples: 7 indexes give two triangles.
template <typename F>
bool Mesh::AnyEnabledTriangle(F f) const {
  for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
    if (!groups_[gi].Enabled) continue;
    const GroupGeometry& g = *geometry_[gi];
    for (std::size_t t = 0; t + 2 < g.Indices.size(); t += 3) {
      if (f(g.Vertices[g.Indices[t]].Position, g.Vertices[g.Indices[t + 1]].Position,
            g.Vertices[g.Indices[t + 2]].Position, int(gi)))
        return true;
    }
  }
  return false;
}

// Tests count parallel segments in one pass over the triangles, segment i being from..to shifted
// by i * step; a count of 3 uses shifts of 0, step and 2 * step. It tells only whether one of them
// hits, not where.
bool Mesh::CollisionStack(const Vec3& from, const Vec3& to, const Vec3& step, int count) const {
  if (count <= 0) return false;
  const Mat4 inv = glm::inverse(matrix_);
  const Vec3 o = TransformPoint(inv, from), d = TransformPoint(inv, to) - o;
  // The step is an offset between segments, so the mesh's position must not enter into it.
  const Vec3 u = TransformDirection(inv, step);
  // The segments share the plane spanned by d and u through o, and this is its normal. A zero
  // step, or one along the segment, spans no plane, so the quick rejection below is left out and
  // each segment is tested directly.
  Vec3 normal = glm::cross(d, u);
  const bool planar = glm::length(normal) > 1e-9f;
  if (planar) normal = glm::normalize(normal);
  return AnyEnabledTriangle([&](const Vec3& a, const Vec3& b, const Vec3& c, int) {
    if (planar) {
      // A triangle wholly on one side of the segments' plane meets none.
      const float da = glm::dot(a - o, normal), db = glm::dot(b - o, normal), dc = glm::dot(c - o, normal);
      if ((da > 0 && db > 0 && dc > 0) || (da < 0 && db < 0 && dc < 0)) return false;
    }
    for (int i = 0; i < count; ++i)
      if (SegmentHitsTriangle(o + float(i) * u, d, a, b, c) >= 0) return true;
    return false;
  });
}

// Finds the hit nearest to from. The hit argument may be null when only the answer matters, and it
// is left untouched when nothing is hit.
bool Mesh::Collision(const Vec3& from, const Vec3& to, MeshHit* hit) const {
  // Into the mesh's own space once, instead of every triangle into the world.
  Mat4 inv = glm::inverse(matrix_);
  Vec3 o = TransformPoint(inv, from), e = TransformPoint(inv, to);
  Vec3 d = e - o;
  float best = std::numeric_limits<float>::max();
  bool found = false;
  Vec3 bestNormal(0.0f);
  int bestGroup = -1;
  AnyEnabledTriangle([&](const Vec3& a, const Vec3& b, const Vec3& c, int group) {
    const float tt = SegmentHitsTriangle(o, d, a, b, c);
    if (tt >= 0 && tt < best) {
      best = tt;
      found = true;
      // Kept unnormalised and in mesh space; it is turned into a world normal once, for the
      // winning triangle only.
      bestNormal = glm::cross(b - a, c - a);
      bestGroup = group;
    }
    return false;  // the nearest hit: every triangle
  });
  if (found && hit) {
    // best is a fraction of the segment, which a change of space does not alter, so it applies to
    // the world points directly. From (0, 0, 0) to (0, 0, 10), a best of 0.25 gives z = 2.5 and a
    // distance of 2.5.
    hit->Point = from + (to - from) * best;
    // Normals need the inverse transpose, since the plain matrix would tilt them off the surface
    // when the axis scales differ; inv is already the inverse.
    Vec3 n = TransformDirection(glm::transpose(inv), bestNormal);
    // A zero vector cannot be normalised, so straight up stands in for it.
    hit->Normal = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    hit->Distance = glm::length(to - from) * best;
    hit->Group = bestGroup;
  }
  return found;
}

void Mesh::Render() { scene_.DrawMesh(*this); }

}  // namespace gfx
