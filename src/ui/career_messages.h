#pragma once
// The career talks to the player through the phone: on entering the garage
// with a given career state, and on the first entry into each hydraulics
// competition. Some messages change the career too (a cash gift, a reward).
// The rules work on a career record and say which messages apply, so they can
// be checked without drawing; the Show... functions apply them to the
// profile in play and put the message on the phone.
#include <string>
#include <vector>

#include "career/save_game.h"

// Once-only entries of EventFlags the messages use.
inline constexpr int kSecondMessageFlag = 1;   // drugi.txt
inline constexpr int kRespect50Flag = 2;       // respekt100.txt (respect 50)
inline constexpr int kRespect40Flag = 3;       // respekt50.txt (respect 40)
inline constexpr int kRespect200Flag = 4;      // respekt300.txt (respect 200)
inline constexpr int kAllFirstPlacesFlag = 5;  // bingo.txt
// respekt150.txt (respect 80): the first entry no other event uses, right
// after the garage's own block 1..5 (10..12 belong to the competitions).
inline constexpr int kRespect80Flag = 6;
inline constexpr int kHopIntroFlag = 10;
inline constexpr int kDanceIntroFlag = 11;
inline constexpr int kFreestyleIntroFlag = 12;

inline constexpr int kNoCashGift = 250;
inline constexpr int kAllFirstPlacesReward = 1000000;

struct GarageMessages {
  // Message files (in the sms folder) that apply, in rule order; the phone
  // shows the last one, since each replaces the one before.
  std::vector<std::string> Files;
  // False when no message applies: the phone is then hidden.
  bool Shown() const { return !Files.empty(); }
};

// The garage's rules in their order, applied to save: sets the once-only
// flags of every message that applies and pays the gifts.
//   no car on day 1                         pierwszy.txt   (every such entry)
//   a car on day 1, flag 1 clear            drugi.txt
//   money under 60 on days 2..19            brakkasy.txt   +250 (every entry)
//   respect >= 50, flag 2 clear             respekt100.txt
//   respect >= 40, flag 3 clear             respekt50.txt
//   respect >= 80, flag 6 clear             respekt150.txt
//   respect >= 200, flag 4 clear            respekt300.txt
//   first place on tracks 1..4, flag 5 clear  bingo.txt    +1000000
GarageMessages ApplyGarageMessageRules(TSaveGame& save);

// Runs the rules on the profile in play and shows the last applicable
// message, or hides the phone when none applies. The flags are stored with
// the garage's next save.
void ShowGarageMessages();

enum class Competition { Hop, Dance, Freestyle };

// The competition's introduction message when it is entered for the first
// time: sets its flag in save and returns the file; empty otherwise.
std::string ApplyCompetitionIntroRule(TSaveGame& save, Competition competition);

// On the profile in play: shows the introduction on a first entry, sets the
// flag and saves the profile at once.
void ShowCompetitionIntro(Competition competition);
