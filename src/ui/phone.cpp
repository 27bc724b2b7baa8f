/*
 * Puts one message on a phone picture over the current screen. ShowMessage reads the first line of
 * a text file, wraps it and stores it in the shared Phone state; DrawPhone draws that state while
 * PhoneVisible is set, and PhoneCloseClick clears the flag. Wrapping counts UTF-8 characters
 * instead of bytes, so accented letters do not shorten a line.
 */
#include "ui/phone.h"

#include <vector>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/helpers.h"
#include "common/lang_texts.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "common/widgets.h"
#include "platform/gfx/screen2d.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/os/text_list.h"

TPhoneState Phone;

namespace {

constexpr gfx::Color kTitleOrange{1, 0.5f, 0, 1};
constexpr int kPhoneFont = 5;

// The text split into UTF-8 sequences (a stray byte stands for itself).
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // The lead byte's top bits give the length: 0xC5 >> 5 is 6, so 0xC5 0xBC stays together as one
    // character.
    if ((lead >> 5) == 0x6) length = 2;
    else if ((lead >> 4) == 0xE) length = 3;
    else if ((lead >> 3) == 0x1E) length = 4;
    // A sequence cut off by the end of the text counts as one byte, which also keeps the loop
    // below inside the string.
    if (i + length > text.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace

std::string WrapPhoneMessage(const std::string& line) {
  std::vector<std::string> chars = Characters(line);
  if (chars.empty()) return "";
  std::string result;
  std::string word;
  int wordLength = 0;
  int lineLength = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    bool last = i + 1 == chars.size();
    // The last character is held back and put in place of the final space,
    // so the message never ends in a blank.
    if (chars[i] == " " || last) {
      // The space after the word is not counted: with 20 on the line, a word of 5 breaks at a
      // limit of 25 but not at 26. A word over the limit is never split.
      if (lineLength + wordLength >= kPhoneLineLimit) {
        result += "\n\r" + word + " ";
        lineLength = wordLength + 1;
      } else {
        result += word + " ";
        lineLength += wordLength + 1;
      }
      word.clear();
      wordLength = 0;
    } else {
      word += chars[i];
      ++wordLength;
    }
  }
  result.pop_back();  // the trailing space
  return result + chars.back();
}

std::string PhoneMessagePath(const std::string& file) { return LangFilePath("sms\\" + file); }

// On failure Phone keeps its earlier text and visibility, so a caller that wants no old message
// left clears PhoneVisible first, as ShowGarageMessages does.
void ShowMessage(const std::string& path) {
  std::string resolved = os::GamePath(path);
  std::string line;
  try {
    os::TextList lines = os::TextList::LoadFromFile(resolved);
    if (!lines.Empty()) line = lines[0];
  } catch (const GameError& error) {
    os::LogLine(std::string("phone : message not shown: ") + error.what());
    return;
  }
  if (line.empty()) {
    os::LogLine("phone : message not shown: " + resolved + " has no text on its first line");
    return;
  }
  Phone.PhoneText = WrapPhoneMessage(line);
  Phone.PhoneVisible = true;
  PlayUiSound("sms.ogg");
}

void DrawPhone() {
  if (!Phone.PhoneVisible || TV.Screen2D == nullptr) return;
  const float w = static_cast<float>(Globals.ScreenWidth);
  const float h = static_cast<float>(Globals.ScreenHeight);

  TV.Screen2D->BeginBatch();
  DrawImage("blackback", gfx::kWhite, true, 0.5f * w, 0.5f * h, w, h);
  DrawImage("phone", gfx::kWhite, true, 0.5f * w, 0.5f * h, 0.25f * w, 0.5f * w);
  TV.Screen2D->EndBatch();

  TV.Screen2D->BeginBatch();
  // Vertical offsets are fractions of the width, like the picture's size, so the text keeps its
  // place on the phone at any aspect ratio.
  DrawTextAt(Globals.HudTexts.Line(20), kTitleOrange, kPhoneFont, 0.41f * w, 0.5f * h - 0.135f * w,
             false);
  DrawTextAt(Phone.PhoneText, gfx::kWhite, kPhoneFont, 0.41f * w, 0.5f * h - 0.12f * w, false);
  TV.Screen2D->EndBatch();
}

void PhoneCloseClick() {
  if (!MouseState.Left || MouseState.LeftHeld || !Phone.PhoneVisible) return;
  const double w = Globals.ScreenWidth;
  const double h = Globals.ScreenHeight;
  const double x = MouseState.MouseX;
  const double y = MouseState.MouseY;
  const double cx = 0.5 * w;
  const double cy = 0.5 * h + 0.18 * w;
  const double half = 0.02 * w;
  // The square uses DrawPhone's width-based layout, so the two must change together. At 1920x1080
  // its centre is (960, 885.6), reaching 38.4 each way.
  if (InRange(x, cx - half, cx + half) && InRange(y, cy - half, cy + half)) {
    PlayUiSound("menu_click.ogg");
    Phone.PhoneVisible = false;
    // The click closed the phone; the screen beneath must not act on it too.
    ConsumeClick();
  }
}
