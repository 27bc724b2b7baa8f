/*
 * Converts key numbers to the names kept in the settings and back. Both directions search the same
 * table, so a name written by one is read by the other as the same key. An unknown number gives an
 * empty name and an unknown name gives 0.
 */
#include "platform/app/key_names.h"

#include "platform/app/key_codes.h"
#include "platform/os/ascii.h"

namespace app {
namespace {

// One row serves both directions, so each number and each name may appear only once; the search
// stops at the first match.
struct Named {
  int Dik;
  const char* Name;
};

// These spellings are what stored bindings contain: renaming one makes an existing binding read as
// 0. The order of the rows does not matter. Apps is called "Menu", while the LMenu and RMenu
// numbers are the Alt keys.
constexpr Named kNames[] = {
    {Dik::Escape, "Escape"}, {Dik::D1, "1"}, {Dik::D2, "2"}, {Dik::D3, "3"}, {Dik::D4, "4"},
    {Dik::D5, "5"}, {Dik::D6, "6"}, {Dik::D7, "7"}, {Dik::D8, "8"}, {Dik::D9, "9"}, {Dik::D0, "0"},
    {Dik::Minus, "Minus"}, {Dik::Equals, "Equals"}, {Dik::Back, "Backspace"}, {Dik::Tab, "Tab"},
    {Dik::Q, "Q"}, {Dik::W, "W"}, {Dik::E, "E"}, {Dik::R, "R"}, {Dik::T, "T"}, {Dik::Y, "Y"},
    {Dik::U, "U"}, {Dik::I, "I"}, {Dik::O, "O"}, {Dik::P, "P"}, {Dik::LBracket, "LeftBracket"},
    {Dik::RBracket, "RightBracket"}, {Dik::Return, "Return"}, {Dik::LControl, "LeftCtrl"},
    {Dik::A, "A"}, {Dik::S, "S"}, {Dik::D, "D"}, {Dik::F, "F"}, {Dik::G, "G"}, {Dik::H, "H"},
    {Dik::J, "J"}, {Dik::K, "K"}, {Dik::L, "L"}, {Dik::Semicolon, "Semicolon"},
    {Dik::Apostrophe, "Apostrophe"}, {Dik::Grave, "Grave"}, {Dik::LShift, "LeftShift"},
    {Dik::Backslash, "Backslash"}, {Dik::Z, "Z"}, {Dik::X, "X"}, {Dik::C, "C"}, {Dik::V, "V"},
    {Dik::B, "B"}, {Dik::N, "N"}, {Dik::M, "M"}, {Dik::Comma, "Comma"}, {Dik::Period, "Period"},
    {Dik::Slash, "Slash"}, {Dik::RShift, "RightShift"}, {Dik::Multiply, "KeypadMultiply"},
    {Dik::LMenu, "LeftAlt"}, {Dik::Space, "Space"}, {Dik::Capital, "CapsLock"}, {Dik::F1, "F1"},
    {Dik::F2, "F2"}, {Dik::F3, "F3"}, {Dik::F4, "F4"}, {Dik::F5, "F5"}, {Dik::F6, "F6"},
    {Dik::F7, "F7"}, {Dik::F8, "F8"}, {Dik::F9, "F9"}, {Dik::F10, "F10"}, {Dik::NumLock, "NumLock"},
    {Dik::Scroll, "ScrollLock"}, {Dik::Numpad7, "Keypad7"}, {Dik::Numpad8, "Keypad8"},
    {Dik::Numpad9, "Keypad9"}, {Dik::Subtract, "KeypadMinus"}, {Dik::Numpad4, "Keypad4"},
    {Dik::Numpad5, "Keypad5"}, {Dik::Numpad6, "Keypad6"}, {Dik::Add, "KeypadPlus"},
    {Dik::Numpad1, "Keypad1"}, {Dik::Numpad2, "Keypad2"}, {Dik::Numpad3, "Keypad3"},
    {Dik::Numpad0, "Keypad0"}, {Dik::Decimal, "KeypadPeriod"}, {Dik::Oem102, "NonUsBackslash"},
    {Dik::F11, "F11"}, {Dik::F12, "F12"}, {Dik::NumpadEnter, "KeypadEnter"},
    {Dik::RControl, "RightCtrl"}, {Dik::Divide, "KeypadDivide"}, {Dik::SysRq, "PrintScreen"},
    {Dik::RMenu, "RightAlt"}, {Dik::Pause, "Pause"}, {Dik::Home, "Home"}, {Dik::Up, "Up"},
    {Dik::Prior, "PageUp"}, {Dik::Left, "Left"}, {Dik::Right, "Right"}, {Dik::End, "End"},
    {Dik::Down, "Down"}, {Dik::Next, "PageDown"}, {Dik::Insert, "Insert"}, {Dik::Delete, "Delete"},
    {Dik::LWin, "LeftSuper"}, {Dik::RWin, "RightSuper"}, {Dik::Apps, "Menu"},
};

}  // namespace

// A plain walk through about a hundred rows, which suits loading and showing bindings better than
// per-frame use.
std::string KeyName(int dik) {
  for (const Named& n : kNames)
    if (n.Dik == dik) return n.Name;
  return "";
}

// Case is ignored, so "keypad7" also gives 71. No row has an empty name, so the "" that KeyName
// returns for an unknown number comes back as 0.
int KeyFromName(const std::string& name) {
  for (const Named& n : kNames)
    if (os::EqualNoCase(name, n.Name)) return n.Dik;
  return 0;
}

}  // namespace app
