#pragma once
// Private to platform/gfx: the one texture table of an engine, shared by
// every TextureFactory, the 2D drawing and the 3D materials.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gfx::detail {

class Backend;

struct TextureEntry {
  std::string Name;
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;
  // Set while the pixels are not decoded yet (see AddUndecoded): gives them.
  std::function<std::vector<std::uint8_t>()> Decode;
  std::uint32_t Handle = 0;  // backend texture, made on first use
  bool Dirty = true;
  // A render surface's texture: the backend owns it, there are no CPU pixels.
  bool External = false;
};

class TextureStore {
 public:
  explicit TextureStore(Backend& backend) : backend_(backend) {}
  ~TextureStore();

  // Adds a texture; ids count up from 1 in load order.
  int Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
  // A texture whose pixels `decode` gives when first needed. Without a
  // window nothing 3D is drawn, so most textures of a headless run are never
  // decoded; `decode` must not fail once the file has been checked.
  int AddUndecoded(const std::string& name, int width, int height,
                   std::function<std::vector<std::uint8_t>()> decode);
  // A render surface's texture under `name`, with the backend's handle.
  int AddExternal(const std::string& name, int width, int height, std::uint32_t handle);
  int Find(std::string_view name) const;  // -1 when missing
  const TextureEntry* Get(int id) const;
  TextureEntry* GetMutable(int id);
  // The entry with its pixels decoded (render surfaces have none); null
  // when missing.
  TextureEntry* WithPixels(int id);
  void MarkDirty(int id);
  void Release(int id);
  void ReleaseAll();
  int Count() const { return static_cast<int>(entries_.size()); }
  // The backend handle, uploading first when needed; 0 when missing. The
  // headless backend draws no 3D, so it gets a texture of the right size
  // without pixels while they are not decoded.
  std::uint32_t Handle(int id);
  // The handle for 2D drawing. The headless backend rasters 2D only when
  // the screen is read, so there a texture not decoded yet waits for
  // DecodeDrawn2D.
  std::uint32_t Handle2D(int id);
  // Decodes and uploads the textures Handle2D handed out undecoded: before
  // the headless backend's screen is read.
  void DecodeDrawn2D();


 private:
  Backend& backend_;
  std::map<int, TextureEntry> entries_;
  std::map<std::string, int, std::less<>> byName_;
  std::set<int> drawn2D_;  // undecoded textures 2D drawing used
  int nextId_ = 1;
};

}  // namespace gfx::detail
