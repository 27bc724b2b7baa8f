/*
 * Turns image files, single colours and raw RGBA bytes into entries of the engine's texture table,
 * and reads or changes their pixels by id. Loading keeps the first texture made under a name,
 * while the two create methods overwrite it in place through Replace. Nothing is uploaded here:
 * changed entries are marked dirty, and the store sends them when their handle is next asked for.
 * Headless, a DDS file becomes an entry with a size and a decode function, so pixel access goes
 * through WithPixels, which runs that function first.
 */
#include "platform/gfx/texture_factory.h"

#include "platform/gfx/backend.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/image.h"
#include "platform/gfx/texture_store.h"
#include "platform/os/file_read.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

namespace gfx {
namespace {

// Making a texture under a name that exists gives that texture the new
// pixels and keeps its id, so ids held elsewhere stay valid.
int Replace(Engine& engine, const std::string& name, int width, int height,
            std::vector<std::uint8_t> rgba) {
  int existing = engine.Textures().Find(name);
  if (existing < 0) return engine.Textures().Add(name, width, height, std::move(rgba));
  detail::TextureEntry* e = engine.Textures().GetMutable(existing);
  // The store updates an existing handle over the entry's full size, so a new size drops the
  // handle, and the zero makes the store create another. With the same size the handle stays and
  // only its contents are sent again.
  if (e->Handle && (e->Width != width || e->Height != height)) {
    engine.Backend().DeleteTexture(e->Handle);
    e->Handle = 0;
  }
  e->Width = width;
  e->Height = height;
  e->Rgba = std::move(rgba);
  // A decode still pending would otherwise run later and put the file's pixels over the new ones.
  e->Decode = nullptr;
  e->Dirty = true;
  return existing;
}

// A render surface's texture lives on the GPU only: no CPU pixels to touch.
bool HasPixel(const detail::TextureEntry* e, int x, int y) {
  // The pixel's last byte must lie inside the buffer: in a 4 x 2 texture, (3, 1) needs (4 + 3 + 1)
  // * 4 = 32 bytes, exactly the whole of it.
  return e && x >= 0 && y >= 0 && x < e->Width && y < e->Height &&
         e->Rgba.size() >= (std::size_t(y) * e->Width + x + 1) * 4;
}

}  // namespace

TextureFactory::TextureFactory(Engine& engine) : engine_(engine) {}

int TextureFactory::LoadTexture(const std::string& path, const std::string& name, int width,
                                int height, int colorKey) {
  (void)colorKey;  // the game's key values need no pixel change: alpha comes from the files
  const std::string& key = name.empty() ? path : name;
  int existing = engine_.Textures().Find(key);
  // The key alone decides: a second call with another path or size still gets the first texture,
  // and the file is not read.
  if (existing >= 0) return existing;
  const std::string file = os::GamePath(path);
  // Both sizes must be positive; one alone is ignored and the file's own size is kept.
  const bool resize = width > 0 && height > 0;
  // Captures copies, because the headless path may run it long after this call and its arguments
  // are gone.
  auto decode = [file, resize, width, height] {
    detail::Image img = detail::LoadImageFile(file);
    if (resize) img = detail::ResizeImage(img, width, height);
    return img;
  };
  if (engine_.Backend().Headless()) {
    // Headless, a DDS file is only checked here, from its header and length,
    // and read and decoded when its pixels are asked for: the track's
    // textures are most of the loading time and nothing draws them.
    std::uint64_t fileSize = 0;
    const std::string head = os::ReadFileStart(file, "texture file", detail::kDdsHeaderBytes, fileSize);
    int fileWidth = 0, fileHeight = 0;
    if (detail::CheckedDdsSize(reinterpret_cast<const std::uint8_t*>(head.data()), head.size(), fileSize, file,
                               fileWidth, fileHeight)) {
      // The entry's size is fixed before decoding, so this must give exactly w * h * 4 bytes
      // whatever happens to the file meanwhile. A failure or a different size is logged and
      // answered with zeros, which are transparent black.
      auto pixels = [decode, file, w = resize ? width : fileWidth, h = resize ? height : fileHeight] {
        try {
          detail::Image img = decode();
          if (img.Width == w && img.Height == h) return std::move(img.Rgba);
          os::LogLine(file + ": changed since it was loaded; the texture stays blank");
        } catch (const GameError& e) {
          os::LogLine(std::string(e.what()) + "; the texture stays blank");
        }
        return std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0);
      };
      return engine_.Textures().AddUndecoded(key, resize ? width : fileWidth, resize ? height : fileHeight,
                                             std::move(pixels));
    }
  }
  // Decoding comes before Add, so a file that fails throws without leaving an entry under the
  // name.
  detail::Image img = decode();
  return engine_.Textures().Add(key, img.Width, img.Height, std::move(img.Rgba));
}

