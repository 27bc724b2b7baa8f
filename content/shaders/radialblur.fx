// Radial blur for speed: the frame in Tex smeared along lines
// from Center (screen units 0..1). At full strength a pixel averages taps
// from BlurStart to BlurStart + BlurWidth of its distance to the centre; the
// strength grows from nothing at CenterStart outwards, faster with
// BlurSpread (the speed), so the middle of the view stays sharp. The result
// is mixed with the frame by BlurAlpha and written over every pixel.
//
// A pixel whose taps would all lie within a third of a pixel of it is left
// as it is, and a short smear takes fewer taps (about one every two pixels of its
// length, never more than eight): the picture is the same, the cost follows
// how much is smeared.
// The copy is read at its nearest texels: eight taps averaged along the
// smear blend it anyway, and a nearest tap costs a quarter of a blended one.
@surface Tex scale=1 filter=nearest

@common
uniform vec2 Center = vec2(0.5, 0.5);
uniform float BlurStart = 0.8;
uniform float BlurWidth = 0.2;
uniform float BlurSpread = 0.0;
uniform float CenterStart = 0.25;
uniform float BlurAlpha = 1.0;
uniform vec2 ViewportSize = vec2(1024.0, 768.0);

@vertex quad
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv0;
out vec2 vUv;
void main() {
  vUv = aUv0;
  gl_Position = vec4(aPos.xy, 0.0, 1.0);
}

@fragment blur
in vec2 vUv;
uniform sampler2D Tex;
out vec4 oColor;
void main() {
  // Every pixel is written: the frame may have handed its pixels over to
  // Tex, so a sharp pixel is its own texel.
  vec4 sharp = texture(Tex, vUv);
  oColor = sharp;
  vec2 d = vUv - Center;
  float strength = clamp((length(d) - CenterStart) * BlurSpread * 0.1, 0.0, 1.0);
  if (strength <= 0.001 || BlurAlpha <= 0.001) return;
  // How far the farthest tap lies from the pixel, in pixels.
  float reach = strength * max(abs(BlurStart - 1.0), abs(BlurStart + BlurWidth - 1.0)) * length(d * ViewportSize);
  if (reach < 0.3) return;
  float smear = strength * BlurWidth * length(d * ViewportSize);
  int taps = clamp(int(ceil(smear * 0.5)) + 1, 2, 8);
  // The taps lie evenly from BlurStart to BlurStart + BlurWidth of the way
  // from Center (blended in by the strength): the first tap and the step
  // between taps, so each further tap costs one addition.
  vec2 uv = Center + d * (1.0 + strength * (BlurStart - 1.0));
  vec2 step = d * (strength * BlurWidth / float(taps - 1));
  vec3 c = vec3(0.0);
  for (int i = 0; i < taps; ++i, uv += step) c += texture(Tex, uv).rgb;
  // Laid over the frame with BlurAlpha, as an alpha blend would.
  oColor = vec4(mix(sharp.rgb, c / float(taps), BlurAlpha), BlurAlpha + sharp.a * (1.0 - BlurAlpha));
}

@technique main
pass quad blur depth=off cull=none
