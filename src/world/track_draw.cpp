// The location's drawing while the scene is drawn, the slot effects and the
// route's smoke markers.
#include <cmath>
#include <vector>

#include "common/random.h"
#include "common/settings.h"
#include "platform/gfx/billboards.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "world/track_unit.h"

namespace {

gfx::Vec3 ToVec(const Vector3& v) { return {float(v.x), float(v.y), float(v.z)}; }

}  // namespace

// `alpha` counts only when onlyAlpha is set; otherwise both kinds of slot go into the list.
void TTrackUnit::DrawSlotsWhere(bool onlyAlpha, bool alpha) {
  std::vector<gfx::Mesh*> list;
  for (const TTrackSlot& s : Slots)
    if (s.Loaded && s.Visible && s.Mesh != nullptr && (!onlyAlpha || s.Alpha == alpha)) list.push_back(s.Mesh);
  // One sorted draw: opaque slots first, see-through ones far to near.
  if (!list.empty()) engine_.Scene->RenderList(list);
}

void TTrackUnit::RenderSlots() { DrawSlotsWhere(false, false); }

void TTrackUnit::RenderSlotsByAlpha(bool alpha) { DrawSlotsWhere(true, alpha); }

void TTrackUnit::RenderObjects() {
  std::vector<gfx::Mesh*> list;
  AddObjects(list);
  if (!list.empty()) engine_.Scene->RenderList(list);
}

void TTrackUnit::AddObjects(std::vector<gfx::Mesh*>& list) const {
  if (!Settings.useobj) return;
  for (const TTrackObject& o : Objects)
    if (o.Loaded && o.Mesh != nullptr) list.push_back(o.Mesh);
}

// Slots and objects share one list, so the renderer sorts them against each other. Two separate
// calls would each sort only their own meshes, and a see-through slot could be drawn before an
// object behind it.
void TTrackUnit::RenderScenery() {
  std::vector<gfx::Mesh*> list;
  for (const TTrackSlot& s : Slots)
    if (s.Loaded && s.Visible && s.Mesh != nullptr) list.push_back(s.Mesh);
  AddObjects(list);
  if (!list.empty()) engine_.Scene->RenderList(list);
}

void TTrackUnit::RenderReflectedSlots() {
  RenderCubeSlots(ReflectionCube::Road);
  RenderFlares();
}

void TTrackUnit::RenderFlares() {
  if (FlareMesh != nullptr) FlareMesh->Render();
}

// Each effect has one timer for all its slots, so they move in step, and a hidden slot rejoins at
// the current phase. Call it once per step with the seconds passed: a second call would speed up
// every effect.
void TTrackUnit::AnimateSlotEffects(double dtS) {
  const auto shown = [](const TTrackSlot& s) { return s.Loaded && s.Visible && s.Mesh != nullptr; };

  BlinkTimer += dtS;
  if (BlinkTimer > 1.0) {
    const int lit = engine_.Textures->GetTexture("def_emmisive");
    for (TTrackSlot& s : Slots) {
      if (!shown(s) || s.Fx != 1) continue;
      // The texture now set tells which half of the blink the slot is in, so no flag is kept for
      // it.
      const bool isLit = s.Mesh->GetTextureEx(3, s.FxGroup) == lit;
      s.Mesh->SetTextureEx(3, isLit ? SavedEmissiveTexture : lit, s.FxGroup);
      // The reset does not cut the loop short, since the timer was tested before it: the remaining
      // fx 1 slots still switch in this step.
      BlinkTimer = 0;
    }
  }

  // One texture width takes 100 seconds. On a repeating texture an offset of 1 looks like 0, so
  // the jump back hardly shows.
  ScrollOffset += dtS * 0.01;
  for (TTrackSlot& s : Slots)
    if (shown(s) && s.Fx == 3) s.Mesh->SetTextureMod({float(-ScrollOffset), 0}, {1, 1});
  if (ScrollOffset > 1.0) ScrollOffset = 0;

  // The fourth colour value climbs from 0.5 to about 1 within a second, then drops back: a timer
  // of 0.5 gives 0.75.
  PulseTimer += dtS;
  for (TTrackSlot& s : Slots)
    if (shown(s) && s.Fx == 4) s.Mesh->SetColor({1.0f, 0.5f, 0.0f, float(PulseTimer * 0.5 + 0.5)});
  if (PulseTimer > 1.0) PulseTimer = 0;

  // The height swings between 0.99 and 1.01 about every 1.26 seconds. This timer is not wrapped at
  // 1 like the others, as that would cut the sine in mid-swing.
  WobbleTimer += dtS;
  for (TTrackSlot& s : Slots)
    if (shown(s) && s.Fx == 5) s.Mesh->SetScale({1.0f, float(1.0 + 0.01 * std::sin(WobbleTimer * 5.0)), 1.0f});
}

void TTrackUnit::UpdateMarkerSmoke(double dtS) {
  gfx::ParticleSystem* ps = engine_.Particles;
  if (ps == nullptr) return;
  const auto jitter = [] {
    const double rx = RandomReal(-0.3, 0.3), rz = RandomReal(-0.3, 0.3), ry = RandomReal(-0.5, 0);
    return gfx::Vec3{float(rx), float(ry), float(rz)};
  };
  for (int i = 0; i < 2; ++i) {
    // A negative number means that this end of the line has no emitter. Each emitter is moved
    // before its update, so the step runs from the new place, and each draws its own jitter, at or
    // below the line's point.
    const int finish = FinishSmoke[std::size_t(i)], start = StartSmoke[std::size_t(i)];
    if (finish >= 0) {
      ps->MoveEmitter(finish, ToVec(FinishLine[std::size_t(i)]) + jitter());
      ps->Update(finish, float(dtS));
    }
    if (start >= 0) {
      ps->MoveEmitter(start, ToVec(StartLine[std::size_t(i)]) + jitter());
      ps->Update(start, float(dtS));
    }
  }
}
