#pragma once
// The tuning shop as the garage sees it: a screen that opens over the car on
// the turntable from the garage's main button 3 and closes back to the
// garage's main buttons. The garage owns the car, the camera and the 2D pass;
// the shop owns everything of its own (catalogue, cost, warnings, picker) in
// a TGarageShop it creates on opening and the garage frees on closing.
//
// While the shop is open the garage draws neither its top bar, its status
// line, its main buttons nor the helper; the shop draws its own header,
// buttons and tooltips. The garage loads the textures the shop draws with
// ("shoptemplate", "colorpicker", "blackback*", the button pairs) for its
// whole life, so the shop only names them.
//
// Each frame with the shop open the garage calls, in this order:
//   FrameGarageShop  before the scene is drawn (scrolling, camera aim, keys);
//   DrawGarageShop   inside the garage's 2D pass, after the phone: draws the
//                    shop's screen and acts on this frame's click on its
//                    widgets (immediate mode, like the garage's own buttons).
// A click is ignored while a hand-over is pending (Scheduler.LeaveRequested)
// and while the host's ClicksAllowed says no.
#include <functional>

namespace os {
class TextList;
}
class TCarUnit;
struct TSaveGame;
struct TGameCamera;

struct TGarageShopHost {
  // The car on the turntable, built; the shop may change its part list.
  TCarUnit* Car = nullptr;
  // The car slot the car was loaded from (the profile's current car).
  int Slot = 0;
  // The career: the money the shop takes and the slot it stores into.
  TSaveGame* Profile = nullptr;
  // The garage's orbit camera; the shop may aim it (CameraSubMode,
  // CamDistTarget, OrbitAngle). The garage resets the zoom when the shop closes.
  TGameCamera* Camera = nullptr;
  // Lines of garaz.txt (the shop's labels, tooltips and warnings).
  const os::TextList* GarageTexts = nullptr;
  // Builds the car again from its part list as it stands now, on the
  // turntable where it was (after a change that needs new models).
  std::function<void()> RebuildCar;
  // Asks the garage to close the shop; it is freed after this frame.
  std::function<void()> Close;
  // False while a dialog over the shop (the pause) owns the clicks; unset
  // means the shop always may take them.
  std::function<bool()> ClicksAllowed;
};

class TGarageShop;

// Main button 3: the shop's screen, open from now on.
TGarageShop* OpenGarageShop(const TGarageShopHost& host);
void FrameGarageShop(TGarageShop& shop, double frameTimeMs);
void DrawGarageShop(TGarageShop& shop);
// Frees what OpenGarageShop made; null does nothing. The garage calls it
// after Close and when it leaves with the shop still open.
void CloseGarageShop(TGarageShop* shop);
