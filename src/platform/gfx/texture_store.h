#pragma once
// Private to platform/gfx: the one texture table of an engine, shared by
// every TextureFactory, the 2D drawing and the 3D materials.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gfx::detail {

class Backend;

struct TextureEntry {
  std::string Name;
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;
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
  // A render surface's texture under `name`, with the backend's handle.
  int AddExternal(const std::string& name, int width, int height, std::uint32_t handle);
  int Find(std::string_view name) const;  // -1 when missing
  const TextureEntry* Get(int id) const;
  TextureEntry* GetMutable(int id);
  void MarkDirty(int id);
  void Release(int id);
  void ReleaseAll();
  int Count() const { return static_cast<int>(entries_.size()); }
  // The backend handle, uploading first when needed; 0 when missing.
  std::uint32_t Handle(int id);


 private:
  Backend& backend_;
  std::map<int, TextureEntry> entries_;
  std::map<std::string, int, std::less<>> byName_;
  int nextId_ = 1;
};

}  // namespace gfx::detail
