// The configuration sheet's four pages and which of their controls may be
// edited.
#include <iterator>

#include "common/trace/trace.h"
#include "mapi/providers/display_tables.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/trace_aids.h"

namespace {

// Dialog template resource IDs, one for each entry of g_pages.
constexpr ULONG kTemplateLogin = 101;
constexpr ULONG kTemplateIncoming = 116;
constexpr ULONG kTemplateDebug = 117;
constexpr ULONG kTemplateCoverPage = 118;

DTBLPAGE g_pageLogin{sizeof(DTBLPAGE), 0, 0, 0};
DTBLPAGE g_pageIncoming{sizeof(DTBLPAGE), 0, 0, 0};
DTBLPAGE g_pageCover{sizeof(DTBLPAGE), 0, 0, 0};
DTBLPAGE g_pageDebug{sizeof(DTBLPAGE), 0, 0, 0};
// Labels and group boxes carry no property, so one structure of each kind serves all of them. The
// leading sizeof in these structures is MAPI's offset to text that would follow the structure.
DTBLLABEL g_label{sizeof(DTBLLABEL), 0};
DTBLGROUPBOX g_group{sizeof(DTBLGROUPBOX), 0};

// The third field limits the characters that can be typed, here 35, 10 and 20, and the last names
// the property the edit box shows and changes.
DTBLEDIT g_server{sizeof(DTBLEDIT), 0, 35, PR_ZT_SERVER};
DTBLEDIT g_user{sizeof(DTBLEDIT), 0, 10, PR_ZT_USER};
DTBLEDIT g_password{sizeof(DTBLEDIT), 0, 20, PR_ZT_PASSWORD};
// The third field is the number of buttons in the group and the last is the value a button stands
// for: choosing g_tcp sets PR_ZT_TRANSPORT to 0, g_udp sets it to 1. Adding a button means raising
// the count in its whole group.
DTBLRADIOBUTTON g_tcp{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_TRANSPORT, 0};
DTBLRADIOBUTTON g_udp{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_TRANSPORT, 1};
DTBLBUTTON g_online{sizeof(DTBLBUTTON), 0, PR_ZT_ONLINE_BUTTON};

DTBLCHECKBOX g_incomingCopy{sizeof(DTBLCHECKBOX), 0, PR_ZT_INCOMING_COPY};
DTBLCHECKBOX g_incomingDelete{sizeof(DTBLCHECKBOX), 0, PR_ZT_INCOMING_DELETE};
DTBLCHECKBOX g_outgoingReport{sizeof(DTBLCHECKBOX), 0, PR_ZT_OUTGOING_REPORT};
DTBLCHECKBOX g_outgoingDelete{sizeof(DTBLCHECKBOX), 0, PR_ZT_OUTGOING_DELETE};

DTBLRADIOBUTTON g_coverNone{sizeof(DTBLRADIOBUTTON), 0, 3, PR_ZT_COVER_PAGE, 0};
DTBLRADIOBUTTON g_coverPersonal{sizeof(DTBLRADIOBUTTON), 0, 3, PR_ZT_COVER_PAGE, 1};
DTBLRADIOBUTTON g_coverCompany{sizeof(DTBLRADIOBUTTON), 0, 3, PR_ZT_COVER_PAGE, 2};

// Four buttons share PR_ZT_TRACE_LEVEL with the values 0 to 3, so the count is 4 in each.
DTBLRADIOBUTTON g_levelError{sizeof(DTBLRADIOBUTTON), 0, 4, PR_ZT_TRACE_LEVEL, 0};
DTBLRADIOBUTTON g_levelWarning{sizeof(DTBLRADIOBUTTON), 0, 4, PR_ZT_TRACE_LEVEL, 1};
DTBLRADIOBUTTON g_levelDebug{sizeof(DTBLRADIOBUTTON), 0, 4, PR_ZT_TRACE_LEVEL, 2};
DTBLRADIOBUTTON g_levelCall{sizeof(DTBLRADIOBUTTON), 0, 4, PR_ZT_TRACE_LEVEL, 3};
DTBLCHECKBOX g_traceProps{sizeof(DTBLCHECKBOX), 0, PR_ZT_TRACE_PROPS};
DTBLEDIT g_traceFile{sizeof(DTBLEDIT), 0, 256, PR_ZT_TRACE_FILE};

// The filter for edit controls; "*" lets any character be typed.
char g_anyCharacter[] = "*";

// The page entry comes first, as MAPI expects, and the buttons of a radio group stand next to each
// other. The number before the last field is the control's ID in the dialog template. The flags
// start at 0, so nothing is editable until SetConfigEditable has run.
DTCTL g_login[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageLogin}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1010, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1000, {&g_server}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1011, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1001, {&g_user}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1012, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1002, {&g_password}},
    {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1095, {&g_group}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1072, {&g_tcp}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1073, {&g_udp}},
    {DTCT_BUTTON, 0, nullptr, 0, nullptr, 1077, {&g_online}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1071, {&g_label}},
};
DTCTL g_incoming[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageIncoming}},
    {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, 1059, {&g_incomingCopy}},
    {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, 1060, {&g_incomingDelete}},
    {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, 1075, {&g_outgoingReport}},
    {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, 1076, {&g_outgoingDelete}},
};
// IDs are unique within a page, not across pages: 1072 and 1073 are used on the login page as
// well.
DTCTL g_cover[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageCover}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1072, {&g_coverNone}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1073, {&g_coverPersonal}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1074, {&g_coverCompany}},
};
DTCTL g_debug[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageDebug}},
    {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1061, {&g_group}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1062, {&g_levelError}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1063, {&g_levelWarning}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1064, {&g_levelDebug}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1065, {&g_levelCall}},
    {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, 1066, {&g_traceProps}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1067, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1068, {&g_traceFile}},
};

