#pragma once
// Keys are numbered as the game's data and code number them: the DirectInput
// scan-code numbering (Escape 1, Q 16, Up 200, ...). Physical keys, so the
// driving and hydraulic keys stay where they are on any keyboard layout.
// Typing (the profile name) goes by the key's label in the current layout,
// as a Windows-style virtual key code.
namespace app {

namespace Dik {
constexpr int Escape = 1, D1 = 2, D2 = 3, D3 = 4, D4 = 5, D5 = 6, D6 = 7, D7 = 8, D8 = 9,
              D9 = 10, D0 = 11, Minus = 12, Equals = 13, Back = 14, Tab = 15, Q = 16, W = 17,
              E = 18, R = 19, T = 20, Y = 21, U = 22, I = 23, O = 24, P = 25, LBracket = 26,
              RBracket = 27, Return = 28, LControl = 29, A = 30, S = 31, D = 32, F = 33, G = 34,
              H = 35, J = 36, K = 37, L = 38, Semicolon = 39, Apostrophe = 40, Grave = 41,
              LShift = 42, Backslash = 43, Z = 44, X = 45, C = 46, V = 47, B = 48, N = 49,
              M = 50, Comma = 51, Period = 52, Slash = 53, RShift = 54, Multiply = 55,
              LMenu = 56, Space = 57, Capital = 58, F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63,
              F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68, NumLock = 69, Scroll = 70,
              Numpad7 = 71, Numpad8 = 72, Numpad9 = 73, Subtract = 74, Numpad4 = 75,
              Numpad5 = 76, Numpad6 = 77, Add = 78, Numpad1 = 79, Numpad2 = 80, Numpad3 = 81,
              Numpad0 = 82, Decimal = 83, Oem102 = 86, F11 = 87, F12 = 88,
              NumpadEnter = 156, RControl = 157, Divide = 181, SysRq = 183, RMenu = 184,
              Pause = 197, Home = 199, Up = 200, Prior = 201, Left = 203, Right = 205,
              End = 207, Down = 208, Next = 209, Insert = 210, Delete = 211, LWin = 219,
              RWin = 220, Apps = 221;
// Key numbers are below this.
constexpr int Count = 256;
}  // namespace Dik

// Windows-style virtual key codes the key handler looks at.
namespace Vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
              Escape = 27, Space = 32;
// Letters are 'A'..'Z' and the top-row digits '0'..'9'.
}  // namespace Vk

// SDL scancode -> key number; 0 for keys the game has no number for.
int DikFromScancode(int sdlScancode);
// Key number -> SDL scancode; 0 (SDL_SCANCODE_UNKNOWN) when there is none.
int ScancodeFromDik(int dik);
// The virtual key code of a key number on a US layout (for scripted input,
// where there is no keyboard layout to ask): letters 'A'..'Z', digits, the
// Vk codes above, 0 for the rest.
int VirtualKeyFromDik(int dik);
// The virtual key code of a key pressed in the current layout: `dik` is its
// key number, `symbol` what the layout puts on it unshifted (an SDL key code:
// the character for printable keys). A letter symbol gives that letter; the
// top-row positions give their digit unless the layout has a letter there
// (on AZERTY the digits are shifted, the unshifted symbols punctuation).
int VirtualKeyFromSymbol(int dik, int symbol);

}  // namespace app
