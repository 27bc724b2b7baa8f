// The tuning shop's state and what its buttons do; the drawing is in
// tuning_shop_draw.cpp and paint_panels.cpp.
#include "modes/tuning_shop.h"

#include <cstdio>

#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "modes/garage_rules.h"
#include "modes/paint_rules.h"
#include "modes/tuning_rules.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/log.h"
#include "world/camera_unit.h"

namespace {

// Where the camera looks while a category is chosen: the wheel for rims,
// tires and ride height, the exhaust for the exhaust, the whole car else.
struct CameraPreset {
  int Category;
  std::uint8_t SubMode;
  double CamDist, OrbitAngle, LookYawTarget;
};
constexpr CameraPreset kCameraPresets[] = {
    {ShopCat::Paint, 2, 0, -45, 1.0},  {ShopCat::Specials, 2, 0, -45, 1.0},
    {ShopCat::Rims, 1, 30, -64, 0},    {ShopCat::Exhaust, 3, 0, -160, 0},
    {ShopCat::Height, 2, 0, -90, 0},   {ShopCat::Tires, 1, 30, -35, 0},
};

// Sub-mode and distance go back to 0 first, so a category without a preset, such as Gearbox, drops
// the previous close-up. OrbitAngle and LookYawTarget then stay as they were.
void AimCamera(int category) {
  game_camera.CameraSubMode = 0;
  game_camera.CamDistTarget = 0;
  for (const CameraPreset& p : kCameraPresets) {
    if (p.Category != category) continue;
    game_camera.CameraSubMode = p.SubMode;
    game_camera.CamDistTarget = p.CamDist;
    game_camera.OrbitAngle = p.OrbitAngle;
    game_camera.LookYawTarget = p.LookYawTarget;
  }
}

}  // namespace

TTuningShop::TTuningShop(TCarUnit& car, int slot, const os::TextList& garageTexts, const os::TextList& carTexts)
    : car_(car), slot_(slot), garageTexts_(garageTexts), carTexts_(carTexts) {}

const std::string& TTuningShop::Text(int line) const { return garageTexts_.Line(static_cast<std::size_t>(line)); }

// The backup must be stored before the bill is worked out: ShopCost is measured against the
// CarValue in that slot, and Revert loads the car from it. In the other order the first bill would
// compare with whatever the slot held before.
void TTuningShop::Open() {
  ShopCategory = kNoShopCategory;
  ShopOpen = true;
  ShopItems.Clear();
  ScrollPos = ScrollSpeed = 0;
  TireWarning = ClearanceWarning = false;
  StoreToCarSlot(car_, ShopBackupSlot);
  UpdateBillAndClearance();
}

bool TTuningShop::AcceptShown() const {
  return AcceptOffered(TireWarning, ClearanceWarning, Profile.Money, ShopCost);
}

void TTuningShop::ChooseCategory(int category) {
  ShopCategory = category;
  AimCamera(category);
  if (category == ShopCat::Height) EnsureRideHeightMod(car_);
  LoadCategory();
}

// The items are cleared before either early return, so a panel category never keeps the tiles of
// the catalogue shown before it. Choosing a category again lists it anew for the car's present
// body and engine class.
void TTuningShop::LoadCategory() {
  ScrollPos = 0;
  ShopItems.Clear();
  // ShopCategoryInfo throws for kNoShopCategory, so this test has to come first.
  if (ShopCategory == kNoShopCategory) return;
  const TShopCategoryInfo& info = ShopCategoryInfo(ShopCategory);
  if (!info.Catalogue) return;
  ShopItems = LoadShopCategory(info.Kind, ShopCategoryPrefix(ShopCategory, car_), info.PriceRule, car_.ShopMod,
                               car_.EngineClass);
}

// TireWarning changes only here and where Open and Revert reset it, so an action that alters the
// tire radius has to call this afterwards.
void TTuningShop::RecheckTires() {
  TireWarning = TireTooBig(car_);
  char line[64];
  std::snprintf(line, sizeof line, "r :%g", car_.TireRadius);
  os::LogLine(line);
}

