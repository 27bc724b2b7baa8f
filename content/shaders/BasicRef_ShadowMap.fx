// Reflective surface: the lit base blended with the car's reflection cube by
// BLEND_FACTOR and the material's specular strength; glass, lamps, second
// paint and polished trim. The optional shadow map darkens it like the road.
@common
uniform vec3 CameraPosition;
uniform vec3 LightDir;
uniform vec4 LightColor;
uniform vec3 vecLightColor = vec3(1.0);
uniform vec4 MaterialAmbient;
uniform vec4 MaterialDiffuse;
uniform vec4 MaterialSpecular;
uniform vec4 MaterialEmissive;
uniform float MaterialPower;
uniform vec4 GroupColor;
uniform float AlphaRef;
uniform vec4 FogColor;
uniform float FogStart;
uniform float FogEnd;
uniform int FogEnable;
uniform float BLEND_FACTOR = 0.6;
uniform bool ShadowEnable = false;
uniform float ShadowIntens = 0.5;
uniform mat4 ShadowMatrix;

@vertex main
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
uniform mat4 World;
uniform mat4 WorldViewProjection;
uniform vec4 UvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vWorld = (World * vec4(aPos, 1.0)).xyz;
  vNormal = mat3(World) * aNormal;
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  gl_Position = WorldViewProjection * vec4(aPos, 1.0);
}

@fragment main
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform samplerCube reflectionTex;
uniform sampler2D shadowtexture;
out vec4 oColor;
float Shadow() {
  vec4 s = ShadowMatrix * vec4(vWorld, 1.0);
  if (s.w <= 0.0) return 0.0;
  vec3 p = s.xyz / s.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
  return p.z - 0.002 > texture(shadowtexture, p.xy).r ? 1.0 : 0.0;
}
void main() {
#if HAS_TEXTURE0
  vec4 base = texture(Texture0, vUv) * GroupColor;
#else
  vec4 base = GroupColor;
#endif
#if ALPHA_TEST
  if (base.a < AlphaRef) discard;
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -normalize(LightDir);
  vec3 v = normalize(CameraPosition - vWorld);
  vec3 light = LightColor.rgb * vecLightColor;
#if SHADOW
  if (ShadowEnable) light *= 1.0 - Shadow() * ShadowIntens;
#endif
  float nl = max(dot(n, l), 0.0);
  float highlight = MaterialPower > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), MaterialPower) * step(0.0, dot(n, l)) : 0.0;
  vec3 lit = base.rgb * (MaterialAmbient.rgb + MaterialDiffuse.rgb * light * nl) + MaterialEmissive.rgb;
  vec3 refl = texture(reflectionTex, reflect(-v, n)).rgb;
  float rim = 1.0 - max(dot(n, v), 0.0);
  float fresnel = 0.35 + 0.65 * rim * rim * rim;
  float k = clamp(BLEND_FACTOR * dot(MaterialSpecular.rgb, vec3(0.3333)) * fresnel, 0.0, 1.0);
  vec3 c = mix(lit, refl, k) + MaterialSpecular.rgb * light * highlight;
#if FOG
  if (FogEnable != 0)
    c = mix(c, FogColor.rgb, clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0));
#endif
  // Glass gets more opaque where it reflects more, as real glass does.
  float a = base.a * MaterialDiffuse.a;
  oColor = vec4(c, clamp(a + k * (1.0 - a) * 0.5, 0.0, 1.0));
}

@technique main
pass main main
