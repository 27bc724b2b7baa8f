/*
 * Translates between SDL scancodes and the game's key numbers, and turns key numbers into virtual
 * key codes for typing. One list of pairs fills two lookup tables on first use, one for each
 * direction, so both stay in step. The virtual key functions do not use the tables: they work from
 * the numbering itself, and the layout's symbol goes first where there is one. Zero means no key
 * throughout.
 */
#include "platform/app/key_codes.h"

#include <SDL.h>

#include <array>

namespace app {
namespace {

// One physical key under both numberings. A key missing from the list below translates to 0 in
// both directions.
struct Pair {
  SDL_Scancode Scancode;
  int Dik;
};

// Every key a PC keyboard has that DirectInput numbers.
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_ESCAPE, Dik::Escape},
    {SDL_SCANCODE_1, Dik::D1},
    {SDL_SCANCODE_2, Dik::D2},
    {SDL_SCANCODE_3, Dik::D3},
    {SDL_SCANCODE_4, Dik::D4},
    {SDL_SCANCODE_5, Dik::D5},
    {SDL_SCANCODE_6, Dik::D6},
    {SDL_SCANCODE_7, Dik::D7},
    {SDL_SCANCODE_8, Dik::D8},
    {SDL_SCANCODE_9, Dik::D9},
    {SDL_SCANCODE_0, Dik::D0},
    {SDL_SCANCODE_MINUS, Dik::Minus},
    {SDL_SCANCODE_EQUALS, Dik::Equals},
    {SDL_SCANCODE_BACKSPACE, Dik::Back},
    {SDL_SCANCODE_TAB, Dik::Tab},
    {SDL_SCANCODE_Q, Dik::Q},
    {SDL_SCANCODE_W, Dik::W},
    {SDL_SCANCODE_E, Dik::E},
    {SDL_SCANCODE_R, Dik::R},
    {SDL_SCANCODE_T, Dik::T},
    {SDL_SCANCODE_Y, Dik::Y},
    {SDL_SCANCODE_U, Dik::U},
    {SDL_SCANCODE_I, Dik::I},
    {SDL_SCANCODE_O, Dik::O},
    {SDL_SCANCODE_P, Dik::P},
    {SDL_SCANCODE_LEFTBRACKET, Dik::LBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Dik::RBracket},
    {SDL_SCANCODE_RETURN, Dik::Return},
    {SDL_SCANCODE_LCTRL, Dik::LControl},
    {SDL_SCANCODE_A, Dik::A},
    {SDL_SCANCODE_S, Dik::S},
    {SDL_SCANCODE_D, Dik::D},
    {SDL_SCANCODE_F, Dik::F},
    {SDL_SCANCODE_G, Dik::G},
    {SDL_SCANCODE_H, Dik::H},
    {SDL_SCANCODE_J, Dik::J},
    {SDL_SCANCODE_K, Dik::K},
    {SDL_SCANCODE_L, Dik::L},
    {SDL_SCANCODE_SEMICOLON, Dik::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Dik::Apostrophe},
    {SDL_SCANCODE_GRAVE, Dik::Grave},
    {SDL_SCANCODE_LSHIFT, Dik::LShift},
    {SDL_SCANCODE_BACKSLASH, Dik::Backslash},
    {SDL_SCANCODE_Z, Dik::Z},
    {SDL_SCANCODE_X, Dik::X},
    {SDL_SCANCODE_C, Dik::C},
    {SDL_SCANCODE_V, Dik::V},
    {SDL_SCANCODE_B, Dik::B},
    {SDL_SCANCODE_N, Dik::N},
    {SDL_SCANCODE_M, Dik::M},
    {SDL_SCANCODE_COMMA, Dik::Comma},
    {SDL_SCANCODE_PERIOD, Dik::Period},
    {SDL_SCANCODE_SLASH, Dik::Slash},
    {SDL_SCANCODE_RSHIFT, Dik::RShift},
    {SDL_SCANCODE_KP_MULTIPLY, Dik::Multiply},
    {SDL_SCANCODE_LALT, Dik::LMenu},
    {SDL_SCANCODE_SPACE, Dik::Space},
    {SDL_SCANCODE_CAPSLOCK, Dik::Capital},
    {SDL_SCANCODE_F1, Dik::F1},
    {SDL_SCANCODE_F2, Dik::F2},
    {SDL_SCANCODE_F3, Dik::F3},
    {SDL_SCANCODE_F4, Dik::F4},
    {SDL_SCANCODE_F5, Dik::F5},
    {SDL_SCANCODE_F6, Dik::F6},
    {SDL_SCANCODE_F7, Dik::F7},
    {SDL_SCANCODE_F8, Dik::F8},
    {SDL_SCANCODE_F9, Dik::F9},
    {SDL_SCANCODE_F10, Dik::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, Dik::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, Dik::Scroll},
    {SDL_SCANCODE_KP_7, Dik::Numpad7},
    {SDL_SCANCODE_KP_8, Dik::Numpad8},
    {SDL_SCANCODE_KP_9, Dik::Numpad9},
    {SDL_SCANCODE_KP_MINUS, Dik::Subtract},
    {SDL_SCANCODE_KP_4, Dik::Numpad4},
    {SDL_SCANCODE_KP_5, Dik::Numpad5},
    {SDL_SCANCODE_KP_6, Dik::Numpad6},
    {SDL_SCANCODE_KP_PLUS, Dik::Add},
    {SDL_SCANCODE_KP_1, Dik::Numpad1},
    {SDL_SCANCODE_KP_2, Dik::Numpad2},
    {SDL_SCANCODE_KP_3, Dik::Numpad3},
    {SDL_SCANCODE_KP_0, Dik::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, Dik::Decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, Dik::Oem102},
    {SDL_SCANCODE_F11, Dik::F11},
    {SDL_SCANCODE_F12, Dik::F12},
    {SDL_SCANCODE_KP_ENTER, Dik::NumpadEnter},
    {SDL_SCANCODE_RCTRL, Dik::RControl},
    {SDL_SCANCODE_KP_DIVIDE, Dik::Divide},
    {SDL_SCANCODE_PRINTSCREEN, Dik::SysRq},
    {SDL_SCANCODE_RALT, Dik::RMenu},
    {SDL_SCANCODE_PAUSE, Dik::Pause},
    {SDL_SCANCODE_HOME, Dik::Home},
    {SDL_SCANCODE_UP, Dik::Up},
    {SDL_SCANCODE_PAGEUP, Dik::Prior},
    {SDL_SCANCODE_LEFT, Dik::Left},
    {SDL_SCANCODE_RIGHT, Dik::Right},
    {SDL_SCANCODE_END, Dik::End},
    {SDL_SCANCODE_DOWN, Dik::Down},
    {SDL_SCANCODE_PAGEDOWN, Dik::Next},
    {SDL_SCANCODE_INSERT, Dik::Insert},
    {SDL_SCANCODE_DELETE, Dik::Delete},
    {SDL_SCANCODE_LGUI, Dik::LWin},
    {SDL_SCANCODE_RGUI, Dik::RWin},
    {SDL_SCANCODE_APPLICATION, Dik::Apps},
};

