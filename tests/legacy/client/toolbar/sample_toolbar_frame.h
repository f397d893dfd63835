// The sample frame of the toolbar kit: the fax client's 53 buttons with
// their images, its five categories and its two toolbars on the top and
// left docks (and an empty right dock), texts through a callback that
// records what it is asked, the layout read and written as the client's
// settings file holds it (a key list and values, 255 characters each).
#ifndef ZT_TESTS_LEGACY_CLIENT_TOOLBAR_SAMPLE_TOOLBAR_FRAME_H
#define ZT_TESTS_LEGACY_CLIENT_TOOLBAR_SAMPLE_TOOLBAR_FRAME_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "legacy/client/shared/atc_wrapper.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {

using namespace zt::ui;
using Log = std::vector<std::string>;

// Builds a frame window with three docks and two toolbars on the toolbar kit. StartToolbarKit
// comes first, as it gives the kit the GetText callback; creating the frame then runs OnCreate,
// which sets up buttons, categories and docks, restores a layout if there is one and appends the
// toolbars. Commands are written to the log given to the constructor, and text requests to g_texts
// while it is set. SaveLayout returns pairs in the form that layout_keys takes, so one frame's
// layout can be given to the next.
inline Log* g_texts = nullptr;

inline int GetText(UINT id, int kind, char* buffer, int size) {
  if (g_texts) g_texts->push_back(std::to_string(kind) + " " + std::to_string(id));
  // Kind 3 uses the id itself as the string number and the other kinds add 1000: button 143 asks
  // for string 143 or 1143. A kind outside 0 to 3 is still logged but gets no text.
  UINT string = kind == 3 ? id : 1000 + id;
  if (kind < 0 || kind > 3) return 0;
  int n = LoadString(AfxGetResourceHandle(), string, buffer, size);
  // Only kind 1 has a substitute, string 480, for buttons without a text of their own.
  if (n == 0 && kind == 1) n = LoadString(AfxGetResourceHandle(), 480, buffer, size);
  return n;
}

inline const std::vector<UINT> kButtons = {143,   30004, 30015, 57635, 57634, 57637, 30009, 57670, 119,   123,   126,
                                    140,   127,   122,   120,   104,   132,   124,   125,   121,   40038, 31009,
                                    30017, 31013, 57632, 30010, 116,   115,   117,   133,   134,   136,   137,
                                    135,   31008, 31018, 30012, 31032, 31001, 31023, 482,   483,   481,   40007,
                                    40006, 40005, 30011, 40011, 40010, 40009, 31030, 31024, 30014};
inline const std::vector<UINT> kStandard = {143, 30004, 30015, 31013, 0,     57635, 57632, 57637, 104, 140, 31018, 0,   115, 117,
                                     116, 0,     31024, 30014, 30011, 30010, 0,     30009, 57670, 0, 482,   483, 481};
inline const std::vector<UINT> kPalette = {126, 127, 0, 132, 133, 134, 0, 136, 135, 137, 0, 123, 120, 124, 125, 121, 122, 119};

// The fax client's frame, as far as its toolbars go.
class CToolbarFrame : public CFrameWnd {
 public:
  // The log is kept by reference, so it must outlive the frame.
  explicit CToolbarFrame(Log& log) : log_(log) {
    OnCommandRange(100, 60000, [this](UINT id) { log_.push_back("command " + std::to_string(id)); }, 0);
    OnUpdateCommand(30009, [this](CCmdUI& ui) { ui.Enable(printable ? TRUE : FALSE); });
    // tool is captured by value because each handler outlives the loop. At most one tool is
    // checked, and none while chosen_tool is 0, which is outside the range.
    for (UINT tool = 118; tool <= 127; ++tool)
      OnUpdateCommand(tool, [this, tool](CCmdUI& ui) { ui.SetCheck(tool == chosen_tool ? 1 : 0); });
  }
  bool printable = true;
  UINT chosen_tool = 0;
  long system = 0;
  CATCWrapper top, left, right;

