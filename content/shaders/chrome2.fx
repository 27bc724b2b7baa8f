// Chrome and gold: a mirror of the car's reflection cube mixed with the
// fixed "chrome" studio texture looked up by the view-space normal, so
// chrome still shines where the cube holds nothing (reflections off). The
// material's diffuse colour tints it (gold).
@common
uniform vec3 CameraPosition;
uniform vec3 LightDir;
uniform vec4 LightColor;
uniform vec3 vecLightColor = vec3(1.0);
uniform vec4 MaterialAmbient;
uniform vec4 MaterialDiffuse;
uniform vec4 MaterialSpecular;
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
uniform mat4 View;
uniform mat4 WorldViewProjection;
uniform vec4 UvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vSphere;
void main() {
  vWorld = (World * vec4(aPos, 1.0)).xyz;
  vNormal = mat3(World) * aNormal;
  vUv = aUv0 * UvTransform.zw + UvTransform.xy;
  vec3 vn = normalize(mat3(View) * vNormal);
  vSphere = vec2(vn.x * 0.5 + 0.5, 0.5 - vn.y * 0.5);
  gl_Position = WorldViewProjection * vec4(aPos, 1.0);
}

@fragment main
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vSphere;
uniform sampler2D Texture0;
uniform int HasTexture0;
uniform samplerCube reflectionTex;
uniform sampler2D reflectionTexCH;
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
  vec3 studio = texture(reflectionTexCH, vSphere).rgb;
  vec3 cube = texture(reflectionTex, reflect(-v, n)).rgb;
  vec3 mirror = max(studio * 0.75, cube);
  float highlight = pow(max(dot(n, normalize(l + v)), 0.0), max(MaterialPower, 1.0) * 4.0) * step(0.0, dot(n, l));
  vec3 c = base.rgb * MaterialDiffuse.rgb * (mirror * (0.6 + 0.4 * light) + MaterialAmbient.rgb * 0.3) +
           MaterialSpecular.rgb * light * highlight;
#if FOG
  if (FogEnable != 0)
    c = mix(c, FogColor.rgb, clamp((length(CameraPosition - vWorld) - FogStart) / max(FogEnd - FogStart, 0.001), 0.0, 1.0));
#endif
  oColor = vec4(c, base.a * MaterialDiffuse.a);
}

@technique main
pass main main