// UpdateCarValue must run first because the bill reads CarValue. A car worth 12000 on opening and
// 13500 now gives a ShopCost of 1500; cheaper parts make it negative. ClearanceWarning is only
// ever raised here, so callers clear it before the call, and a car without a chassis mesh leaves
// it alone.
void TTuningShop::UpdateBillAndClearance() {
  car_.UpdateCarValue();
  ShopCost = ShopBill(car_.CarValue, Profile.CarSlots[ShopBackupSlot].CarValue);
  // A chassis that low would scrape the ground: the floor line under the car
  // crosses its mesh.
  if (car_.ChassisMesh != nullptr && car_.ChassisMesh->Collision({-5, 0.04f, 0}, {5, 0.04f, 0}))
    ClearanceWarning = true;
}

// The money is settled before ShopCost is zeroed, and only then is the car written to its own
// slot. A negative bill pays back: 1000 with a bill of -300 becomes 1300.
void TTuningShop::Accept() {
  ShopOpen = false;
  game_camera.CamDistTarget = 0;
  game_camera.CameraSubMode = 0;
  if (ShopCost != 0) PlayUiSound("buy.ogg");
  Profile.Money = MoneyAfterBill(Profile.Money, ShopCost);
  ShopCost = 0;
  StoreToCarSlot(car_, slot_);
}

// Money needs no correction, since only Accept touches it. ShopCost is zeroed by hand because
// Click skips the bill update once the shop has closed. The restored car is stored in its own slot
// as well, so slot and car agree.
void TTuningShop::Revert() {
  game_camera.CameraSubMode = 0;
  TireWarning = ClearanceWarning = false;
  car_.LoadFromCarSlotAndBuild(ShopBackupSlot);
  car_.ApplyBodyMaterials();
  car_.UpdateLightMaterials();
  if (Hooks.SettlePhysics) Hooks.SettlePhysics();
  ShopCost = 0;
  StoreToCarSlot(car_, slot_);
  // Like every back button of the garage: the screen closes, the camera
  // comes back to the whole car.
  ShopOpen = false;
  game_camera.CamDistTarget = 0;
}

TTuningShop::Outcome TTuningShop::Click(int id) {
  ClearanceWarning = false;
  if (id == ShopButton::Accept) {
    if (!AcceptShown()) return Outcome::Open;
    Accept();
    return Outcome::Accepted;
  }
  // Both hooks enclose every path below, including Revert and a mere change of category. The bill
  // follows after AfterChange, when the car has its new parts.
  if (Hooks.BeforeChange) Hooks.BeforeChange();
  Outcome outcome = Outcome::Open;
  if (id == ShopButton::Revert) {
    Revert();
    outcome = Outcome::Reverted;
  } else if (id >= ShopButton::FirstCategory && id < ShopButton::FirstCategory + kShopCategoryCount) {
    // The category buttons have consecutive ids, so the offset is the category number, 0..14.
    ChooseCategory(id - ShopButton::FirstCategory);
  } else {
    ActOnCategory(id);
  }
  if (Hooks.AfterChange) Hooks.AfterChange();
  if (outcome == Outcome::Open) UpdateBillAndClearance();
  return outcome;
}

