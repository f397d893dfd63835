// The frame's two toolbars through the toolbar kit, and their layout in
// section "ATCLayout" of the settings file.
#include <cstring>

#include "legacy/client/frame/main_frame.h"
#include "legacy/client/frame/toolbar_layout.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/base/profile.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {

namespace {

// The whole section belongs to the layout: ATCSaveLayout empties it before writing, and
// ATCRestoreLayout hands over what it finds there key by key.
constexpr char kLayoutSection[] = "ATCLayout";
constexpr int kLayoutBuffer = 255;

int Count(const std::vector<UINT>& ids) { return static_cast<int>(ids.size()); }

}  // namespace

// Kinds 0 to 2 look up the string at kButtonTextBase + id, while kind 3 takes id itself as the
// string's number. Just kind 1 falls back to kNoFunctionText when the button has no text. The
// result is the text's length, 0 for another kind or a missing string.
int CMainFrame::ATCGetText(UINT id, int kind, char* buffer, int size) {
  if (kind < 0 || kind > 3) return 0;
  const UINT string = kind == 3 ? id : kButtonTextBase + id;
  int length = LoadString(AfxGetResourceHandle(), string, buffer, size);
  if (length == 0 && kind == 1) length = LoadString(AfxGetResourceHandle(), kNoFunctionText, buffer, size);
  return length;
}

// The order counts: the handle from ATC_InstallSystem goes into the definitions and both docks,
// and the docks must exist before a bar can be appended to one. The first step that fails ends the
// method with FALSE.
BOOL CMainFrame::CreateToolbar() {
  ZT_TRACE_METHOD("CMainFrame::CreateToolbar");
  m_hToolSystem = ATC_InstallSystem(m_hWnd);
  if (!m_hToolSystem || !ATC_DefineButtonBitmap(m_hToolSystem, kButtonBitmap) ||
      !ATC_DefineButtons(m_hToolSystem, kToolbarButtons.data(), Count(kToolbarButtons)) ||
      !ATC_DefineCategoryOrder(m_hToolSystem, kCategoryOrder.data(), Count(kCategoryOrder)))
    return FALSE;
  for (const ToolbarCategory& category : kCategories)
    if (!ATC_DefineCategory(m_hToolSystem, category.id, category.buttons.data(), Count(category.buttons)))
      return FALSE;
  for (UINT id : {112u, 113u, 114u}) ATC_SetButtonStyle(m_hToolSystem, id, ATC_STYLE_CHECK);
  for (UINT id = ID_FIRST_TOOL; id <= ID_LAST_TOOL; ++id) ATC_SetButtonStyle(m_hToolSystem, id, ATC_STYLE_TOOL);
  if (!m_topDock.Create(m_hToolSystem, this, ATC_DOCK_TOP) || !m_leftDock.Create(m_hToolSystem, this, ATC_DOCK_LEFT))
    return FALSE;
  // The result is not needed: without a stored layout the bars of kToolbars are appended all the
  // same.
  ATCRestoreLayout();
  for (const Toolbar& bar : kToolbars) {
    // A bar with any side but ATC_DOCK_TOP goes to the left dock.
    const long dock = bar.side == ATC_DOCK_TOP ? m_topDock.Dock() : m_leftDock.Dock();
    if (!ATC_AppendToolbar(bar.name, bar.style, bar.a, bar.b, bar.c, bar.d, dock, bar.buttons.data(),
                           Count(bar.buttons)))
      return FALSE;
  }
  return TRUE;
}

void CMainFrame::ATCSaveLayout() {
  ZT_TRACE_METHOD("CMainFrame::ATCSaveLayout");
  int count = 0;
  if (!m_hToolSystem || !ATC_CreateLayoutStrings(m_hToolSystem, &count)) return;
  // A null key removes the whole section, so entries of an earlier, longer layout cannot mix with
  // the new ones.
  WritePrivateProfileString(kLayoutSection, nullptr, nullptr, kZentraIni);
  for (int i = 0; i < count; ++i) {
    char key[kLayoutBuffer] = {}, value[kLayoutBuffer] = {};
    if (ATC_GetLayoutString(i, key, value)) WritePrivateProfileString(kLayoutSection, key, value, kZentraIni);
  }
  ATC_FreeLayoutStrings();
}

BOOL CMainFrame::ATCRestoreLayout() {
  char keys[kLayoutBuffer] = {};
  // A null key asks for the names of all keys, each ended by a zero and the list by one more.
  GetPrivateProfileString(kLayoutSection, nullptr, "", keys, sizeof keys, kZentraIni);
  if (!*keys) return FALSE;
  ATC_InitRestoreLayout();
  // With the keys "Bar1" and "Bar2" the names start at 0 and 5, and the zero at 10 ends the loop.
  for (const char* key = keys; *key; key += std::strlen(key) + 1) {
    char value[kLayoutBuffer] = {};
    GetPrivateProfileString(kLayoutSection, key, "", value, sizeof value, kZentraIni);
    // A key without a value is passed over. A string that the kit refuses drops the strings
    // gathered so far, and no part of the layout is applied.
    if (*value && !ATC_AddLayoutString(key, value)) {
      ATC_FreeLayoutStrings();
      return FALSE;
    }
  }
  const BOOL result = ATC_RestoreLayout(m_hToolSystem, m_hWnd);
  ATC_FreeLayoutStrings();
  TTrace.tracePrintf(__FILE__, __LINE__, "CMainFrame::ATCRestoreLayout", T_TRACE::kInfo,
                     "--> CMainFrame::ATCRestoreLayout() %ld", static_cast<long>(result));
  return result;
}

// Switches the same run of ids that CreateToolbar gives ATC_STYLE_TOOL.
void CMainFrame::EnableToolButtons(BOOL enable) {
  for (UINT id = ID_FIRST_TOOL; id <= ID_LAST_TOOL; ++id) ATC_EnableButton(m_hToolSystem, id, enable);
}

}  // namespace zt::client
