// The names of the three pots as the client shows them: "Ausgang",
// "Eingang" and "Schreibtisch" in the user's language.
#ifndef ZT_LEGACY_CLIENT_FRAME_POT_TEXTS_H
#define ZT_LEGACY_CLIENT_FRAME_POT_TEXTS_H

#include <cstdint>
#include <string>

namespace zt::client {

// The pot's name; empty for none of the three.
std::string PotTextOf(std::int32_t pot);
// The pot of a name; -1 for none.
std::int32_t PotOfText(const std::string& text);

}  // namespace zt::client

#endif
