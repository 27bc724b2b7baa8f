/*
 * Checks how textures get from files or plain colours into the factory and back out as pixels,
 * using a headless engine. Test images are encoded in memory, written to a temporary directory and
 * loaded by path, so decoding starts from real files. The factory answers with integer ids,
 * through which sizes and pixels are then read. The last test depends on its order: it loads
 * files, changes them on disk, and only then asks for their pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "image_fixtures.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/game_error.h"

namespace {

using gfx::Color;

gfx::EngineDesc Headless() {
  gfx::EngineDesc d;
  d.Headless = true;
  d.Width = 320;
  d.Height = 240;
  return d;
}

// One row of the format table. Make is a function pointer, so an image is encoded only when its
// row is reached.
struct FormatCase {
  const char* Name;
  const char* File;  // the extension deliberately does not always match the content
  std::vector<std::uint8_t> (*Make)();
  int Width, Height;
  // Expected colour at the centre of the top-left and bottom-right quadrants.
  Color TopLeft, BottomRight;
  // Largest allowed difference in a colour channel on the 0 to 1 scale. JPEG gets 0.08 because it
  // is lossy; the other rows use 0.01.
  float Tolerance;
};

std::vector<std::uint8_t> Png() { return gfxtest::EncodePng(gfxtest::Quadrants(8, 6)); }
// With 32 x 32 pixels the quadrant edges fall on JPEG's block borders, so the colours do not bleed
// into each other's blocks.
std::vector<std::uint8_t> Jpeg() { return gfxtest::EncodeJpeg(gfxtest::Quadrants(32, 32)); }
std::vector<std::uint8_t> Dds32() { return gfxtest::EncodeDds32(gfxtest::Quadrants(8, 4)); }
// 5:6:5 pure red is 0xF800.
std::vector<std::uint8_t> Dxt1() { return gfxtest::EncodeDxtSolid(1, 8, 8, 0xF800, 255); }
// DXT3 keeps four bits of alpha: 0x80 is stored as 8 and widens to 8 x 17 = 136, or 0x88, which is
// the value the table expects.
std::vector<std::uint8_t> Dxt3() { return gfxtest::EncodeDxtSolid(3, 4, 8, 0x07E0, 0x80); }
// A size of 6 x 6 is not a multiple of the 4 x 4 block, so the outer blocks are only partly used.
// The alpha end points have eight bits, so 0x40 survives exactly.
std::vector<std::uint8_t> Dxt5() { return gfxtest::EncodeDxtSolid(5, 6, 6, 0x001F, 0x40); }

TEST(TextureFactory, DecodesEachFormatByContent) {
  const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
  const FormatCase cases[] = {
      {"png", "a.png", Png, 8, 6, red, white, 0.01f},
      {"jpeg named .dds", "b.dds", Jpeg, 32, 32, red, white, 0.08f},
      {"dds 32-bit", "c.dds", Dds32, 8, 4, red, white, 0.01f},
      {"png named .jpg", "d.jpg", Png, 8, 6, red, white, 0.01f},
      {"dxt1", "e.dds", Dxt1, 8, 8, red, red, 0.01f},
      {"dxt3 (alpha in nibbles)", "f.dds", Dxt3, 4, 8, {0, 1, 0, 0x88 / 255.0f}, {0, 1, 0, 0x88 / 255.0f}, 0.01f},
      {"dxt5 (interpolated alpha)", "g.dds", Dxt5, 6, 6, {0, 0, 1, 0x40 / 255.0f}, {0, 0, 1, 0x40 / 255.0f}, 0.01f},
  };
  std::string dir = gfxtest::TempDir("formats");
  gfx::Engine engine(Headless());
  gfx::TextureFactory tf(engine);
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.Name);
    gfxtest::WriteFile(dir + c.File, c.Make());
    int id = tf.LoadTexture(dir + c.File, c.Name);
    EXPECT_EQ(tf.Width(id), c.Width);
    EXPECT_EQ(tf.Height(id), c.Height);
    // Samples the middle of a quadrant, away from its edges. For the 8 x 6 image that is (2, 1)
    // and (6, 4).
    Color tl = tf.GetPixel(id, c.Width / 4, c.Height / 4);
    Color br = tf.GetPixel(id, c.Width * 3 / 4, c.Height * 3 / 4);
    EXPECT_TRUE(gfx::NearlyEqual(tl, c.TopLeft, c.Tolerance))
        << tl.r << " " << tl.g << " " << tl.b << " " << tl.a;
    EXPECT_TRUE(gfx::NearlyEqual(br, c.BottomRight, c.Tolerance))
        << br.r << " " << br.g << " " << br.b << " " << br.a;
  }
}

TEST(TextureFactory, RejectsDamagedFilesNamingThem) {
  struct Bad {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  };
  std::vector<std::uint8_t> cut = Dxt1();
  // A DXT1 block takes eight bytes, so losing four leaves the last block half there.
  cut.resize(cut.size() - 4);
  std::vector<std::uint8_t> pngCut = Png();
  // The PNG signature and header chunk take 33 bytes, so the size can still be read but the pixel
  // data is missing.
  pngCut.resize(40);
  std::vector<std::uint8_t> jpegCut = Jpeg();
  jpegCut.resize(jpegCut.size() / 3);
  // A frame header claiming 65000 x 65000 pixels over the same few bytes.
  std::vector<std::uint8_t> jpegHuge = Jpeg();
  // Looks for the frame header marker, baseline (C0) or progressive (C2). Height and width follow
  // as two big-endian bytes each at offsets 5 and 7, and 0xFDE8 is 65000. The loop bound keeps the
  // furthest write, at i + 8, inside the vector.
  for (std::size_t i = 0; i + 9 < jpegHuge.size(); ++i) {
    if (jpegHuge[i] == 0xFF && (jpegHuge[i + 1] == 0xC0 || jpegHuge[i + 1] == 0xC2)) {
      jpegHuge[i + 5] = jpegHuge[i + 7] = 0xFD;
      jpegHuge[i + 6] = jpegHuge[i + 8] = 0xE8;
      break;
    }
  }
  // The rows cover files with no usable header, files cut short, and headers that ask for an
  // unsupported format or an excessive size. Each name serves as both file name and texture name.
  const Bad cases[] = {
      {"text.dds", {'h', 'e', 'l', 'l', 'o'}},
      {"empty.png", {}},
      {"cut_dxt.dds", cut},
      {"cut.png", pngCut},
      {"cut.jpg", jpegCut},
      {"huge.jpg", jpegHuge},
      {"jpeg_magic_only.jpg", {0xFF, 0xD8, 0xFF}},
      {"fourcc.dds", gfxtest::DdsHeader(4, 4, 0x4, 0x31495441 /* ATI1 */, 0)},
      {"bits16.dds", gfxtest::DdsHeader(4, 4, 0x40, 0, 16)},
      {"huge.dds", gfxtest::DdsHeader(1 << 20, 4, 0x40, 0, 32)},
  };
  std::string dir = gfxtest::TempDir("bad");
  gfx::Engine engine(Headless());
  gfx::TextureFactory tf(engine);
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.Name);
    gfxtest::WriteFile(dir + c.Name, c.Bytes);
    // Caught by hand because the message is examined too. ADD_FAILURE is reached only if loading
    // did not throw.
    try {
      tf.LoadTexture(dir + c.Name, c.Name);
      ADD_FAILURE() << "loaded";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Name), std::string::npos) << e.what();
    }
    // A failed load must not leave its name registered, or a later lookup would find a texture
    // that was never made.
    EXPECT_EQ(tf.GetTexture(c.Name), -1);
  }
  EXPECT_THROW(tf.LoadTexture(dir + "missing.png", "missing"), GameError);
}

