#include "car/shadow_caster.h"

#include "platform/gfx/mesh.h"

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

gfx::Mesh* MakeShadowCaster(const gfx::Mesh& from, const std::string& name) {
  gfx::Mesh* caster = from.Copy(name);
  for (int g = 0; g < caster->GroupCount(); ++g) KeepOnlyDepth(caster->Group(g));
  caster->Compact();
  caster->Enable(false);
  return caster;
}
