// contact_sheet: lays pictures out in a grid of thumbnails with their file
// names underneath, for the reference pictures in docs/images/.
//   contact_sheet <out.jpg|out.png> <columns> <thumb width> <picture.png>...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#include <stb_easy_font.h>

namespace {

constexpr int kLabel = 18;  // pixels under each thumbnail for its name

// stb_easy_font's quads, filled in white at twice the size.
void DrawLabel(std::vector<unsigned char>& sheet, int sheetW, int sheetH, int x0, int y0, const std::string& text) {
  // One quad takes 64 bytes, four vertices of 16, so the buffer holds 1562 quads. Being static, it
  // is shared between calls.
  static char buffer[99999];
  const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
  const float* v = reinterpret_cast<const float*>(buffer);
  // A vertex is x, y, z and a packed colour, four floats wide, so 16 floats lead to the next quad.
  // v[0], v[1] and v[8], v[9] are opposite corners, enough for an upright rectangle. The factor
  // 1.5 sets the letter size: a quad from 2 to 4 covers pixels 3 to 5.
  for (int q = 0; q < quads; ++q, v += 16) {
    const int ax = int(v[0] * 1.5f), ay = int(v[1] * 1.5f), bx = int(v[8] * 1.5f), by = int(v[9] * 1.5f);
    for (int y = ay; y < by; ++y)
      for (int x = ax; x < bx; ++x) {
        const int px = x0 + x, py = y0 + y;
        // Clips at the edges of the whole sheet, not of the cell, so a long name can run past its
        // own thumbnail.
        if (px < 0 || py < 0 || px >= sheetW || py >= sheetH) continue;
        unsigned char* p = &sheet[(std::size_t(py) * sheetW + px) * 3];
        p[0] = p[1] = p[2] = 235;
      }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: contact_sheet <out.jpg> <columns> <thumb width> <picture.png>...\n");
    return 2;
  }
  const std::string out = argv[1];
  // atoi gives 0 for text that is no number. The lower bound keeps the divisions by columns below
  // valid.
  const int columns = std::max(1, std::atoi(argv[2]));
  const int thumbW = std::max(16, std::atoi(argv[3]));
  struct Thumb {
    std::string Name;
    int H = 0;
    std::vector<unsigned char> Pixels;
  };
  std::vector<Thumb> thumbs;
  int thumbH = 0;
  for (int i = 4; i < argc; ++i) {
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels turns grey or transparent pictures into RGB too, which the 3-byte
    // strides from here on rely on.
    unsigned char* px = stbi_load(argv[i], &w, &h, &n, 3);
    if (!px) {
      std::fprintf(stderr, "contact_sheet: cannot read %s: %s\n", argv[i], stbi_failure_reason());
      return 1;
    }
    Thumb t;
    std::string name = argv[i];
    t.Name = name.substr(name.find_last_of('/') + 1);
    // Keeps the proportions, rounding down: 1920 x 1080 at width 320 gives 1080 * 320 / 1920 =
    // 180. A very wide picture still gets one row.
    t.H = std::max(1, h * thumbW / w);
    t.Pixels.resize(std::size_t(thumbW) * t.H * 3);
    stbir_resize_uint8(px, w, h, 0, t.Pixels.data(), thumbW, t.H, 0, 3);
    stbi_image_free(px);
    thumbH = std::max(thumbH, t.H);
    thumbs.push_back(std::move(t));
  }
  // Rounds up so that a part-filled last row counts: 7 pictures in 3 columns give (7 + 2) / 3 = 3
  // rows.
  const int rows = int((thumbs.size() + columns - 1) / columns);
  // The 8 extra pixels are a 4-pixel margin on each side, matching the + 4 in x0 and y0. The
  // tallest thumbnail sets the height of every row.
  const int cellW = thumbW + 8, cellH = thumbH + kLabel + 8;
  const int sheetW = columns * cellW, sheetH = rows * cellH;
  std::vector<unsigned char> sheet(std::size_t(sheetW) * sheetH * 3, 24);
  for (std::size_t i = 0; i < thumbs.size(); ++i) {
    const int x0 = int(i % columns) * cellW + 4, y0 = int(i / columns) * cellH + 4;
    const Thumb& t = thumbs[i];
    for (int y = 0; y < t.H; ++y)
      std::copy_n(&t.Pixels[std::size_t(y) * thumbW * 3], thumbW * 3, &sheet[(std::size_t(y0 + y) * sheetW + x0) * 3]);
    // Placed below the tallest thumbnail rather than this one, so the names in a row line up.
    DrawLabel(sheet, sheetW, sheetH, x0, y0 + thumbH + 3, t.Name);
  }
  // Only a lower-case ".png" ending selects PNG; any other name is written as JPEG at quality 88.
  const bool png = out.size() > 4 && out.compare(out.size() - 4, 4, ".png") == 0;
  const bool written = png ? stbi_write_png(out.c_str(), sheetW, sheetH, 3, sheet.data(), sheetW * 3) != 0
                           : stbi_write_jpg(out.c_str(), sheetW, sheetH, 3, sheet.data(), 88) != 0;
  if (!written) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