TEST(TextureFactory, IdsFollowLoadOrderAndAreNeverReused) {
  std::string dir = gfxtest::TempDir("ids");
  gfxtest::WriteFile(dir + "a.png", Png());
  gfx::Engine engine(Headless());
  gfx::TextureFactory tf(engine);
  int a = tf.LoadTexture(dir + "a.png", "first");
  int b = tf.CreateColorTexture("second", {1, 0, 0, 1});
  // The same file under another name is a separate texture with its own id.
  int c = tf.LoadTexture(dir + "a.png", "third");
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_GE(a, 0);
  // Loading a name again gives the texture already there.
  EXPECT_EQ(tf.LoadTexture(dir + "missing-but-known.png", "first"), a);
  EXPECT_EQ(tf.GetTexture("third"), c);
  EXPECT_EQ(tf.Count(), 3);

  tf.Release(b);
  EXPECT_EQ(tf.GetTexture("second"), -1);
  EXPECT_FALSE(tf.Exists(b));
  // Reading through a released id gives the transparent colour instead of an error.
  EXPECT_EQ(tf.GetPixel(b, 0, 0), gfx::kTransparent);
  int d = tf.CreateColorTexture("second", {0, 1, 0, 1});
  EXPECT_GT(d, c) << "a released id must not come back";

  // An id of -1 releases all textures at once.
  tf.Release(-1);
  EXPECT_EQ(tf.Count(), 0);
  EXPECT_EQ(tf.GetTexture("first"), -1);
}

