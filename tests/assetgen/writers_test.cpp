// The texture and model writers: what they write reads back unchanged, the
// DDS header says what the loaders look for, and bad input is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include "dds_writer.h"
#include "glb_writer.h"
#include "image.h"
#include "mesh.h"
#include "png_writer.h"

using namespace assetgen;
namespace fs = std::filesystem;

namespace {

// Every channel different per pixel, alpha included, so a swapped channel,
// a lost alpha or a row order slip shows.
Image Pattern(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = img.At(x, y);
      // The casts wrap modulo 256: at x = 7, y = 0 the sum 259 is stored as 3.
      p[0] = static_cast<std::uint8_t>(x * 37 + y);
      p[1] = static_cast<std::uint8_t>(y * 53 + 7);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 11);
      // Alpha counts down in row order from 255: in a 17 wide image, pixel (3, 2) has index 37 and
      // gets 218.
      p[3] = static_cast<std::uint8_t>(255 - (x + y * w) % 256);
    }
  return img;
}

std::string TempPath(const std::string& name) {
  // The process id keeps runs that overlap in time apart. Tests in one process share the folder,
  // so each needs file names of its own.
  fs::path dir = fs::temp_directory_path() / ("halvex_assetgen_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return (dir / name).string();
}

// Reads four bytes with the lowest first. The caller must make sure that at + 3 is inside b.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned before its shift because a byte promotes to int, and 0xff
  // << 24 does not fit in one. The alpha mask 0xff000000 needs this.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

}  // namespace

