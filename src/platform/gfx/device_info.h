#pragma once
// What the graphics adapter offers, asked once at start-up: names for the log,
// the display modes for the resolution list and the limits the settings are
// lowered to (anisotropy). Works before the engine's display exists: the GL
// figures come from a short-lived hidden probe context.
#include <optional>
#include <string>
#include <vector>

namespace gfx {

// Mesa's llvmpipe and softpipe, lavapipe, swrast and the like: every pixel is
// paid on the processor.
bool IsSoftwareRenderer(const std::string& renderer);

struct DisplayMode {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 32;  // 32 for every 8-bit-per-channel mode (X8R8G8B8 style)

  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

class DeviceInfo {
 public:
  DeviceInfo() = default;

  // Reads the adapter's facts. headless: report a fixed software adapter
  // without touching SDL or GL (also chosen when no display can be opened).
  void Init(int adapter = 0, bool headless = false);

  const std::string& AdapterName() const { return adapterName_; }
  const std::string& DriverName() const { return driverName_; }
  int AdapterCount() const { return adapterCount_; }
  int AdapterId() const { return adapterId_; }
  // 0 on a software renderer (llvmpipe, softpipe, swrast): anisotropic
  // filtering makes those many times slower, so the game lowers its setting.
  int MaxAnisotropy() const { return maxAnisotropy_; }
  int MaxMRTCount() const { return maxMrtCount_; }
  float MaxPixelShaderVersion() const { return pixelShaderVersion_; }
  float MaxVertexShaderVersion() const { return vertexShaderVersion_; }
  bool SoftwareRenderer() const { return software_; }

  // The adapter's mode list in its own order; may hold the same size several
  // times (refresh rates) and modes of other depths.
  int DisplayModeCount() const { return static_cast<int>(modes_.size()); }
  // Index 0..count-1; out of range gives {0, 0, 0}.
  DisplayMode GetDisplayMode(int index) const;
  DisplayMode CurrentMode() const { return current_; }
  // Desktop width and height (the current mode's size).
  int DesktopWidth() const { return current_.Width; }
  int DesktopHeight() const { return current_.Height; }

  // Test hooks. InjectDisplayModes replaces this object's list; the
  // process-wide override (nullopt clears it) is applied by every later Init,
  // so start-up code that creates its own DeviceInfo can be tested too.
  void InjectDisplayModes(std::vector<DisplayMode> modes, std::optional<DisplayMode> current = {});
  static void OverrideDisplayModesForTests(std::optional<std::vector<DisplayMode>> modes);

 private:
  std::string adapterName_ = "Software Rasterizer";
  std::string driverName_ = "headless";
  int adapterCount_ = 1;
  int adapterId_ = 0;
  int maxAnisotropy_ = 0;
  int maxMrtCount_ = 1;
  float pixelShaderVersion_ = 3.0f;
  float vertexShaderVersion_ = 3.0f;
  bool software_ = true;
  std::vector<DisplayMode> modes_;
  DisplayMode current_{1024, 768, 32};
};

}  // namespace gfx
