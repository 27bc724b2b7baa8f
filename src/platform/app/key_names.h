#pragma once
// Readable names of the key numbers (key_codes.h), as config.ini stores key
// bindings: "Up", "Q", "Keypad7", "LeftCtrl". Physical keys: the names are
// those of a US layout, whatever the player's layout prints on the key.
#include <string>

namespace app {

// "" for a number with no key.
std::string KeyName(int dik);
// The key number of a name, ignoring ASCII case; 0 when there is none.
int KeyFromName(const std::string& name);

}  // namespace app