TEST(TextureFactory, ColourTexturesHoldTheirPixel) {
  gfx::Engine engine(Headless());
  gfx::TextureFactory tf(engine);
  const struct {
    const char* Name;
    Color C;
  } cases[] = {{"rubbertex", {0.1f, 0.1f, 0.1f, 1}}, {"blacktex", {0, 0, 0, 1}},
               {"glasstex0", {0, 0, 0, 0.5f}},       {"glasstex5", {0, 0, 0, 1.0f}},
               {"glasstex2", {0, 0, 0, 0.7f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int id = tf.CreateColorTexture(c.Name, c.C);
    // Without a size a colour texture is a single pixel, so x = 1 is already outside it.
    EXPECT_EQ(tf.Width(id), 1);
    EXPECT_EQ(tf.Height(id), 1);
    EXPECT_TRUE(gfx::NearlyEqual(tf.GetPixel(id, 0, 0), c.C));
    EXPECT_EQ(tf.GetPixel(id, 1, 0), gfx::kTransparent) << "outside the texture";
  }
  // Made again under the same name: same id, new pixel.
  int id = tf.GetTexture("blacktex");
  EXPECT_EQ(tf.CreateColorTexture("blacktex", {1, 1, 1, 1}), id);
  EXPECT_TRUE(gfx::NearlyEqual(tf.GetPixel(id, 0, 0), gfx::kWhite));
  tf.SetPixel(id, 0, 0, {0, 0.5f, 0, 1});
  EXPECT_TRUE(gfx::NearlyEqual(tf.GetPixel(id, 0, 0), {0, 0.5f, 0, 1}));
  EXPECT_THROW(tf.CreateColorTexture("zero", gfx::kWhite, 0, 1), GameError);
}

TEST(TextureFactory, ResizesOnLoadWhenAsked) {
  std::string dir = gfxtest::TempDir("resize");
  gfxtest::WriteFile(dir + "a.png", gfxtest::EncodePng(gfxtest::Quadrants(16, 16)));
  gfx::Engine engine(Headless());
  gfx::TextureFactory tf(engine);
  int id = tf.LoadTexture(dir + "a.png", "small", 4, 4);
  EXPECT_EQ(tf.Width(id), 4);
  EXPECT_EQ(tf.Height(id), 4);
  // Going from 16 to 4, an output pixel stands for 4 x 4 source pixels. The corner ones lie wholly
  // within one quadrant, so their colours stay pure.
  EXPECT_TRUE(gfx::NearlyEqual(tf.GetPixel(id, 0, 0), {1, 0, 0, 1}, 0.02f));
  EXPECT_TRUE(gfx::NearlyEqual(tf.GetPixel(id, 3, 3), {1, 1, 1, 1}, 0.02f));
}

}  // namespace

// Headless, a DDS texture is checked on loading and decoded only when its
// pixels are wanted, from the file as it is then: a 2D draw waits for the
// screen to be read. A file gone or changed in size since gives a blank
// texture, not an error in the middle of a frame.
TEST(TextureFactory, HeadlessDdsIsDecodedWhenItsPixelsAreWanted) {
  const std::string dir = gfxtest::TempDir("late");
  gfx::Engine engine(Headless());
  ASSERT_TRUE(engine.InitWindowed(nullptr));
  gfx::TextureFactory tf(engine);
  gfx::Screen2D s2d(engine);
  // The four files start out identical, 8 x 4 and red at the top left, white at the bottom right.
  // What happens to them afterwards makes the difference.
  for (const char* name : {"late.dds", "gone.dds", "resized.dds", "hud.dds"})
    gfxtest::WriteFile(dir + name, Dds32());
  const int late = tf.LoadTexture(dir + "late.dds");
  const int gone = tf.LoadTexture(dir + "gone.dds");
  const int resized = tf.LoadTexture(dir + "resized.dds");
  const int hud = tf.LoadTexture(dir + "hud.dds");
  EXPECT_EQ(tf.Width(late), 8);
  EXPECT_EQ(tf.Height(late), 4);

  // Same size, new content and encoding. Pixel (6, 3) was white in the old file, so reading red
  // proves that the new one was decoded.
  gfxtest::WriteFile(dir + "late.dds", gfxtest::EncodeDxtSolid(1, 8, 4, 0xF800, 255));
  std::remove((dir + "gone.dds").c_str());
  // Twice the height that was loaded. The pixels go blank, but the texture goes on reporting the 8
  // x 4 it was loaded with.
  gfxtest::WriteFile(dir + "resized.dds", gfxtest::EncodeDxtSolid(1, 8, 8, 0xF800, 255));
  EXPECT_TRUE(gfx::NearlyEqual(tf.GetPixel(late, 6, 3), {1, 0, 0, 1}, 0.01f)) << "the file as it is when first used";
  EXPECT_EQ(tf.GetPixel(gone, 0, 0), gfx::kTransparent);
  EXPECT_EQ(tf.GetPixel(resized, 0, 0), gfx::kTransparent);
  EXPECT_EQ(tf.Width(resized), 8);
  EXPECT_EQ(tf.Height(resized), 4);

  engine.Clear({0, 0, 0, 1});
  s2d.BeginBatch();
  // Stretches the untouched file over the whole 320 x 240 screen, so its quadrants become 160 x
  // 120 each.
  s2d.DrawTexture(hud, 0, 0, 320, 240, gfx::kWhite, gfx::kWhite, gfx::kWhite, gfx::kWhite, 0, 0, 1, 1);
  s2d.EndBatch();
  int w = 0, h = 0;
  std::vector<std::uint8_t> screen = engine.ReadScreenPixels(w, h);
  ASSERT_EQ(w, 320);
  // Four bytes per pixel, rows from the top: (40, 30) starts at (30 x 320 + 40) x 4 = 38560. Green
  // tells the two samples apart, 0 in red and 255 in white.
  const std::uint8_t* topLeft = &screen[(std::size_t(30) * w + 40) * 4];
  const std::uint8_t* bottomRight = &screen[(std::size_t(200) * w + 280) * 4];
  EXPECT_EQ(topLeft[0], 255);
  EXPECT_EQ(topLeft[1], 0);
  EXPECT_EQ(bottomRight[0], 255);
  EXPECT_EQ(bottomRight[1], 255);
}
