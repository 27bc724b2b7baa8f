/*
 * Turns a Model into one binary glTF byte array and can save it to a path. EncodeGlb walks the
 * groups in order: it checks the indices, unpacks the vertices into separate attribute arrays,
 * appends those to the single buffer, and adds a material, mesh and node that refer to each other
 * by index. The helpers return positions in the model's lists, so entries must not be removed or
 * reordered afterwards. An empty group, a bad index or a model without groups throws.
 */
#include "glb_writer.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include "image.h"

namespace assetgen {

namespace {

// Appends raw bytes to the one buffer, 4-byte aligned, and returns a view on them.
int AddView(tinygltf::Model& m, const void* data, std::size_t size, int target) {
  // buffers[0] must already exist. A lone triangle shows the layout: positions at 0 (36 bytes),
  // normals at 36, uv0 at 72 and uv1 at 96 (24 bytes each), indices at 120 (12 bytes).
  auto& buf = m.buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buf.size();
  view.byteLength = size;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buf.insert(buf.end(), p, p + size);
  m.bufferViews.push_back(view);
  return static_cast<int>(m.bufferViews.size() - 1);
}

// count is in whole elements (vertices or indices), not floats. Bounds are passed only for
// POSITION, where glTF requires them.
int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, std::size_t count,
                std::vector<double> mn = {}, std::vector<double> mx = {}) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.byteOffset = 0;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  a.minValues = std::move(mn);
  a.maxValues = std::move(mx);
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size() - 1);
}

// One texture (and image) per distinct file, shared between groups.
int TextureFor(tinygltf::Model& m, const std::string& file) {
  // An image's position doubles as its texture's, because the two lists grow together here. Adding
  // an image elsewhere without a texture would make this return the wrong index.
  for (std::size_t i = 0; i < m.images.size(); ++i)
    if (m.images[i].uri == file) return static_cast<int>(i);
  tinygltf::Image img;
  img.uri = file;
  img.name = file;
  m.images.push_back(img);
  tinygltf::Texture tex;
  tex.source = static_cast<int>(m.images.size() - 1);
  m.textures.push_back(tex);
  return static_cast<int>(m.textures.size() - 1);
}

// Copies n floats per vertex into a tight array. get must return a pointer into the vertex itself,
// so it has to take its argument by reference; a copy would be gone before the floats are read.
template <typename F>
std::vector<float> Pack(const std::vector<Vertex>& vs, int n, F get) {
  std::vector<float> out;
  out.reserve(vs.size() * n);
  for (const auto& v : vs) {
    const float* p = get(v);
    out.insert(out.end(), p, p + n);
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeGlb(const Model& model) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "Halvexmontera assetgen";
  m.buffers.resize(1);
  tinygltf::Scene scene;
  scene.name = "model";

  for (const auto& g : model.groups) {
    if (g.vertices.empty() || g.indices.empty())
      throw std::runtime_error("group '" + g.name + "' has no triangles");
    for (auto i : g.indices)
      if (i >= g.vertices.size())
        throw std::runtime_error("group '" + g.name + "' indexes a missing vertex");

    // The first vertex replaces these extremes, and the check above guarantees there is one.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& v : g.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    auto pos = Pack(g.vertices, 3, [](const Vertex& v) { return &v.position.x; });
    auto nrm = Pack(g.vertices, 3, [](const Vertex& v) { return &v.normal.x; });
    auto uv0 = Pack(g.vertices, 2, [](const Vertex& v) { return &v.uv0.x; });
    auto uv1 = Pack(g.vertices, 2, [](const Vertex& v) { return &v.uv1.x; });
    // One index picks the same entry from all four attributes, so they share this count.
    const std::size_t n = g.vertices.size();
    constexpr int kArray = TINYGLTF_TARGET_ARRAY_BUFFER, kElements = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
    constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;

    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.attributes["POSITION"] =
        AddAccessor(m, AddView(m, pos.data(), pos.size() * 4, kArray), kFloat, TINYGLTF_TYPE_VEC3,
                    n, {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
    prim.attributes["NORMAL"] = AddAccessor(m, AddView(m, nrm.data(), nrm.size() * 4, kArray),
                                            kFloat, TINYGLTF_TYPE_VEC3, n);
    prim.attributes["TEXCOORD_0"] = AddAccessor(
        m, AddView(m, uv0.data(), uv0.size() * 4, kArray), kFloat, TINYGLTF_TYPE_VEC2, n);
    prim.attributes["TEXCOORD_1"] = AddAccessor(
        m, AddView(m, uv1.data(), uv1.size() * 4, kArray), kFloat, TINYGLTF_TYPE_VEC2, n);
    prim.indices = AddAccessor(m, AddView(m, g.indices.data(), g.indices.size() * 4, kElements),
                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                               g.indices.size());
    tinygltf::Value::Object extras;
    extras["name"] = tinygltf::Value(g.name);
    prim.extras = tinygltf::Value(extras);

    tinygltf::Material mat;
    mat.name = g.material.empty() ? g.name : g.material;
    mat.pbrMetallicRoughness.baseColorFactor = {g.color.r, g.color.g, g.color.b, g.color.a};
    // glTF takes a missing metallic factor as 1, fully metal, so zero has to be set explicitly.
    mat.pbrMetallicRoughness.metallicFactor = 0.0;
    mat.doubleSided = g.doubleSided;
    mat.alphaMode = g.blend ? "BLEND" : "OPAQUE";
    if (!g.textures[0].empty()) {
      mat.pbrMetallicRoughness.baseColorTexture.index = TextureFor(m, g.textures[0]);
      mat.pbrMetallicRoughness.baseColorTexture.texCoord = 0;
    }
    if (!g.textures[1].empty()) {
      mat.occlusionTexture.index = TextureFor(m, g.textures[1]);
      mat.occlusionTexture.texCoord = 1;
    }
    // These two keep the default texture coordinate set, 0.
    if (!g.textures[2].empty()) mat.normalTexture.index = TextureFor(m, g.textures[2]);
    if (!g.textures[3].empty()) mat.emissiveTexture.index = TextureFor(m, g.textures[3]);
    m.materials.push_back(mat);
    prim.material = static_cast<int>(m.materials.size() - 1);

    tinygltf::Mesh mesh;
    mesh.name = g.name;
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = g.name;
    node.mesh = static_cast<int>(m.meshes.size() - 1);
    m.nodes.push_back(node);
    scene.nodes.push_back(static_cast<int>(m.nodes.size() - 1));
  }
  if (m.meshes.empty()) throw std::runtime_error("model has no groups");
  // push_back copies the scene, so its node list has to be complete by now.
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(nullptr, nullptr);  // images stay external files by uri
  std::ostringstream out;
  // The flags turn pretty printing off and binary output on.
  if (!writer.WriteGltfSceneToStream(&m, out, false, true))
    throw std::runtime_error("tinygltf could not serialise the model");
  std::string s = out.str();
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

void WriteGlb(const Model& model, const std::string& path) {
  try {
    // Encoding finishes before the write starts, so a model that is refused leaves the path
    // untouched.
    WriteFileBytes(path, EncodeGlb(model));
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace assetgen
