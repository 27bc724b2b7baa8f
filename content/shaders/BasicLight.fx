// Basic lit surface: the base texture (layer 0) under the sun with the
// material's colours, Blinn-Phong highlights and distance fog. Used for
// plain car parts, people and chrome-coloured scenery.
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
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -normalize(LightDir);
  vec3 v = normalize(CameraPosition - vWorld);
  vec3 light = LightColor.rgb * vecLightColor;
  float nl = max(dot(n, l), 0.0);
  float highlight = MaterialPower > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), MaterialPower) * step(0.0, dot(n, l)) : 0.0;
  vec3 c = base.rgb * (MaterialAmbient.rgb + MaterialDiffuse.rgb * light * nl) + MaterialSpecular.rgb * light * highlight +
           MaterialEmissive.rgb;
#if FOG
  if (FogEnable != 0)
    c = mix(c, FogColor.rgb, clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0));
#endif
  oColor = vec4(c, base.a * MaterialDiffuse.a);
}

@technique main
pass main main