// Both arrays start zeroed, so an unlisted key reads as 0, which is also SDL_SCANCODE_UNKNOWN.
struct Tables {
  std::array<int, SDL_NUM_SCANCODES> ToDik{};
  std::array<int, Dik::Count> ToScancode{};
  Tables() {
    // The values index the arrays unchecked, so a new pair needs a key number below Dik::Count.
    // Each scancode and each number is listed once; with a repeat the later pair would win and the
    // round trip would no longer return the same key.
    for (const Pair& p : kPairs) {
      ToDik[p.Scancode] = p.Dik;
      ToScancode[p.Dik] = p.Scancode;
    }
  }
};

const Tables& GetTables() {
  // Built on the first call and shared afterwards; C++ guarantees that this initialisation runs
  // once even with several threads.
  static const Tables tables;
  return tables;
}

}  // namespace

int DikFromScancode(int sdlScancode) {
  // Anything outside the table, negative values included, counts as an unknown key instead of
  // being used as an index.
  if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return GetTables().ToDik[sdlScancode];
}

int ScancodeFromDik(int dik) {
  if (dik <= 0 || dik >= Dik::Count) return SDL_SCANCODE_UNKNOWN;
  return GetTables().ToScancode[dik];
}

int VirtualKeyFromDik(int dik) {
  static constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // Key numbers run on without gaps along each letter row: Q 16 to P 25, A 30 to L 38, Z 44 to M
  // 50. So 32 is two past A and gives the third letter of its row, D.
  static constexpr int kRowStart[] = {Dik::Q, Dik::A, Dik::Z};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; kRows[r][i] != 0; ++i) {
      if (dik == kRowStart[r] + i) return kRows[r][i];
    }
  }
  // Number 5 is D4 and gives '1' + 3 = '4'. Zero needs its own case below, because D0 follows D9
  // in the numbering while '0' comes before '1' in the characters.
  if (dik >= Dik::D1 && dik <= Dik::D9) return '1' + (dik - Dik::D1);
  // Left and right modifiers share one code, as do the two Enter keys. Keypad digits and operators
  // fall to the default and give 0.
  switch (dik) {
    case Dik::D0: return '0';
    case Dik::Back: return Vk::Back;
    case Dik::Tab: return Vk::Tab;
    case Dik::Return:
    case Dik::NumpadEnter: return Vk::Return;
    case Dik::Escape: return Vk::Escape;
    case Dik::Space: return Vk::Space;
    case Dik::LShift:
    case Dik::RShift: return Vk::Shift;
    case Dik::LControl:
    case Dik::RControl: return Vk::Control;
    case Dik::LMenu:
    case Dik::RMenu: return Vk::Menu;
    default: return 0;
  }
}

int VirtualKeyFromSymbol(int dik, int symbol) {
  // The symbol is asked before the position: on AZERTY the key at the US Q position carries 'a'
  // and gives 'A'. SDL reports letter keys in lower case, hence the shift to upper case.
  if (symbol >= 'a' && symbol <= 'z') return symbol - 'a' + 'A';
  if (symbol >= '0' && symbol <= '9') return symbol;
  // Reached when the symbol is neither a plain letter nor a digit. The position then decides: '&'
  // on the AZERTY key D1 gives '1', and Return or Shift give their Vk codes.
  const int vk = VirtualKeyFromDik(dik);
  // D1 to D0 are the consecutive numbers 2 to 11, so one range covers the whole digit row.
  const bool digitRow = dik >= Dik::D1 && dik <= Dik::D0;
  // A US letter position the layout gave a non-letter is no letter key.
  if (!digitRow && vk >= 'A' && vk <= 'Z') return 0;
  return vk;
}

}  // namespace app
