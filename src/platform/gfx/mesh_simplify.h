#pragma once
// Fewer triangles for a mesh seen small: each group's triangles collapsed
// as far as its surface moves by no more than a given distance. The
// vertices stay (with their normals and texture coordinates, seams kept),
// only the triangle lists get shorter.
namespace gfx {

class Mesh;

// Simplifies every group of `mesh` in place, its surface moving by at most
// `maxError` in the mesh's own units. Returns the triangles left.
int SimplifyGroups(Mesh& mesh, float maxError);

}  // namespace gfx
