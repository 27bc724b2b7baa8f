// Car paint: a lit base coat, a clear coat that mirrors the surroundings
// from the car's reflection cube (strongest at grazing angles), metal flakes
// that glitter in the highlight from the noise texture, and "specialpaint",
// a colour-shifting coat that turns toward the complementary hue at the
// edges. BLEND_FACTOR scales the clear coat (the track's tuning).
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
uniform float BLEND_FACTOR = 1.0;
uniform bool specialpaint = false;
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
out vec3 vLocal;
void main() {
  vWorld = (World * vec4(aPos, 1.0)).xyz;
  vNormal = mat3(World) * aNormal;
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  vLocal = aPos;
  gl_Position = WorldViewProjection * vec4(aPos, 1.0);
}

@fragment main
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vLocal;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform samplerCube reflectionTex;
uniform sampler2D NoiseTex;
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
  float nv = max(dot(n, v), 0.0);
  vec3 light = LightColor.rgb * vecLightColor;
#if SHADOW
  if (ShadowEnable) light *= 1.0 - Shadow() * ShadowIntens;
#endif
  vec3 paint = MaterialDiffuse.rgb;
  // Whole powers by multiplication: a software renderer's pow is exp and log.
  float rim = 1.0 - nv, rim2 = rim * rim;
  if (specialpaint) paint = mix(paint, vec3(1.0) - paint.gbr, rim2 * 0.8);
  float nl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float nh = max(dot(n, h), 0.0);
  float highlight = MaterialPower > 0.0 ? pow(nh, MaterialPower) * step(0.0, dot(n, l)) : 0.0;
  // Flakes: fine noise in model space, so they stay on the body as it moves.
  float noise = texture(NoiseTex, vLocal.xz * 3.1 + vLocal.y * 1.7).r;
  float noise3 = noise * noise * noise, nh2 = nh * nh, nh4 = nh2 * nh2;
  float flakes = noise3 * noise3 * (nh4 * nh4) * 1.5;
  vec3 c = base.rgb * (MaterialAmbient.rgb + paint * light * nl) + MaterialEmissive.rgb;
  vec3 refl = texture(reflectionTex, reflect(-v, n)).rgb;
  float fresnel = 0.08 + 0.62 * rim2 * rim2;
  c = mix(c, refl, clamp(fresnel * BLEND_FACTOR, 0.0, 1.0));
  c += (MaterialSpecular.rgb * highlight + paint * flakes) * light;
#if FOG
  if (FogEnable != 0)
    c = mix(c, FogColor.rgb, clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0));
#endif
  oColor = vec4(c, base.a * MaterialDiffuse.a);
}

@technique main
pass main main
