#pragma once
// The copies of a car's meshes that the shadow map and the road's
// reflection draw. The shadow map
// keeps only depth, so a part's material, colour and texture make no
// difference there; what does is whether it writes depth, which of its faces
// are drawn and, for alpha-tested parts, its texture's alpha. A copy with the
// groups that agree in those merged draws in one call what the car's own
// mesh draws in one call per material (a chassis has a score of them), and
// each call costs a software renderer as much as thousands of triangles.
#include <string>

namespace gfx {
class Mesh;
struct MeshGroup;
}  // namespace gfx

// Leaves only what decides a group's depth with the built-in effect: a
// group that writes no depth (blended) is switched off. A group with an
// effect of its own is left as it is.
void KeepOnlyDepth(gfx::MeshGroup& group);

// A copy of `from` (own geometry, same transform) whose groups keep only
// what decides their depth, merged where they then agree, with fewer
// triangles where the surface moves by less than `maxError` metres (a
// fraction of a shadow map texel).
gfx::Mesh* MakeShadowCaster(const gfx::Mesh& from, const std::string& name, float maxError);

// A copy of `from` for reflections, where the car is a few dozen pixels:
// the same groups in the same order (so their settings can be copied over
// from `from` before each draw), with fewer triangles where the surface
// moves by less than `maxError` metres.
gfx::Mesh* MakeLowDetailCopy(const gfx::Mesh& from, const std::string& name, float maxError);

// Gives `low` the group settings of `from`, its copy's source.
void CopyGroupSettings(const gfx::Mesh& from, gfx::Mesh& low);
