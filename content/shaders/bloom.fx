// Bloom: what is brighter than HighlightThreshold glows. Passes 0 and 1 run
// on the copy of the previous frame in SceneMap (kept at half the screen's
// size: the copy's filter averages each 2 x 2 pixels) at a quarter of the
// screen's size: pass 0 keeps the highlights and blurs them across
// (HBlurMap), pass 1 blurs them down (FinalBlurMap); BlurWidth spreads the
// taps. Each pass is a switch of render target, which a software renderer
// pays for whatever the size, so keeping the highlights is no pass of its
// own. Pass 2 lays the glow (GlowIntensity) over the frame in place, the frame
// itself weighted by SceneIntensity (0 to 1), so the frame is never copied
// back; pass 3 does the same from the frame (FrameMap) into the window, where
// the renderer lets the last pass write it. WindowSize is the screen size in
// pixels.
@surface SceneMap scale=0.5
@surface HBlurMap scale=0.25
@surface FinalBlurMap scale=0.25

@common
uniform vec2 WindowSize = vec2(1024.0, 768.0);
uniform float HighlightThreshold = 0.6;
uniform float SceneIntensity = 1.0;
uniform float GlowIntensity = 1.5;
uniform float BlurWidth = 1.0;

@vertex quad
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv0;
out vec2 vUv;
void main() {
  vUv = aUv0;
  gl_Position = vec4(aPos.xy, 0.0, 1.0);
}

@fragment hblur
in vec2 vUv;
uniform sampler2D SceneMap;
out vec4 oColor;
// A soft knee: just above the threshold (a bright sky) glows faintly, lamps
// and flares at full brightness glow fully.
vec3 Highlight(vec2 uv) {
  vec3 c = texture(SceneMap, uv).rgb;
  float bright = dot(c, vec3(0.299, 0.587, 0.114));
  float keep = clamp((bright - HighlightThreshold) / max(1.0 - HighlightThreshold, 0.001), 0.0, 1.0);
  return c * keep * keep;
}
void main() {
  // Nine taps of a Gaussian, two quarter-size texels apart at BlurWidth 1.
  // Each tap is one bilinear tap between 2 x 2 texels of the half-size copy,
  // which covers the 4 x 4 pixels of the full-size scene: the same average
  // a quarter-size copy of the highlights would hold, without drawing one.
  vec2 step = vec2(8.0 / WindowSize.x * BlurWidth, 0.0);
  vec3 c = Highlight(vUv) * 0.2270;
  c += (Highlight(vUv + step) + Highlight(vUv - step)) * 0.1946;
  c += (Highlight(vUv + step * 2.0) + Highlight(vUv - step * 2.0)) * 0.1216;
  c += (Highlight(vUv + step * 3.0) + Highlight(vUv - step * 3.0)) * 0.0541;
  c += (Highlight(vUv + step * 4.0) + Highlight(vUv - step * 4.0)) * 0.0162;
  oColor = vec4(c, 1.0);
}

@fragment vblur
in vec2 vUv;
uniform sampler2D HBlurMap;
out vec4 oColor;
void main() {
  vec2 step = vec2(0.0, 8.0 / WindowSize.y * BlurWidth);
  vec3 c = texture(HBlurMap, vUv).rgb * 0.2270;
  c += (texture(HBlurMap, vUv + step).rgb + texture(HBlurMap, vUv - step).rgb) * 0.1946;
  c += (texture(HBlurMap, vUv + step * 2.0).rgb + texture(HBlurMap, vUv - step * 2.0).rgb) * 0.1216;
  c += (texture(HBlurMap, vUv + step * 3.0).rgb + texture(HBlurMap, vUv - step * 3.0).rgb) * 0.0541;
  c += (texture(HBlurMap, vUv + step * 4.0).rgb + texture(HBlurMap, vUv - step * 4.0).rgb) * 0.0162;
  oColor = vec4(c, 1.0);
}

@fragment combine
in vec2 vUv;
uniform sampler2D FinalBlurMap;
out vec4 oColor;
void main() {
  // Blended as glow + frame * (1 - alpha): the frame at SceneIntensity.
  vec3 glow = texture(FinalBlurMap, vUv).rgb * GlowIntensity;
  float alpha = 1.0 - clamp(SceneIntensity, 0.0, 1.0);
  // A glow under half a step of the frame's 8 bits changes nothing.
  if (alpha <= 0.0 && max(glow.r, max(glow.g, glow.b)) < 0.5 / 255.0) discard;
  oColor = vec4(glow, alpha);
}

@fragment present
in vec2 vUv;
uniform sampler2D FinalBlurMap;
uniform sampler2D FrameMap;
out vec4 oColor;
void main() {
  // Pass 2 written into the window instead of over the frame: the frame's
  // own pixel (the window and the frame are of one size) at
  // SceneIntensity, the glow added, so the present has nothing to copy.
  vec3 glow = texture(FinalBlurMap, vUv).rgb * GlowIntensity;
  vec3 frame = texelFetch(FrameMap, ivec2(gl_FragCoord.xy), 0).rgb;
  oColor = vec4(glow + frame * clamp(SceneIntensity, 0.0, 1.0), 1.0);
}

@technique Bloom
pass quad hblur depth=off cull=none target=HBlurMap
pass quad vblur depth=off cull=none target=FinalBlurMap
pass quad combine blend=premultiplied depth=off cull=none
pass quad present depth=off cull=none