// std::size supplies the control counts, so a control added to one of the arrays is picked up
// without another change here.
DTPAGE g_pages[] = {
    {static_cast<ULONG>(std::size(g_login)), MAKEINTRESOURCE(kTemplateLogin), {nullptr}, g_login},
    {static_cast<ULONG>(std::size(g_incoming)), MAKEINTRESOURCE(kTemplateIncoming), {nullptr}, g_incoming},
    {static_cast<ULONG>(std::size(g_cover)), MAKEINTRESOURCE(kTemplateCoverPage), {nullptr}, g_cover},
    {static_cast<ULONG>(std::size(g_debug)), MAKEINTRESOURCE(kTemplateDebug), {nullptr}, g_debug},
};

// The controls the brand keeps as the preset made them.
struct FixedControl {
  // The page is part of the key because item IDs repeat between pages.
  DTCTL* page;
  ULONG item;
};
// Each pair must name a control that is in that page's array, since SetConfigEditable writes to
// the one it finds.
const FixedControl kBrandFixed[] = {
    {g_login, 1000}, {g_login, 1072}, {g_login, 1073},
    {g_incoming, 1059}, {g_incoming, 1060}, {g_incoming, 1075}, {g_incoming, 1076},
};

// Pages, labels and group boxes are left out, so their flags are never touched.
bool IsDataControl(ULONG type) {
  return type == DTCT_EDIT || type == DTCT_CHECKBOX || type == DTCT_RADIOBUTTON || type == DTCT_BUTTON ||
         type == DTCT_DDLBX;
}

}  // namespace

// The same rule for the online sheet's pages.
void SetPagesEditable(DTPAGE* lpPages, size_t cPages, BOOL fReadOnly) {
  for (size_t p = 0; p < cPages; ++p)
    for (ULONG i = 0; i < lpPages[p].cctl; ++i) {
      DTCTL& control = lpPages[p].lpctl[i];
      // Flags are overwritten rather than merged, so a call leaves nothing behind from an earlier
      // one. DT_SET_IMMEDIATE has a changed value written to the property at once instead of when
      // the sheet is closed.
      if (IsDataControl(control.ulCtlType))
        control.ulCtlFlags = fReadOnly ? 0 : DT_EDITABLE | DT_SET_IMMEDIATE;
    }
}

// Changes the flags in the static page arrays, which BuildPropDTable later passes on, so it has to
// run before the table is built.
void SetConfigEditable(BOOL fReadOnly) {
  TRACE_PROC("SetConfigEditable");
  SetPagesEditable(g_pages, std::size(g_pages), fReadOnly);
  if (!BrandPreset()) return;
  // Must follow the general pass, which would otherwise make these controls editable again. With a
  // preset and fReadOnly false, login items 1001, 1002 and 1077 stay editable while 1000, 1072 and
  // 1073 go back to 0.
  for (const FixedControl& fixed : kBrandFixed) FindDTCTL(fixed.page, fixed.item)->ulCtlFlags = 0;
}

HRESULT BuildPropDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData) {
  HRESULT hr = S_OK;
  TRACE_FUNC("BuildPropDTable", &hr);
  hr = MyBuildDisplayTable(hInstance, static_cast<UINT>(std::size(g_pages)), g_pages, 0, lppTable, lppTableData);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't build PropDTable, hResult = %lx\n", Hr32(hr));
  return hr;
}

// Finds the service's profile section in two steps: the provider's own section holds
// PR_SERVICE_UID, and that UID opens the section wanted. On success the caller owns the reference
// in lppProfSect.
HRESULT OpenServiceProfile(LPMAPISUP lpMAPISup, ULONG ulFlags, LPPROFSECT* lppProfSect) {
  HRESULT hr = S_OK;
  TRACE_FUNC("OpenServiceProfile", &hr);
  *lppProfSect = nullptr;
  LPPROFSECT own = nullptr;
  // A null UID asks for the caller's own section. It is merely read, so ulFlags is kept for the
  // second open.
  if (FAILED(hr = lpMAPISup->OpenProfileSection(nullptr, 0, &own))) {
    TracePrintf(__FILE__, __LINE__, 0, "OpenProfileSection() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  LPSPropValue uid = nullptr;
  hr = HrGetOneProp(own, PR_SERVICE_UID, &uid);
  // The bytes are used as a MAPIUID below, so the length must be exactly 16; a 12-byte value ends
  // in MAPI_E_CORRUPT_DATA and the second open is skipped.
  if (SUCCEEDED(hr) && uid->Value.bin.cb != sizeof(MAPIUID)) hr = MAPI_E_CORRUPT_DATA;
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "HrGetOneProp() failed, hResult = %lx\n", Hr32(hr));
  } else {
    hr = lpMAPISup->OpenProfileSection(reinterpret_cast<LPMAPIUID>(uid->Value.bin.lpb), ulFlags, lppProfSect);
    if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "OpenProfileSection() failed, hResult = %lx\n", Hr32(hr));
  }
  // Freed after the second open, because the UID passed there points into this buffer.
  // MAPIFreeBuffer accepts null, which covers a failed read.
  MAPIFreeBuffer(uid);
  own->Release();
  return hr;
}
