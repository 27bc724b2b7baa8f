#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/scene.h"
#include "platform/os/game_error.h"

namespace {

// A GLB file with the given JSON and binary chunk, padded as the format asks.
std::vector<std::uint8_t> Glb(std::string json, std::vector<std::uint8_t> bin) {
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::vector<std::uint8_t> out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  u32(0x46546C67);  // "glTF"
  u32(2);
  u32(std::uint32_t(12 + 8 + json.size() + 8 + bin.size()));
  u32(std::uint32_t(json.size()));
  u32(0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  u32(std::uint32_t(bin.size()));
  u32(0x004E4942);  // "BIN"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

// One triangle's three positions (36 bytes) and its indices (3 shorts).
std::vector<std::uint8_t> TriangleBytes() {
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t idx[3] = {0, 1, 2};
  std::vector<std::uint8_t> bin(sizeof pos + sizeof idx);
  std::memcpy(bin.data(), pos, sizeof pos);
  std::memcpy(bin.data() + sizeof pos, idx, sizeof idx);
  return bin;
}

// Two meshes sharing the triangle; the nodes list "second" first, so the
// groups follow node order. `positions` and `indices` are the two accessors,
// spliced in so each case can break one of them.
std::string TwoMeshJson(const std::string& positions, const std::string& indices,
                        const std::string& views = R"([{"buffer":0,"byteOffset":0,"byteLength":36},
      {"buffer":0,"byteOffset":36,"byteLength":6}])") {
  return R"({"asset":{"version":"2.0"},
    "buffers":[{"byteLength":44}],
    "bufferViews":)" + views + R"(,
    "accessors":[)" + positions + "," + indices + R"(],
    "meshes":[{"name":"first","primitives":[{"attributes":{"POSITION":0},"indices":1}]},
              {"name":"second","primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "nodes":[{"mesh":1},{"mesh":0}],
    "scenes":[{"nodes":[0,1]}]})";
}

const char* kPositions =
    R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]})";
const char* kIndices = R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"})";

TEST(ModelFile, GroupsInNodeOrderAndDamagedFilesRefused) {
  gfx::EngineDesc desc;
  desc.Headless = true;
  gfx::Engine engine(desc);
  gfx::Scene scene(engine);
  std::string dir = gfxtest::TempDir("model_file");

  gfxtest::WriteFile(dir + "/good.tvm", Glb(TwoMeshJson(kPositions, kIndices), TriangleBytes()));
  gfx::Mesh* mesh = scene.CreateMeshBuilder("good");
  mesh->LoadTVM(dir + "/good.tvm", false);
  ASSERT_EQ(mesh->GroupCount(), 2);
  EXPECT_EQ(mesh->GroupName(0), "second");
  EXPECT_EQ(mesh->GroupName(1), "first");
  EXPECT_EQ(mesh->TriangleCount(), 2);

  // Every figure of an accessor comes from the file; a modder's broken
  // export must give an error naming the file, never a read out of bounds.
  const struct {
    const char* Why;
    std::string Json;
  } damaged[] = {
      {"positions past the buffer",
       TwoMeshJson(R"({"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"})", kIndices)},
      {"a count that overflows the size sums",
       TwoMeshJson(R"({"bufferView":0,"componentType":5126,"count":4611686018427387904,"type":"VEC3"})", kIndices)},
      {"an offset far past the buffer",
       TwoMeshJson(R"({"bufferView":0,"byteOffset":4294967296,"componentType":5126,"count":3,"type":"VEC3"})",
                   kIndices)},
      {"indices past the buffer",
       TwoMeshJson(kPositions, R"({"bufferView":1,"byteOffset":4,"componentType":5123,"count":3,"type":"SCALAR"})")},
      {"an index naming a missing vertex",
       TwoMeshJson(kPositions, R"({"bufferView":0,"byteOffset":12,"componentType":5125,"count":3,"type":"SCALAR"})")},
      {"a buffer view naming a missing buffer",
       TwoMeshJson(kPositions, kIndices, R"([{"buffer":3,"byteOffset":0,"byteLength":36},
      {"buffer":0,"byteOffset":36,"byteLength":6}])")},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.Why);
    std::string file = dir + "/damaged.tvm";
    gfxtest::WriteFile(file, Glb(c.Json, TriangleBytes()));
    gfx::Mesh* m = scene.CreateMeshBuilder("damaged");
    try {
      m->LoadTVM(file, false);
      ADD_FAILURE() << "loaded";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("damaged.tvm"), std::string::npos) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a GameError: " << e.what();
    }
  }
  EXPECT_THROW(scene.CreateMeshBuilder("none")->LoadTVM(dir + "/none.tvm", false), GameError);
}

}  // namespace
