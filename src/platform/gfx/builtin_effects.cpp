/*
 * Holds the GLSL sources of three vertex and fragment pairs: lit geometry, sprites and the sky.
 * The vertex shaders share one attribute layout, so the same vertex format feeds them all, even
 * where an attribute goes unused or carries other data. Each fragment shader samples Texture0 only
 * when HasTexture0 is set and otherwise takes white, leaving the colour uniforms or vertex colours
 * to decide the result. Uniform and varying names are the contract with the calling code and
 * between the stages, so rename them together.
 */
#include "platform/gfx/builtin_effects.h"

namespace gfx::detail {

// UvTransform holds the offset in xy and the scale in zw, with the scale applied first: (0.5, 0,
// 2, 1) takes u = 0.25 to 1.0. The normal leaves here unnormalised; the fragment stage normalises
// it after interpolation.
const char* const kBuiltinLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform mat4 World;
uniform mat4 WorldViewProjection;
uniform vec4 UvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = World * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(World) * aNormal;
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  gl_Position = WorldViewProjection * vec4(aPos, 1.0);
}
)";

// LightDir is the direction the light travels, hence the negation. The alpha test comes after the
// group colour but before the material's alpha, which therefore fades a surface without discarding
// it. The highlight is multiplied by nl, so faces turned from the light get none. Fog is linear in
// distance from the camera: with 700 to 900, a point at 750 takes 25% fog colour. The 0.001 floor
// avoids dividing by zero when both limits are equal.
const char* const kBuiltinLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform vec3 LightDir;
uniform vec4 LightColor;
uniform vec4 MaterialAmbient;
uniform vec4 MaterialDiffuse;
uniform vec4 MaterialSpecular;
uniform vec4 MaterialEmissive;
uniform float MaterialPower;
uniform vec4 GroupColor;
uniform vec3 CameraPosition;
uniform vec4 FogColor;
uniform float FogStart;
uniform float FogEnd;
uniform int FogEnable;
uniform float AlphaRef;
out vec4 oColor;
void main() {
  vec4 base = HasTexture0 != 0 ? texture(Texture0, vUv) : vec4(1.0);
  base *= GroupColor;
  if (base.a < AlphaRef) discard;
  vec3 n = normalize(vNormal);
  vec3 l = -normalize(LightDir);
  float nl = max(dot(n, l), 0.0);
  vec3 v = normalize(CameraPosition - vWorld);
  vec3 h = normalize(l + v);
  float highlight = MaterialPower > 0.0 ? pow(max(dot(n, h), 0.0), MaterialPower) : 0.0;
  vec3 c = base.rgb * (MaterialAmbient.rgb + MaterialDiffuse.rgb * LightColor.rgb * nl)
         + MaterialSpecular.rgb * LightColor.rgb * highlight * nl + MaterialEmissive.rgb;
  if (FogEnable != 0) {
    float f = clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0);
    c = mix(c, FogColor.rgb, f);
  }
  oColor = vec4(c, base.a * MaterialDiffuse.a);
}
)";

// There is no World matrix, so positions must already be in world space. Red, green and blue
// travel in the normal and alpha in the second UV's x.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform mat4 ViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv0;
  vColor = vec4(aNormal, aUv1.x);  // colour packed into the spare attributes
  gl_Position = ViewProjection * vec4(aPos, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D Texture0;
uniform int HasTexture0;
out vec4 oColor;
void main() {
  vec4 t = HasTexture0 != 0 ? texture(Texture0, vUv) : vec4(1.0);
  oColor = t * vColor;
}
)";

// The sky sphere follows the camera and sits on the far plane, so whatever
// its radius it is never clipped and everything drawn later covers it.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform mat4 ViewProjection;
uniform vec3 CameraPosition;
uniform vec3 SkyScale;
out vec2 vUv;
void main() {
  vUv = aUv0;
  vec4 p = ViewProjection * vec4(CameraPosition + aPos * SkyScale, 1.0);
  gl_Position = p.xyww * vec4(1.0, 1.0, 0.99999, 1.0);
}
)";

// Output alpha is fixed at 1, so neither the texture's alpha nor SkyColor's has an effect.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform vec4 SkyColor;
out vec4 oColor;
void main() {
  vec4 t = HasTexture0 != 0 ? texture(Texture0, vUv) : vec4(1.0);
  oColor = vec4(t.rgb * SkyColor.rgb, 1.0);
}
)";

}  // namespace gfx::detail
