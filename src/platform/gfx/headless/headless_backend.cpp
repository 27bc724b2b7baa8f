/*
 * Records 2D drawing in memory and turns it into pixels only on a read. Beginning a frame stores
 * the clear colour and empties the batch list, each draw appends a copy of its vertices, and
 * ending the frame does nothing. ReadPixels then replays the batches in order over the clear
 * colour, looking textures up by handle at that moment. A texture changed or deleted between draw
 * and read therefore shows its later state.
 */
#include "platform/gfx/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx::detail {
namespace {

// Rgba stays empty until pixels arrive; Sample checks its size before reading from it.
struct CpuTexture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;
};

struct Batch {
  std::uint32_t Texture;
  int ViewWidth, ViewHeight;
  std::vector<Vertex2D> Vertices;
};

// A frame holds at most this many vertices; a game that never begins a new
// frame keeps the newest ones rather than growing without end.
constexpr std::size_t kMaxFrameVertices = 1u << 21;

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(int width, int height) : width_(width), height_(height) {}

  bool Headless() const override { return true; }
  bool InitDisplay(const DisplayRequest& request, int& outWidth, int& outHeight,
                   std::string&) override {
    // A request without a positive size keeps the size given at construction, and the caller
    // learns the result through the out parameters.
    if (request.Width > 0 && request.Height > 0) {
      width_ = request.Width;
      height_ = request.Height;
    }
    outWidth = width_;
    outHeight = height_;
    ready_ = true;
    return true;
  }
  bool Ready() const override { return true; }
  void* NativeWindow() const override { return nullptr; }
  void Resize(int width, int height) override {
    width_ = width;
    height_ = height;
  }

  std::uint32_t CreateTexture(int width, int height, const std::uint8_t* rgba) override {
    // Handles count up from 1 and are not reused, so 0 can mean "not made yet" in white_.
    CpuTexture& t = textures_[next_];
    t.Width = width;
    t.Height = height;
    // Without pixels (a texture only 3D draws use, its file not decoded):
    // the storage comes with the first update.
    if (rgba) t.Rgba.assign(rgba, rgba + std::size_t(width) * height * 4);
    return next_++;
  }
  void UpdateTexture(std::uint32_t handle, int x, int y, int width, int height,
                     const std::uint8_t* rgba) override {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    CpuTexture& t = it->second;
    // Allocates zeroed storage if the texture was created without pixels; otherwise the size
    // already fits and nothing changes.
    t.Rgba.resize(std::size_t(t.Width) * t.Height * 4);
    for (int row = 0; row < height; ++row) {
      if (y + row < 0 || y + row >= t.Height) continue;
      // Clips at the right edge while the source still advances by its full width: 16 pixels at x
      // = 60 in a texture 64 wide copy 4 per row.
      int w = std::min(width, t.Width - x);
      if (w <= 0 || x < 0) continue;
      std::memcpy(&t.Rgba[(std::size_t(y + row) * t.Width + x) * 4],
                  rgba + std::size_t(row) * width * 4, std::size_t(w) * 4);
    }
  }
  void DeleteTexture(std::uint32_t handle) override { textures_.erase(handle); }
  std::uint32_t WhiteTexture() override {
    if (!white_) {
      const std::uint8_t px[4] = {255, 255, 255, 255};
      white_ = CreateTexture(1, 1, px);
    }
    return white_;
  }

  void BeginFrame(const Color& clear) override {
    clear_ = clear;
    batches_.clear();
    vertexCount_ = 0;
  }
  void Draw2D(const Vertex2D* vertices, std::size_t count, std::uint32_t texture, int viewWidth,
              int viewHeight) override {
    if (vertexCount_ + count > kMaxFrameVertices) {
      batches_.clear();
      vertexCount_ = 0;
    }
    // The vertices are copied because the batch outlives this call; it is read again in
    // ReadPixels.
    batches_.push_back({texture, viewWidth, viewHeight, std::vector<Vertex2D>(vertices, vertices + count)});
    vertexCount_ += count;
  }
  void EndFrame() override {}

  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
    width = width_;
    height = height_;
    // Blending runs in floats and is converted to bytes once at the end, so stacked layers don't
    // add up rounding errors.
    std::vector<float> fb(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < fb.size(); i += 4) {
      fb[i] = clear_.r;
      fb[i + 1] = clear_.g;
      fb[i + 2] = clear_.b;
      fb[i + 3] = clear_.a;
    }
    for (const Batch& b : batches_) {
      auto it = textures_.find(b.Texture);
      const CpuTexture* tex = it == textures_.end() ? nullptr : &it->second;
      // Scales view coordinates to the frame: a view 640 wide on a frame 1280 wide gives sx = 2.
      // The max avoids a division by zero.
      float sx = float(width) / std::max(1, b.ViewWidth), sy = float(height) / std::max(1, b.ViewHeight);
      for (std::size_t i = 0; i + 2 < b.Vertices.size(); i += 3)
        Raster(fb, width, height, b.Vertices[i], b.Vertices[i + 1], b.Vertices[i + 2], tex, sx, sy);
    }
    rgba.resize(fb.size());
    for (std::size_t i = 0; i < fb.size(); ++i) rgba[i] = ToByte(fb[i]);
    return true;
  }

 private:
  static void Sample(const CpuTexture* tex, float u, float v, float out[4]) {
    // No texture, or one without pixels, samples as opaque white, which leaves the vertex colour
    // unchanged.
    if (!tex || tex->Width <= 0 || tex->Rgba.size() < std::size_t(tex->Width) * tex->Height * 4) {
      out[0] = out[1] = out[2] = out[3] = 1;
      return;
    }
    // Keeps the fraction, so coordinates repeat: -0.25 becomes 0.75. Infinity turns into NaN here,
    // which is why the finite check follows.
    u -= std::floor(u);
    v -= std::floor(v);
    if (!std::isfinite(u) || !std::isfinite(v)) u = v = 0;
    // The clamp matters when a tiny negative u rounds up to exactly 1 above, which would index one
    // past the last column.
    int x = std::clamp(int(u * tex->Width), 0, tex->Width - 1);
    int y = std::clamp(int(v * tex->Height), 0, tex->Height - 1);
    const std::uint8_t* p = &tex->Rgba[(std::size_t(y) * tex->Width + x) * 4];
    for (int c = 0; c < 4; ++c) out[c] = p[c] / 255.0f;
  }

  // Straight-alpha "over" blending of one triangle, sampled at pixel centres.
  static void Raster(std::vector<float>& fb, int width, int height, Vertex2D a, Vertex2D b,
                     Vertex2D c, const CpuTexture* tex, float sx, float sy) {
    for (Vertex2D* v : {&a, &b, &c}) {
      v->x *= sx;
      v->y *= sy;
    }
    // Twice the signed area. The weights below divide by it, sign included, so both windings are
    // filled.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // A NaN or far-off corner (a division by zero in a layout) draws nothing
    // rather than turning into an out-of-range pixel index.
    if (!std::isfinite(area) || std::fabs(area) < 1e-8f) return;
    // Clamps before the conversion, because turning a float outside int's range into an int is
    // undefined.
    auto column = [width](float v) { return int(std::clamp(v, -1.0f, float(width))); };
    auto row = [height](float v) { return int(std::clamp(v, -1.0f, float(height))); };
    int x0 = std::max(0, column(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(width - 1, column(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, row(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(height - 1, row(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Each weight is the share of the area opposite its corner; together they make 1. A centre
        // outside has a negative weight, and one exactly on an edge counts as inside.
        float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float t[4];
        Sample(tex, a.u * w0 + b.u * w1 + c.u * w2, a.v * w0 + b.v * w1 + c.v * w2, t);
        float col[4] = {(a.r * w0 + b.r * w1 + c.r * w2) * t[0], (a.g * w0 + b.g * w1 + c.g * w2) * t[1],
                        (a.b * w0 + b.b * w1 + c.b * w2) * t[2], (a.a * w0 + b.a * w1 + c.a * w2) * t[3]};
        float* d = &fb[(std::size_t(y) * width + x) * 4];
        float al = std::clamp(col[3], 0.0f, 1.0f);
        // White at alpha 0.25 over black gives 1 * 0.25 + 0 * 0.75 = 0.25.
        for (int k = 0; k < 3; ++k) d[k] = col[k] * al + d[k] * (1 - al);
        d[3] = al + d[3] * (1 - al);
      }
    }
  }

  int width_, height_;
  bool ready_ = false;
  std::map<std::uint32_t, CpuTexture> textures_;
  std::uint32_t next_ = 1, white_ = 0;
  Color clear_ = kBlack;
  std::vector<Batch> batches_;
  // Sum of the vertex counts in batches_; both are reset together.
  std::size_t vertexCount_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height) {
  return std::make_unique<HeadlessBackend>(width, height);
}

}  // namespace gfx::detail