TEST(PngWriter, RoundTripsOddSizesAndAlpha) {
  struct Case { int w, h; };
  // From a single pixel up to 64 x 64, with 3 x 5 and 17 x 2 between them so that exchanged width
  // and height cannot pass.
  for (Case c : {Case{1, 1}, Case{3, 5}, Case{17, 2}, Case{64, 64}}) {
    Image in = Pattern(c.w, c.h);
    std::string path = TempPath("rt_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    WritePng(in, path);
    Image out;
    ASSERT_TRUE(ReadPng(path, out)) << c.w << "x" << c.h;
    EXPECT_EQ(out.width, c.w);
    EXPECT_EQ(out.height, c.h);
    EXPECT_EQ(out.rgba, in.rgba) << c.w << "x" << c.h;
  }
}

TEST(PngWriter, SameImageGivesSameBytesAndRefusesEmptyImages) {
  Image img = Pattern(20, 9);
  EXPECT_EQ(EncodePng(img), EncodePng(img));
  EXPECT_THROW(EncodePng(Image()), std::runtime_error);
  // Width and height still say 4 x 4, which needs 64 bytes, while the buffer holds 10. The encoder
  // has to compare the two before reading pixels.
  Image broken(4, 4);
  broken.rgba.resize(10);
  EXPECT_THROW(EncodePng(broken), std::runtime_error);
}

TEST(DdsWriter, HeaderDescribesUncompressed32BitPixels) {
  Image img = Pattern(6, 3);
  auto b = EncodeDds(img);
  // Asserted first, because the header reads below are unchecked. For 6 x 3 pixels the data after
  // the header is 72 bytes, and one row of 6 * 4 = 24 bytes is the pitch expected below.
  ASSERT_EQ(b.size(), std::size_t(kDdsHeaderSize + 6 * 3 * 4));
  EXPECT_EQ(std::memcmp(b.data(), "DDS ", 4), 0);
  struct Field { std::size_t at; std::uint32_t value; const char* what; };
  // Offsets count from the start of the file, so they include the four magic bytes.
  for (Field f : {Field{4, 124, "header size"}, Field{12, 3, "height"}, Field{16, 6, "width"},
                  Field{20, 24, "pitch"}, Field{76, 32, "pixel format size"},
                  Field{80, 0x41, "RGB with alpha"}, Field{88, 32, "bits per pixel"},
                  Field{92, 0x00ff0000, "red mask"}, Field{96, 0x0000ff00, "green mask"},
                  Field{100, 0x000000ff, "blue mask"}, Field{104, 0xff000000, "alpha mask"}})
    EXPECT_EQ(Le32(b, f.at), f.value) << f.what;
  // First pixel is stored blue, green, red, alpha.
  EXPECT_EQ(b[kDdsHeaderSize + 0], img.rgba[2]);
  EXPECT_EQ(b[kDdsHeaderSize + 2], img.rgba[0]);
  EXPECT_EQ(b[kDdsHeaderSize + 3], img.rgba[3]);
}

TEST(DdsWriter, RoundTripsThroughFileAndRejectsDamagedFiles) {
  Image in = Pattern(13, 7);
  std::string path = TempPath("rt.dds");
  WriteDds(in, path);
  Image out;
  ASSERT_TRUE(ReadDds(path, out));
  EXPECT_EQ(out.width, 13);
  EXPECT_EQ(out.height, 7);
  EXPECT_EQ(out.rgba, in.rgba);

  auto good = EncodeDds(in);
  // Each damaged copy starts from the good bytes and differs in one respect, so a refusal can be
  // traced to that check.
  auto truncated = good;
  truncated.resize(good.size() - 1);
  auto badMagic = good;
  badMagic[0] = 'X';
  auto zeroWidth = good;
  // Bytes 16 to 19 hold the width, as in the header test above.
  zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
  // Stops before the pixel format fields, which start at offset 76.
  auto headerOnly = std::vector<std::uint8_t>(good.begin(), good.begin() + 64);
  struct Case { const char* what; std::vector<std::uint8_t> bytes; };
  for (const auto& c : {Case{"truncated pixels", truncated}, Case{"bad magic", badMagic},
                        Case{"zero width", zeroWidth}, Case{"short header", headerOnly}}) {
    Image ignored;
    EXPECT_FALSE(DecodeDds(c.bytes, ignored)) << c.what;
  }
}

TEST(FileWriting, IdenticalContentKeepsTheFileTimeAndFoldersAreCreated) {
  // TempPath makes just the process folder, so deep/er has to be created by WriteFileBytes.
  std::string path = TempPath("deep/er/file.bin");
  WriteFileBytes(path, {1, 2, 3});
  // Moving the time back an hour makes a rewrite visible without waiting for the file clock to
  // tick.
  auto old = fs::last_write_time(path) - std::chrono::hours(1);
  fs::last_write_time(path, old);
  WriteFileBytes(path, {1, 2, 3});
  EXPECT_EQ(fs::last_write_time(path), old) << "unchanged content was rewritten";
  WriteFileBytes(path, {1, 2, 4});
  EXPECT_NE(fs::last_write_time(path), old);
  EXPECT_EQ(ReadFileBytes(path), (std::vector<std::uint8_t>{1, 2, 4}));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(SaveImage, PicksTheWriterByExtensionAndRefusesOthers) {
  Image img = Pattern(4, 4);
  // The upper-case extension checks that the choice of writer ignores case.
  std::string png = TempPath("pick.PNG"), dds = TempPath("pick.dds");
  SaveImage(img, png);
  SaveImage(img, dds);
  // A PNG signature has its letters from the second byte on; the first is not a letter.
  EXPECT_EQ(ReadFileBytes(png)[1], 'P');
  EXPECT_EQ(ReadFileBytes(dds)[0], 'D');
  EXPECT_THROW(SaveImage(img, TempPath("pick.jpg")), std::runtime_error);
}

namespace {
// Body is finished before the second Group call appends, so its reference is not used after groups
// has grown. The tests below rely on body being group 0 and glass group 1.
Model TwoGroupModel() {
  Model m;
  MeshGroup& body = m.Group("body");
  AddBox(body, {0, 0.5f, 0}, {2, 1, 4});
  body.textures[0] = "body.png";
  body.textures[1] = "../../Textures/chrome.dds";
  MeshGroup& glass = m.Group("glass");
  AddCylinder(glass, {0, 1, 0}, {0, 1, 0}, 0.5f, 0.3f, 12);
  glass.blend = true;
  glass.color = {0.2f, 0.3f, 0.4f, 0.5f};
  glass.textures[0] = "body.png";  // shared file: one image in the model
  return m;
}

// Takes the place of the decoder that TINYGLTF_NO_STB_IMAGE leaves out. It reports success without
// touching the image, so parsing does not depend on picture data.
bool NoImageLoad(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                 const unsigned char*, int, void*) {
  return true;
}
}  // namespace

TEST(GlbWriter, GroupsReadBackInOrderWithNamesAttributesAndTextures) {
  Model m = TwoGroupModel();
  auto bytes = EncodeGlb(m);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::memcmp(bytes.data(), "glTF", 4), 0);
  // The GLB header is 12 bytes, and its last field, at offset 8, gives the length of the whole
  // file.
  EXPECT_EQ(Le32(bytes, 8), bytes.size()) << "GLB length field";

  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(NoImageLoad, nullptr);
  tinygltf::Model g;
  std::string err, warn;
  ASSERT_TRUE(loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(),
                                          static_cast<unsigned>(bytes.size())))
      << err;
  ASSERT_EQ(g.meshes.size(), 2u);
  ASSERT_EQ(g.scenes.size(), 1u);
  ASSERT_EQ(g.scenes[0].nodes.size(), 2u);
  const char* names[] = {"body", "glass"};
  for (int i = 0; i < 2; ++i) {
    // Goes from the scene through the node to the mesh, so the order checked is the one a viewer
    // walks, and it must match m.groups.
    const auto& node = g.nodes[g.scenes[0].nodes[i]];
    const auto& mesh = g.meshes[node.mesh];
    EXPECT_EQ(mesh.name, names[i]);
    EXPECT_EQ(node.name, names[i]);
    ASSERT_EQ(mesh.primitives.size(), 1u);
    const auto& prim = mesh.primitives[0];
    EXPECT_EQ(prim.extras.Get("name").Get<std::string>(), names[i]);
    const auto& group = m.groups[i];
    for (const char* attr : {"POSITION", "NORMAL", "TEXCOORD_0", "TEXCOORD_1"}) {
      ASSERT_TRUE(prim.attributes.count(attr)) << names[i] << " " << attr;
      EXPECT_EQ(g.accessors[prim.attributes.at(attr)].count, group.vertices.size()) << attr;
    }
    EXPECT_EQ(g.accessors[prim.indices].count, group.indices.size());
    // The first position survives the trip bit for bit.
    const auto& acc = g.accessors[prim.attributes.at("POSITION")];
    const auto& view = g.bufferViews[acc.bufferView];
    float p[3];
    // The data starts at the view's offset plus the accessor's own. Copying avoids reading floats
    // from a byte buffer that may not be aligned for them.
    std::memcpy(p, g.buffers[view.buffer].data.data() + view.byteOffset + acc.byteOffset, sizeof p);
    EXPECT_EQ(p[0], group.vertices[0].position.x);
    EXPECT_EQ(p[2], group.vertices[0].position.z);
  }
  // Materials: layer 0 base colour, layer 1 on uv1; one image per file.
  const auto& body = g.materials[g.meshes[0].primitives[0].material];
  const auto& glass = g.materials[g.meshes[1].primitives[0].material];
  // The loader leaves the index at -1 when a material has no such texture, so this must hold
  // before textures is indexed. The path then runs from texture to source image to uri.
  ASSERT_GE(body.pbrMetallicRoughness.baseColorTexture.index, 0);
  EXPECT_EQ(g.images[g.textures[body.pbrMetallicRoughness.baseColorTexture.index].source].uri, "body.png");
  ASSERT_GE(body.occlusionTexture.index, 0);
  EXPECT_EQ(body.occlusionTexture.texCoord, 1);
  EXPECT_EQ(g.images[g.textures[body.occlusionTexture.index].source].uri, "../../Textures/chrome.dds");
  // Three texture slots are filled, but two of them name body.png.
  EXPECT_EQ(g.images.size(), 2u);
  EXPECT_EQ(glass.alphaMode, "BLEND");
  // 0.5 is exact in float, so it survives widening to double; 0.2 would not compare equal.
  EXPECT_DOUBLE_EQ(glass.pbrMetallicRoughness.baseColorFactor[3], 0.5);
  EXPECT_EQ(body.alphaMode, "OPAQUE");
}

TEST(GlbWriter, OutputIsDeterministicAndBadModelsAreRefused) {
  // The model is built afresh for each call, so equal bytes cannot come from a shared object.
  EXPECT_EQ(EncodeGlb(TwoGroupModel()), EncodeGlb(TwoGroupModel()));
  EXPECT_THROW(EncodeGlb(Model()), std::runtime_error);
  Model empty;
  empty.Group("nothing");
  EXPECT_THROW(EncodeGlb(empty), std::runtime_error);
  Model badIndex = TwoGroupModel();
  // Three indices are added to keep whole triangles, leaving the range of 100000 as the one thing
  // wrong.
  badIndex.groups[0].indices.push_back(100000);
  badIndex.groups[0].indices.push_back(0);
  badIndex.groups[0].indices.push_back(1);
  EXPECT_THROW(EncodeGlb(badIndex), std::runtime_error);
}
