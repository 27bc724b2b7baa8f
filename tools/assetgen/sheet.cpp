/*
 * Collects the PNG and DDS pictures under two folders of the game directory and draws them,
 * grouped by folder and labelled, onto one tall PNG. Loading comes first, then a layout pass that
 * fixes each picture's cell and the total height, and only then is the canvas created and painted.
 * The picture data stays in the section map throughout, and the later passes point into it.
 */
#include "sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "canvas.h"
#include "dds_writer.h"
#include "png_writer.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string rel;
  Image image;
};

// The extension is compared in lower case, so "A.PNG" loads too. Any other extension gives false,
// which the caller treats as a file to skip.
bool Load(const fs::path& p, Image& out) {
  auto ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (ext == ".png") return ReadPng(p.string(), out);
  if (ext == ".dds") return ReadDds(p.string(), out);
  return false;
}

// Cairo's ARGB32 wants colour premultiplied by alpha in native-endian 32-bit words, so the bytes
// are converted pixel by pixel. The caller owns the returned surface and must destroy it.
cairo_surface_t* ToSurface(const Image& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.At(x, y);
      unsigned a = p[3];
      // Adding 127 rounds to nearest: red 200 at alpha 128 gives 25727 / 255 = 100, and at alpha
      // 255 every value stays as it was.
      unsigned r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

bool WriteSheet(const std::string& gameDir, const std::string& outPng) {
  // Sections by folder, files sorted, so the sheet is the same every time.
  std::map<std::string, std::vector<Entry>> sections;
  for (const char* root : {"Textures", "Models/Rims"}) {
    fs::path base = fs::path(gameDir) / root;
    if (!fs::exists(base)) continue;
    for (const auto& f : fs::recursive_directory_iterator(base)) {
      if (!f.is_regular_file()) continue;
      Entry e;
      if (!Load(f.path(), e.image)) continue;
      e.rel = fs::relative(f.path(), gameDir).generic_string();
      // HALVEX_SHEET_FILTER=<text> keeps only the files whose path holds it
      // (a closer look at one family).
      if (const char* filter = std::getenv("HALVEX_SHEET_FILTER");
          filter && e.rel.find(filter) == std::string::npos)
        continue;
      sections[fs::path(e.rel).parent_path().generic_string()].push_back(std::move(e));
    }
  }
  if (sections.empty()) {
    std::fprintf(stderr, "sheet: no textures under %s\n", gameDir.c_str());
    return false;
  }
  // Directory iteration has no fixed order; sorting by path gives one.
  for (auto& [name, list] : sections)
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.rel < b.rel; });

  const double width = 2400, margin = 24, label = 16, gap = 14;
  // Bigger pictures get taller rows; within a folder the small ones come
  // first, so rows fill evenly.
  auto rowHeight = [](const Image& img) {
    int big = std::max(img.width, img.height);
    return big >= 1024 ? 300.0 : big >= 512 ? 220.0 : 140.0;
  };
  // The sort must be stable to keep the path order among pictures of equal row height.
  for (auto& [name, list] : sections)
    std::stable_sort(list.begin(), list.end(), [&](const Entry& a, const Entry& b) {
      return rowHeight(a.image) < rowHeight(b.image);
    });
  // The entry pointers refer into the section lists, which must not change once layout starts.
  struct Placed { const Entry* e; double x, y, w, h; };
  std::vector<Placed> placed;
  std::vector<std::pair<std::string, double>> titles;
  double y = margin;
  for (const auto& [name, list] : sections) {
    titles.push_back({name, y});
    y += 34;
    double x = margin, rowMax = 0;
    for (const auto& e : list) {
      double h = rowHeight(e.image);
      double w = h * e.image.width / e.image.height;
      // An over-wide picture shrinks to the usable 2352: 2048x128 would be 4800 wide at height
      // 300, so it becomes 2352 by 147.
      if (w > width - 2 * margin) {
        w = width - 2 * margin;
        h = w * e.image.height / e.image.width;
      }
      // A row holds one height only, so a change of height also starts a new one. With rowMax at 0
      // the row is empty and the picture always fits.
      if (x + w > width - margin || (rowMax > 0 && h != rowMax)) {
        x = margin;
        y += rowMax + label + gap;
        rowMax = 0;
      }
      placed.push_back({&e, x, y, w, h});
      // Narrow pictures still take 110 units, leaving room for the label below.
      x += std::max(w, 110.0) + gap;
      rowMax = std::max(rowMax, h);
    }
    y += rowMax + label + gap * 2;
  }
  Canvas c(static_cast<int>(width), static_cast<int>(y + margin));
  cairo_t* cr = c.cr();
  // A dusk-coloured backdrop stands in for the 3D scene behind the interface.
  SetLinear(cr, 0, 0, width, y, {{0, {0.20, 0.26, 0.36, 1}}, {0.5, {0.42, 0.36, 0.38, 1}},
                                 {1, {0.30, 0.24, 0.22, 1}}});
  cairo_paint(cr);
  for (const auto& [name, ty] : titles) {
    SelectFace(cr, Face::UiBold, 22);
    cairo_move_to(cr, margin, ty + 22);
    SetColor(cr, pal::kOrangeLight);
    cairo_show_text(cr, name.c_str());
  }
  for (const auto& p : placed) {
    cairo_surface_t* s = ToSurface(p.e->image);
    cairo_save(cr);
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    cairo_clip(cr);
    cairo_translate(cr, p.x, p.y);
    // The scale must be set before the source, since cairo fixes a pattern to the transform in
    // force at that moment.
    cairo_scale(cr, p.w / p.e->image.width, p.h / p.e->image.height);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    // Half a unit outward puts the one-unit line just outside the picture, covering none of it.
    cairo_rectangle(cr, p.x - 0.5, p.y - 0.5, p.w + 1, p.h + 1);
    SetColor(cr, {1, 1, 1, 0.15});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    SelectFace(cr, Face::Ui, 11);
    std::string name = fs::path(p.e->rel).filename().string() + "  " +
                       std::to_string(p.e->image.width) + "x" + std::to_string(p.e->image.height);
    cairo_move_to(cr, p.x, p.y + p.h + 13);
    SetColor(cr, {1, 1, 1, 0.85});
    cairo_show_text(cr, name.c_str());
  }
  // A bare file name has an empty parent path, so "." is passed as the folder.
  c.Save(fs::path(outPng).parent_path().string().empty() ? "." : fs::path(outPng).parent_path().string(),
         fs::path(outPng).filename().string());
  std::printf("sheet: %zu folders written to %s\n", sections.size(), outPng.c_str());
  return true;
}

}  // namespace assetgen
