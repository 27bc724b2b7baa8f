// Road surface: base texture (layer 0) under its light map (layer 1, second
// uv set, LightmapIntens), a wet-look reflection of the scene from the road
// cube map (gEnvTexture, RefIntens) masked by the specular map (the base
// texture's alpha, SpecularMapIntens), the car shadow map (shadowtexture
// through ShadowMatrix, ShadowEnable, ShadowIntens) and two headlight rays
// projected onto it (LightRaytexture through LightRayMatrix/LightRayMatrix2,
// LightRayIntens/LightRayIntens2). ShadowMatrix and the ray matrices take a
// world point to the projecting camera's clip space.
@common
uniform vec3 CameraPosition;
uniform vec3 LightDir;
uniform vec4 LightColor;
uniform vec3 vecLightColor = vec3(1.0);
uniform vec4 MaterialAmbient;
uniform vec4 MaterialDiffuse;
uniform vec4 GroupColor;
uniform float AlphaRef;
uniform vec4 FogColor;
uniform float FogStart;
uniform float FogEnd;
uniform int FogEnable;
uniform float LightmapIntens = 1.0;
uniform float RefIntens = 1.0;
uniform float SpecularMapIntens = 1.0;
uniform bool ShadowEnable = false;
uniform float ShadowIntens = 0.5;
uniform mat4 ShadowMatrix;
uniform mat4 LightRayMatrix;
uniform mat4 LightRayMatrix2;
uniform float LightRayIntens = 0.0;
uniform float LightRayIntens2 = 0.0;

@vertex main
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
out vec2 vUv1;
// The projections of the shadow and the rays are linear in the world point,
// so they are taken per vertex and interpolated, not per pixel.
out vec4 vShadow;
out vec4 vRay1;
out vec4 vRay2;
void main() {
  vec4 world = World * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(World) * aNormal;
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  vUv1 = aUv1;
  vShadow = ShadowMatrix * world;
  vRay1 = LightRayMatrix * world;
  vRay2 = LightRayMatrix2 * world;
  gl_Position = WorldViewProjection * vec4(aPos, 1.0);
}

@fragment main
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vUv1;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform sampler2D Texture1;
uniform int HasTexture1;
uniform samplerCube gEnvTexture;
uniform sampler2DShadow shadowtexture;
uniform sampler2D LightRaytexture;
in vec4 vShadow;
in vec4 vRay1;
in vec4 vRay2;
out vec4 oColor;

// One filtered comparison: the sampler weighs the four depth texels around
// the point, which gives the shadow its soft edge.
float Shadow() {
  if (vShadow.w <= 0.0) return 0.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
  return 1.0 - texture(shadowtexture, vec3(p.xy, p.z - 0.0015));
}

vec3 Ray(vec4 s, float intensity) {
  if (intensity <= 0.0) return vec3(0.0);
  if (s.w <= 0.0) return vec3(0.0);
  vec2 uv = s.xy / s.w * 0.5 + 0.5;
  if (uv.x <= 0.0 || uv.y <= 0.0 || uv.x >= 1.0 || uv.y >= 1.0) return vec3(0.0);
  return texture(LightRaytexture, uv).rgb * intensity;
}

void main() {
#if HAS_TEXTURE0
  vec4 base = texture(Texture0, vUv) * GroupColor;
#else
  vec4 base = GroupColor;
#endif
  vec3 n = normalize(vNormal);
  vec3 l = -normalize(LightDir);
  vec3 v = normalize(CameraPosition - vWorld);
  vec3 light = LightColor.rgb * vecLightColor * max(dot(n, l), 0.0);
#if SHADOW
  if (ShadowEnable) light *= 1.0 - Shadow() * ShadowIntens;
#endif
#if HAS_TEXTURE1
  vec3 lightmap = texture(Texture1, vUv1).rgb * LightmapIntens;
#else
  vec3 lightmap = vec3(1.0);
#endif
  vec3 c = base.rgb * lightmap * (MaterialAmbient.rgb + MaterialDiffuse.rgb * light);
#if LIGHT_RAY1
  c += base.rgb * Ray(vRay1, LightRayIntens);
#endif
#if LIGHT_RAY2
  c += base.rgb * Ray(vRay2, LightRayIntens2);
#endif
#if REFLECTION
  if (RefIntens > 0.0) {
    // The fourth power by multiplication: a software renderer's pow is exp and log.
    float rim = 1.0 - max(dot(n, v), 0.0), rim2 = rim * rim;
    float fresnel = 0.15 + 0.85 * rim2 * rim2;
    vec3 refl = texture(gEnvTexture, reflect(-v, n)).rgb;
    c += refl * clamp(RefIntens * SpecularMapIntens * base.a * fresnel * 0.5, 0.0, 1.0);
  }
#endif
#if FOG
  if (FogEnable != 0)
    c = mix(c, FogColor.rgb, clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0));
#endif
  oColor = vec4(c, 1.0);
}

@technique main
pass main main
