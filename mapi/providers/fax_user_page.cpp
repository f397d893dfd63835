// The details page of a telebook entry and which of its controls may be
// edited.
#include <iterator>

#include "common/trace/trace.h"
#include "mapi/providers/display_tables.h"
#include "mapi/providers/fax_user.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/trace_aids.h"

namespace {

// Describes one dialog page as static MAPI display-table structures, nested from single controls
// through the control list g_tebul to the page list g_pages. BuildTebulDTable turns that list into
// a table, while SetTebulEditable switches the same list between editable and read-only. Both work
// on shared module data, so a state set for one entry also holds for the next until it is set
// again.
constexpr ULONG kTemplateTebul = 103;

DTBLPAGE g_pageTebul{sizeof(DTBLPAGE), 0, 0, 0};
// One structure serves all three labels, since they differ only by the item id in g_tebul.
DTBLLABEL g_label{sizeof(DTBLLABEL), 0};
DTBLGROUPBOX g_group{sizeof(DTBLGROUPBOX), 0};

// The widths of the entry record's fields.
DTBLEDIT g_name{sizeof(DTBLEDIT), 0, 30, PR_DISPLAY_NAME};
DTBLEDIT g_number{sizeof(DTBLEDIT), 0, 20, PR_ZT_NUMBER};
DTBLEDIT g_comment{sizeof(DTBLEDIT), 0, 30, PR_ZT_ENTRY_COMMENT};
// The two buttons of a pair share a property and a button count of 2; the last value is what the
// button stands for. A PR_ZT_INTERNAL of 0 therefore selects g_external.
DTBLRADIOBUTTON g_internal{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_INTERNAL, 1};
DTBLRADIOBUTTON g_external{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_INTERNAL, 0};
DTBLRADIOBUTTON g_fax{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_NET_TYPE, kNetFax};
DTBLRADIOBUTTON g_telex{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_NET_TYPE, kNetTelex};

char g_anyCharacter[] = "*";

// The item ids must match the controls of the dialog template, and the buttons of a radio group
// must stay in successive rows.
DTCTL g_tebul[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageTebul}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1011, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1007, {&g_name}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1012, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1008, {&g_number}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1013, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1010, {&g_comment}},
    {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1009, {&g_group}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1015, {&g_internal}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1016, {&g_external}},
    {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1014, {&g_group}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1017, {&g_fax}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1018, {&g_telex}},
};

DTPAGE g_pages[] = {
    {static_cast<ULONG>(std::size(g_tebul)), MAKEINTRESOURCE(kTemplateTebul), {nullptr}, g_tebul},
};

}  // namespace

// TRUE locks the page, although the name suggests the reverse.
void SetTebulEditable(BOOL fReadOnly) {
  TRACE_PROC("SetTebulEditable");
  SetPagesEditable(g_pages, std::size(g_pages), fReadOnly);
}

HRESULT BuildTebulDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData) {
  HRESULT hr = S_OK;
  TRACE_FUNC("BuildTebulDTable", &hr);
  hr = MyBuildDisplayTable(hInstance, static_cast<UINT>(std::size(g_pages)), g_pages, 0, lppTable, lppTableData);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't build TebulDTable, hResult = %lx\n", Hr32(hr));
  return hr;
}