 protected:
  int OnCreate() override {
    // The calls run from left to right and stop at the first failure, as the later ones need the
    // system handle. Returning -1 makes the creation of the window fail.
    system = ATC_InstallSystem(m_hWnd);
    if (!system || !ATC_DefineButtonBitmap(system, 999) ||
        !ATC_DefineButtons(system, kButtons.data(), static_cast<int>(kButtons.size())))
      return -1;
    const UINT order[] = {3004, 3005, 3002, 3003, 3006};
    const UINT document[] = {143, 30011, 31023, 30009, 30012, 30014, 30015, 30017, 30014};
    const UINT edit[] = {31018, 30015, 30004, 57635, 57634, 57637, 57632, 31013, 40038, 31030, 31032, 31001, 31036, 31002};
    const UINT palette[] = {119, 123, 126, 127, 120, 132, 133, 134, 40007, 40006, 40005, 40011, 40010, 40009, 124, 125, 121};
    const UINT misc[] = {57670};
    // The counts are written by hand and must be changed along with the arrays above.
    if (!ATC_DefineCategoryOrder(system, order, 5) || !ATC_DefineCategory(system, 3004, document, 9) ||
        !ATC_DefineCategory(system, 3005, edit, 14) || !ATC_DefineCategory(system, 3002, palette, 17) ||
        !ATC_DefineCategory(system, 3003, misc, 1))
      return -1;
    for (UINT id : {112u, 113u, 114u}) ATC_SetButtonStyle(system, id, ATC_STYLE_CHECK);
    for (UINT id = 118; id <= 127; ++id) ATC_SetButtonStyle(system, id, ATC_STYLE_TOOL);
    // The docks must exist before the toolbars are appended, since those calls take their handles.
    if (!top.Create(system, this, ATC_DOCK_TOP) || !left.Create(system, this, ATC_DOCK_LEFT) ||
        !right.Create(system, this, ATC_DOCK_RIGHT))
      return -1;
    // layout_keys has to be filled before the frame is created to have an effect here. The
    // toolbars below are appended in either case.
    if (!layout_keys.empty()) RestoreLayout();
    if (!ATC_AppendToolbar("Standard", 0x11, 0, 0, 0, 0, top.Dock(), kStandard.data(), static_cast<int>(kStandard.size())) ||
        !ATC_AppendToolbar("Palette", 0x11, 300, 200, 90, 0, left.Dock(), kPalette.data(), static_cast<int>(kPalette.size())))
      return -1;
    return 0;
  }

 public:
  // The settings file's section, as the frame reads it: a key list and
  // values, each within a 255-character buffer.
  std::vector<std::pair<std::string, std::string>> layout_keys;
  BOOL restored = FALSE;
  void RestoreLayout() {
    char keys[255] = {};
    size_t at = 0;
    for (const auto& [key, value] : layout_keys) {
      // The 2 leaves room for this key's terminator and for the empty string that ends the list. A
      // first key of 253 characters just fits, one of 254 does not, and the first that doesn't fit
      // ends the list even if shorter ones follow.
      if (at + key.size() + 2 > sizeof keys) break;
      std::copy(key.begin(), key.end(), keys + at);
      at += key.size() + 1;
    }
    ATC_InitRestoreLayout();
    for (const char* key = keys; *key; key += std::strlen(key) + 1) {
      char value[255] = {};
      // The search runs to the end, so of two equal keys the last value counts. Values are cut at
      // 254 characters.
      for (const auto& [k, v] : layout_keys)
        if (k == key) std::snprintf(value, sizeof value, "%s", v.c_str());
      if (*value && !ATC_AddLayoutString(key, value)) return;
    }
    restored = ATC_RestoreLayout(system, m_hWnd);
    ATC_FreeLayoutStrings();
  }
  std::vector<std::pair<std::string, std::string>> SaveLayout() {
    std::vector<std::pair<std::string, std::string>> out;
    int count = 0;
    if (!ATC_CreateLayoutStrings(system, &count)) return out;
    for (int i = 0; i < count; ++i) {
      char key[255] = {}, value[255] = {};
      // The pair is copied into strings here, before the kit's own are freed below.
      if (ATC_GetLayoutString(i, key, value)) out.emplace_back(key, value);
    }
    ATC_FreeLayoutStrings();
    return out;
  }

 private:
  Log& log_;
};

// Starts the kit as the client's frame does before it is made.
inline void StartToolbarKit() {
  ATC_Initialize(AfxGetResourceHandle(), &GetText);
  ATC_DefineMessages(287, 287);
  ATC_DefineOptions(48);
}

}  // namespace zt::client

#endif