// The same id can mean different things, so the open category decides first. Paint and styling
// panels return from the switch; Rims takes its size buttons there and, like the other catalogues,
// passes the rest on to the tile code. With no category chosen the file list is empty and a tile
// id does nothing.
void TTuningShop::ActOnCategory(int id) {
  namespace B = ShopButton;
  const TShopHooks& h = Hooks;
  // This is -1 for every id other than Plus, so each use must first check that a step button was
  // clicked.
  const int direction = id == B::Plus ? 1 : -1;
  switch (ShopCategory) {
    case ShopCat::Paint:
      if (id == B::Minus || id == B::Plus) {
        StepShine(car_, direction);
      } else if (id == B::Picker && OnPicker(PickerU, PickerV) && TV.TextureFactory != nullptr) {
        const int tex = TV.TextureFactory->GetTexture("colorpicker");
        const PickerPixel p =
            ColourPickerPixel(PickerU, PickerV, TV.TextureFactory->Width(tex), TV.TextureFactory->Height(tex));
        // PaintFromPicker replaces only the colour and passes the present PaintAlpha on, so the
        // chosen shine survives.
        PaintFromPicker(car_, TV.TextureFactory->GetPixel(tex, p.X, p.Y), h);
      }
      return;
    case ShopCat::Specials:
      // Specials count from 1: the first button gives 1 and the last gives kLastSpecial.
      if (id >= B::FirstSpecial && id < B::FirstSpecial + kLastSpecial)
        ToggleBodySpecial(car_, id - B::FirstSpecial + 1, h);
      return;
    case ShopCat::Tint:
      if (id == B::Minus || id == B::Plus) StepWindowTint(car_, direction, h);
      return;
    case ShopCat::Height:
      if (id == B::Minus || id == B::Plus) StepCarRideHeight(car_, id == B::Plus ? -1 : 1, h);
      return;
    case ShopCat::Tires: {
      TireWidthText = std::to_string(car_.TireWidth);
      TireProfileText = std::to_string(car_.TireProfile);
      if (id == B::Minus || id == B::Plus) StepCarTireWidth(car_, direction, h);
      else if (id == B::ProfileMinus || id == B::ProfilePlus) StepCarTireProfile(car_, id == B::ProfilePlus ? 1 : -1, h);
      else if (id >= B::FirstStripe && id < B::FirstStripe + kStripeCount) FitTireStripe(car_, id - B::FirstStripe, h);
      else if (id >= B::FirstDecal && id < B::FirstDecal + kDecalCount) FitTireDecal(car_, id - B::FirstDecal, h);
      else return;
      // Stripes and decals are checked too, because fitting them reloads the rim and tire from
      // their files.
      RecheckTires();
      return;
    }
    case ShopCat::Rims:
      if (id == B::Minus || id == B::Plus) {
        ChangeRimSize(car_, direction, h);
        RecheckTires();
        return;
      }
      break;
    default:
      break;
  }
  // The tile number points into Files, not into the offered rows. If the engine class rules out
  // file 1, the second tile shows file 2, so its id must be FirstTile + 2, taken from FileIndex.
  const int index = id - B::FirstTile;
  if (index < 0 || index >= static_cast<int>(ShopItems.Files.size())) return;
  FitCatalogueItem(car_, ShopCategory, ShopItems.Files[index], h);
  if (ShopCategory == ShopCat::Rims) RecheckTires();
}

// The getters capture this and read the members when called, so they give current values and must
// not outlive the shop.
std::vector<StateDumpField> TTuningShop::DumpFields() {
  std::vector<StateDumpField> f;
  f.emplace_back("ShopOpen", [this] { return nlohmann::json(ShopOpen); });
  f.emplace_back("ShopCategory", [this] { return nlohmann::json(ShopCategory); });
  f.emplace_back("ShopCost", [this] { return nlohmann::json(ShopCost); });
  f.emplace_back("TireWarning", [this] { return nlohmann::json(TireWarning); });
  f.emplace_back("ClearanceWarning", [this] { return nlohmann::json(ClearanceWarning); });
  f.emplace_back("CarParts", [this] {
    const TCarUnit& c = car_;
    nlohmann::json j = {{"BodyFile", c.BodyFile},     {"EngineFile", c.EngineFile}, {"GearboxFile", c.GearboxFile},
                        {"DiffFile", c.DiffFile},     {"TireFile", c.TireFile},     {"RimFile", c.RimFile},
                        {"RimSize", c.RimSize},       {"SuspFile", c.SuspFile},     {"SuspMod", c.SuspMod},
                        {"HydroFile", c.HydroFile},   {"GlassTint", c.GlassTint},   {"CarValue", c.CarValue}};
    j["BodyMods"] = c.BodyMods;
    // Only the five engine mod slots that EngineModSlotOf can return are dumped, and below them
    // the four tire mod slots.
    j["EngineMods"] = std::vector<std::string>(c.EngineMods.begin(), c.EngineMods.begin() + 5);
    j["TireMods"] = std::vector<std::string>(c.TireMods.begin(), c.TireMods.begin() + 4);
    return j;
  });
  f.emplace_back("Paint", [this] {
    return nlohmann::json{{"PaintR", car_.PaintR}, {"PaintG", car_.PaintG}, {"PaintB", car_.PaintB},
                          {"PaintAlpha", car_.PaintAlpha}};
  });
  return f;
}
