#pragma once
// Private to platform/gfx: the GLSL of the engine's own effects (the lit
// effect of groups without one, sprites, the sky sphere).
namespace gfx::detail {

extern const char* const kBuiltinLitVertex;
extern const char* const kBuiltinLitFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace gfx::detail
