#include "car/reduced_meshes.h"

#include <algorithm>

#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_simplify.h"

void KeepOnlyDepth(gfx::MeshGroup& group) {
  // An effect may decide depth in ways the group does not tell (its own
  // discard, depth and cull modes): such a group stays as it is.
  if (group.Effect != nullptr) return;
  const gfx::MeshGroup kept = group;
  group = gfx::MeshGroup{};
  group.Name = kept.Name;
  group.MaterialName = kept.MaterialName;
  group.DoubleSided = kept.DoubleSided;
  group.Enabled = kept.Enabled && kept.Blend == gfx::BlendMode::None;
  if (kept.AlphaTest) {
    // Its holes come from the base texture's alpha, placed by the uv
    // transform and the colour's alpha.
    group.AlphaTest = true;
    group.AlphaRef = kept.AlphaRef;
    group.AlphaDepthWrite = kept.AlphaDepthWrite;
    group.Textures[0] = kept.Textures[0];
    group.UvOffset = kept.UvOffset;
    group.UvScale = kept.UvScale;
    group.Colour = kept.Colour;
    group.Material = kept.Material;
  }
}

namespace {

// An error in metres as one in the mesh's own units.
float InMeshUnits(const gfx::Mesh& mesh, float metres) {
  const gfx::Vec3 s = mesh.GetScale();
  const float largest = std::max({s.x, s.y, s.z});
  return largest > 0 ? metres / largest : metres;
}

}  // namespace

gfx::Mesh* MakeShadowCaster(const gfx::Mesh& from, const std::string& name, float maxError) {
  gfx::Mesh* caster = from.Copy(name);
  for (int g = 0; g < caster->GroupCount(); ++g) KeepOnlyDepth(caster->Group(g));
  caster->Compact();
  gfx::SimplifyGroups(*caster, InMeshUnits(from, maxError));
  caster->Enable(false);
  return caster;
}

gfx::Mesh* MakeLowDetailCopy(const gfx::Mesh& from, const std::string& name, float maxError) {
  gfx::Mesh* low = from.Copy(name);
  gfx::SimplifyGroups(*low, InMeshUnits(from, maxError));
  low->Enable(false);
  return low;
}

void CopyGroupSettings(const gfx::Mesh& from, gfx::Mesh& low) {
  for (int g = 0; g < from.GroupCount() && g < low.GroupCount(); ++g) low.Group(g) = from.Group(g);
}
