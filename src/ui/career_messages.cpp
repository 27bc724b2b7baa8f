#include "ui/career_messages.h"

#include <limits>

#include "career/profiles.h"
#include "ui/phone.h"

namespace {

// Sets the flag and reports true when it was clear.
bool TakeOnce(TSaveGame& save, int flag) {
  if (save.EventFlags[flag] != 0) return false;
  save.EventFlags[flag] = 1;
  return true;
}

}  // namespace

GarageMessages ApplyGarageMessageRules(TSaveGame& save) {
  GarageMessages out;
  auto show = [&](const char* file) { out.Files.emplace_back(file); };
  const bool hasCar = save.CurrentCar != 0;

  if (!hasCar && save.Day == 1) show("pierwszy.txt");
  if (hasCar && save.Day == 1 && TakeOnce(save, kSecondMessageFlag)) show("drugi.txt");
  if (save.Money < 60 && save.Day >= 2 && save.Day < 20) {
    save.Money += kNoCashGift;
    show("brakkasy.txt");
  }
  // Checked in this order on purpose: one visit can pass several thresholds
  // at once, and the highest one reached is the one left on the phone.
  if (save.Respect >= 50 && TakeOnce(save, kRespect50Flag)) show("respekt100.txt");
  if (save.Respect >= 40 && TakeOnce(save, kRespect40Flag)) show("respekt50.txt");
  if (save.Respect >= 80 && TakeOnce(save, kRespect80Flag)) show("respekt150.txt");
  if (save.Respect >= 200 && TakeOnce(save, kRespect200Flag)) show("respekt300.txt");
  bool allFirst = true;
  for (int track = 1; track <= 4; ++track) allFirst = allFirst && save.TrackPlace[track] == 1;
  if (allFirst && TakeOnce(save, kAllFirstPlacesFlag)) {
    // A hand-edited save may already hold nearly the most money there is.
    save.Money = save.Money > std::numeric_limits<std::int32_t>::max() - kAllFirstPlacesReward
                     ? std::numeric_limits<std::int32_t>::max()
                     : save.Money + kAllFirstPlacesReward;
    show("bingo.txt");
  }
  return out;
}

void ShowGarageMessages() {
  GarageMessages messages = ApplyGarageMessageRules(Profile);
  // Nothing from an earlier screen stays up, even when a message file is missing.
  Phone.PhoneVisible = false;
  if (!messages.Shown()) return;
  // Only the last one would ever be read; showing it alone plays the
  // message sound once instead of several times over.
  ShowMessage(PhoneMessagePath(messages.Files.back()));
}

std::string ApplyCompetitionIntroRule(TSaveGame& save, Competition competition) {
  switch (competition) {
    case Competition::Hop:
      return TakeOnce(save, kHopIntroFlag) ? "hydrojump.txt" : "";
    case Competition::Dance:
      return TakeOnce(save, kDanceIntroFlag) ? "hydrodance.txt" : "";
    case Competition::Freestyle:
      return TakeOnce(save, kFreestyleIntroFlag) ? "hydrofree.txt" : "";
  }
  return "";
}

void ShowCompetitionIntro(Competition competition) {
  std::string file = ApplyCompetitionIntroRule(Profile, competition);
  if (file.empty()) return;
  ShowMessage(PhoneMessagePath(file));
  SaveProfile();
}
