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
void main() {
  vWorld = (World * vec4(aPos, 1.0)).xyz;
  vNormal = mat3(World) * aNormal;
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  vUv1 = aUv1;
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
uniform sampler2D shadowtexture;
uniform sampler2D LightRaytexture;
out vec4 oColor;

// Four taps a texel apart soften the shadow's edge.
float Shadow() {
  vec4 s = ShadowMatrix * vec4(vWorld, 1.0);
  if (s.w <= 0.0) return 0.0;
  vec3 p = s.xyz / s.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
  vec2 t = 0.75 / vec2(textureSize(shadowtexture, 0));
  float z = p.z - 0.0015;
  float sum = (z > texture(shadowtexture, p.xy + vec2(-t.x, -t.y)).r ? 1.0 : 0.0) +
              (z > texture(shadowtexture, p.xy + vec2(t.x, -t.y)).r ? 1.0 : 0.0) +
              (z > texture(shadowtexture, p.xy + vec2(-t.x, t.y)).r ? 1.0 : 0.0) +
              (z > texture(shadowtexture, p.xy + vec2(t.x, t.y)).r ? 1.0 : 0.0);
  return sum * 0.25;
}

vec3 Ray(mat4 m, float intensity) {
  if (intensity <= 0.0) return vec3(0.0);
  vec4 s = m * vec4(vWorld, 1.0);
  if (s.w <= 0.0) return vec3(0.0);
  vec2 uv = s.xy / s.w * 0.5 + 0.5;
  if (uv.x <= 0.0 || uv.y <= 0.0 || uv.x >= 1.0 || uv.y >= 1.0) return vec3(0.0);
  return texture(LightRaytexture, uv).rgb * intensity;
}

void main() {
  vec4 base = (HasTexture0 != 0 ? texture(Texture0, vUv) : vec4(1.0)) * GroupColor;
  vec3 n = normalize(vNormal);
  vec3 l = -normalize(LightDir);
  vec3 v = normalize(CameraPosition - vWorld);
  vec3 light = LightColor.rgb * vecLightColor * max(dot(n, l), 0.0);
  if (ShadowEnable) light *= 1.0 - Shadow() * ShadowIntens;
  vec3 lightmap = HasTexture1 != 0 ? texture(Texture1, vUv1).rgb * LightmapIntens : vec3(1.0);
  vec3 c = base.rgb * lightmap * (MaterialAmbient.rgb + MaterialDiffuse.rgb * light);
  c += base.rgb * (Ray(LightRayMatrix, LightRayIntens) + Ray(LightRayMatrix2, LightRayIntens2));
  if (RefIntens > 0.0) {
    float fresnel = 0.15 + 0.85 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 refl = texture(gEnvTexture, reflect(-v, n)).rgb;
    c += refl * clamp(RefIntens * SpecularMapIntens * base.a * fresnel * 0.5, 0.0, 1.0);
  }
  if (FogEnable != 0)
    c = mix(c, FogColor.rgb, clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0));
  oColor = vec4(c, 1.0);
}

@technique main
pass main main
