// A user's cover page on a host: the desk document whose comment is the
// host's COVER value (the default "COVER" when unset), its page 1 the
// picture and the printed-text form of that page the field lines
// ("NAME x y"). Tests and the demo installation seed it alike.
#ifndef ZT_TESTS_SERVER_COVER_SEED_H
#define ZT_TESTS_SERVER_COVER_SEED_H

#include <cstdint>
#include <string>

#include "common/bitmap/bitmap_record.h"
#include "tests/server/server_state.h"

namespace zttest {

// The printed-text page code of a page.
inline constexpr short kTextPageCode = 4;

struct CoverForm {
  Bytes picture;       // the stored page
  std::string fields;  // the field lines
};

// A black rule of the page, thickness pixels high, clipped to the page.
void DrawRule(Bitmap* page, int32_t x, int32_t y, int32_t width, int32_t thickness);

// A fax form: a letterhead "TELEFAX" under a rule and the labels "An:",
// "Von:", "Betreff:", "Datum:", "Zeit:", "Seiten:" with every field beside
// its label.
CoverForm DemoCoverForm();

// Stores the form as the user's cover page under the host's COVER value;
// the document's id.
int32_t SeedCoverPage(HostState& h, const std::string& user, const CoverForm& form);

}  // namespace zttest

#endif
