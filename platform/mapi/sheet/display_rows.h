// A display table read into pages and their controls, as a property sheet
// shows them: each page row starts a page, the rows after it are its
// controls.
#ifndef ZT_PLATFORM_MAPI_SHEET_DISPLAY_ROWS_H
#define ZT_PLATFORM_MAPI_SHEET_DISPLAY_ROWS_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/mapi/display_table.h"

namespace zt::mapi {

struct DisplayControl {
  ULONG type = 0;
  ULONG flags = 0;
  ULONG itemId = 0;
  std::string label;   // labels, check boxes, group boxes, buttons, radio buttons
  std::string filter;  // edits: the characters they accept
  // The structure of the type; the others stay zero.
  DTBLEDIT edit{};
  DTBLCHECKBOX check{};
  DTBLRADIOBUTTON radio{};
  DTBLDDLBX list{};
  DTBLBUTTON button{};
};

struct DisplayPage {
  HINSTANCE module = nullptr;
  ULONG templateId = 0;
  std::string caption;
  std::vector<DisplayControl> controls;
};

// The pages of the table in its row order; MAPI_E_INVALID_PARAMETER when a
// row is none of a display table (no page first, a structure too short for
// its type, a string outside it, an identifier not ours).
HRESULT ReadDisplayPages(LPMAPITABLE table, std::vector<DisplayPage>* pages);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
