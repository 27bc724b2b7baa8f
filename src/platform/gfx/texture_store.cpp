/*
 * Maps ids to texture entries and names to ids, and makes backend textures only when a handle is
 * asked for. An entry starts with pixels, with a function that gives them later, or with a handle
 * the backend owns. WithPixels settles a pending decode and marks the entry dirty; Handle then
 * creates or updates the backend texture. The destructor calls the backend, which must therefore
 * outlive the store.
 */
#include "platform/gfx/texture_store.h"

#include "platform/gfx/backend.h"

namespace gfx::detail {

TextureStore::~TextureStore() { ReleaseAll(); }

int TextureStore::Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
  int id = nextId_++;
  TextureEntry& e = entries_[id];
  e.Name = name;
  e.Width = width;
  e.Height = height;
  e.Rgba = std::move(rgba);
  // A repeated name moves to the newer id; the older entry stays reachable by its id.
  byName_[name] = id;
  return id;
}

int TextureStore::AddUndecoded(const std::string& name, int width, int height,
                               std::function<std::vector<std::uint8_t>()> decode) {
  int id = Add(name, width, height, {});
  entries_[id].Decode = std::move(decode);
  return id;
}

int TextureStore::AddExternal(const std::string& name, int width, int height, std::uint32_t handle) {
  int id = Add(name, width, height, {});
  TextureEntry& e = entries_[id];
  e.External = true;
  e.Handle = handle;
  e.Dirty = false;
  return id;
}

int TextureStore::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? -1 : it->second;
}

const TextureEntry* TextureStore::Get(int id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

TextureEntry* TextureStore::GetMutable(int id) {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

TextureEntry* TextureStore::WithPixels(int id) {
  TextureEntry* e = GetMutable(id);
  if (e && e->Decode) {
    // Dirty is set even if a handle exists, because Handle may have made that one without pixels.
    e->Rgba = e->Decode();
    e->Decode = nullptr;
    e->Dirty = true;
  }
  return e;
}

void TextureStore::MarkDirty(int id) {
  if (auto* e = GetMutable(id)) e->Dirty = true;
}

void TextureStore::Release(int id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (it->second.Handle && !it->second.External) backend_.DeleteTexture(it->second.Handle);
  auto byName = byName_.find(it->second.Name);
  // The name may have passed to a newer texture, and must then survive the release of this one.
  if (byName != byName_.end() && byName->second == id) byName_.erase(byName);
  entries_.erase(it);
}

void TextureStore::ReleaseAll() {
  for (auto& [id, e] : entries_)
    if (e.Handle && !e.External) backend_.DeleteTexture(e.Handle);
  // nextId_ is not reset, so ids from before cannot match textures added later.
  entries_.clear();
  byName_.clear();
}

std::uint32_t TextureStore::Handle(int id) {
  TextureEntry* e = GetMutable(id);
  if (!e) return 0;
  if (e->External) return e->Handle;
  if (e->Decode && !backend_.Headless()) WithPixels(id);
  // Only a headless backend gets here. Dirty stays set, so the real pixels go up once they are
  // decoded.
  if (e->Decode) {
    if (!e->Handle) e->Handle = backend_.CreateTexture(e->Width, e->Height, nullptr);
    return e->Handle;
  }
  if (e->Dirty || !e->Handle) {
    if (!e->Handle) {
      e->Handle = backend_.CreateTexture(e->Width, e->Height, e->Rgba.data());
    } else {
      backend_.UpdateTexture(e->Handle, 0, 0, e->Width, e->Height, e->Rgba.data());
    }
    e->Dirty = false;
  }
  return e->Handle;
}

std::uint32_t TextureStore::Handle2D(int id) {
  const TextureEntry* e = Get(id);
  if (e && e->Decode && backend_.Headless()) drawn2D_.insert(id);
  return Handle(id);
}

void TextureStore::DecodeDrawn2D() {
  for (int id : drawn2D_) {
    // An id released since it was drawn is harmless: WithPixels gives null and Handle gives 0.
    WithPixels(id);
    Handle(id);
  }
  drawn2D_.clear();
}

}  // namespace gfx::detail
