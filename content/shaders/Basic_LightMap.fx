// Light-mapped scenery: the base texture (layer 0) under its baked light map
// (layer 1 on the second uv set) scaled by LightmapIntens, with a touch of
// the sun so shapes still read where the map is flat.
@common
uniform vec3 CameraPosition;
uniform vec3 LightDir;
uniform vec4 LightColor;
uniform vec4 MaterialAmbient;
uniform vec4 MaterialDiffuse;
uniform vec4 GroupColor;
uniform float AlphaRef;
uniform vec4 FogColor;
uniform float FogStart;
uniform float FogEnd;
uniform int FogEnable;
uniform float LightmapIntens = 1.0;

@vertex main
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform mat4 World;
uniform mat4 WorldViewProjection;
uniform vec4 UvTransform;
out vec3 vWorld;
out vec2 vUv;
out vec2 vUv1;
// The touch of sun on the front and on the back of the face. Taken per
// vertex: the street's faces are flat, so it is the same at every pixel.
out vec2 vSun;
void main() {
  vWorld = (World * vec4(aPos, 1.0)).xyz;
  float facing = dot(normalize(mat3(World) * aNormal), -normalize(LightDir));
  vSun = vec2(max(facing, 0.0), max(-facing, 0.0)) * 0.25;
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  vUv1 = aUv1;
  gl_Position = WorldViewProjection * vec4(aPos, 1.0);
}

@fragment main
in vec3 vWorld;
in vec2 vUv;
in vec2 vUv1;
in vec2 vSun;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform sampler2D Texture1;
uniform int HasTexture1;

out vec4 oColor;
void main() {
#if HAS_TEXTURE0
  vec4 base = texture(Texture0, vUv) * GroupColor;
#else
  vec4 base = GroupColor;
#endif
#if ALPHA_TEST
  if (base.a < AlphaRef) discard;
#endif
  float sun = gl_FrontFacing ? vSun.x : vSun.y;
#if HAS_TEXTURE1
  vec3 lightmap = texture(Texture1, vUv1).rgb * LightmapIntens;
#else
  vec3 lightmap = vec3(LightmapIntens);
#endif
  vec3 c = base.rgb * MaterialDiffuse.rgb * (lightmap * (0.75 + sun) + MaterialAmbient.rgb * 0.25 * LightColor.rgb);
#if FOG
  float fog = FogEnable != 0
      ? clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0) : 0.0;
#else
  float fog = 0.0;
#endif
  c = mix(c, FogColor.rgb, fog);

  oColor = vec4(c, base.a * MaterialDiffuse.a);
}

@technique main
pass main main