int TextureFactory::CreateColorTexture(const std::string& name, const Color& color, int width,
                                       int height) {
  if (width <= 0 || height <= 0)
    throw GameError("texture \"" + name + "\": size " + std::to_string(width) + "x" +
                    std::to_string(height) + " is not valid");
  // Widening the width first makes the whole product std::size_t, so large sizes do not overflow
  // int.
  std::vector<std::uint8_t> px(std::size_t(width) * height * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = ToByte(color.r);
    px[i + 1] = ToByte(color.g);
    px[i + 2] = ToByte(color.b);
    px[i + 3] = ToByte(color.a);
  }
  return Replace(engine_, name, width, height, std::move(px));
}

int TextureFactory::CreateFromPixels(const std::string& name, int width, int height,
                                     const std::vector<std::uint8_t>& rgba) {
  // The length must match exactly, 16 bytes for 2 x 2. The check precedes Replace, so a refused
  // call leaves a texture of that name as it was.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4)
    throw GameError("texture \"" + name + "\": pixel data does not match " + std::to_string(width) +
                    "x" + std::to_string(height));
  return Replace(engine_, name, width, height, rgba);
}

void TextureFactory::SetPixel(int id, int x, int y, const Color& color) {
  // Pending pixels are decoded before the write; a later decode would wipe it out.
  detail::TextureEntry* e = engine_.Textures().WithPixels(id);
  if (!HasPixel(e, x, y)) return;
  std::uint8_t* p = &e->Rgba[(std::size_t(y) * e->Width + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
  e->Dirty = true;
}

int TextureFactory::GetTexture(std::string_view name) const { return engine_.Textures().Find(name); }

bool TextureFactory::Exists(int id) const { return engine_.Textures().Get(id) != nullptr; }

std::string TextureFactory::Name(int id) const {
  const auto* e = engine_.Textures().Get(id);
  return e ? e->Name : "";
}

int TextureFactory::Width(int id) const {
  const auto* e = engine_.Textures().Get(id);
  return e ? e->Width : 0;
}

int TextureFactory::Height(int id) const {
  const auto* e = engine_.Textures().Get(id);
  return e ? e->Height : 0;
}

// Though const, this may decode a pending texture and so mark it dirty in the store.
Color TextureFactory::GetPixel(int id, int x, int y) const {
  const auto* e = engine_.Textures().WithPixels(id);
  if (!HasPixel(e, x, y)) return kTransparent;
  const std::uint8_t* p = &e->Rgba[(std::size_t(y) * e->Width + x) * 4];
  return FromBytes(p[0], p[1], p[2], p[3]);
}

// GetTexture also gives -1, for a name it cannot find, so that result must be tested before it is
// passed here.
void TextureFactory::Release(int id) {
  if (id == -1) {
    ReleaseAll();
  } else {
    engine_.Textures().Release(id);
  }
}

void TextureFactory::ReleaseAll() { engine_.Textures().ReleaseAll(); }

int TextureFactory::Count() const { return engine_.Textures().Count(); }



}  // namespace gfx
