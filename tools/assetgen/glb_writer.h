#pragma once
// Writes a Model as a .tvm file: binary glTF 2.0 (GLB). Each group becomes
// one glTF mesh with one primitive, named by the group (mesh name, node name
// and primitive extras "name"), under one node each, in group order, so the
// loader's "primitives in order" are the groups. Attributes POSITION,
// NORMAL, TEXCOORD_0, TEXCOORD_1; indices as 32-bit. Each group has its own
// material: baseColorTexture = layer 0 (uv0), occlusionTexture = layer 1
// (uv1), normalTexture = layer 2, emissiveTexture = layer 3; textures refer to
// image files by relative uri (not embedded). Output bytes are deterministic.
#include <cstdint>
#include <string>
#include <vector>

#include "mesh.h"

namespace assetgen {

std::vector<std::uint8_t> EncodeGlb(const Model& model);
void WriteGlb(const Model& model, const std::string& path);

}  // namespace assetgen
