// The send options' details page and which of its controls may be edited.
#include <iterator>

#include "common/trace/trace.h"
#include "mapi/providers/display_tables.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/send_options.h"
#include "mapi/providers/trace_aids.h"

namespace {

constexpr ULONG kTemplateSendOptions = 105;

DTBLPAGE g_page{sizeof(DTBLPAGE), 0, 0, 0};
DTBLLABEL g_label{sizeof(DTBLLABEL), 0};
DTBLGROUPBOX g_group{sizeof(DTBLGROUPBOX), 0};

// The 2 is the number of buttons in the group, which MAPI expects one after the other in the
// control table. Both write the same property, and the last value is what it takes when the button
// is chosen.
DTBLRADIOBUTTON g_sendNow{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_SEND_MODE, 0};
DTBLRADIOBUTTON g_sendAtNight{sizeof(DTBLRADIOBUTTON), 0, 2, PR_ZT_SEND_MODE, 1};
// The third value limits the characters typed: 10 for the date, 9 for the time, one for the retry
// count.
DTBLEDIT g_date{sizeof(DTBLEDIT), 0, 10, PR_ZT_SEND_DATE_TEXT};
DTBLEDIT g_time{sizeof(DTBLEDIT), 0, 9, PR_ZT_SEND_TIME_TEXT};
DTBLEDIT g_retries{sizeof(DTBLEDIT), 0, 1, PR_ZT_RETRY_COUNT_TEXT};
// As is, normal, fine from left to right.
DTBLRADIOBUTTON g_asIs{sizeof(DTBLRADIOBUTTON), 0, 3, PR_ZT_RESOLUTION, 0};
// The buttons' order on the page is not that of their values: the middle one stores 2, the right
// one 1.
DTBLRADIOBUTTON g_normal{sizeof(DTBLRADIOBUTTON), 0, 3, PR_ZT_RESOLUTION, 2};
DTBLRADIOBUTTON g_fine{sizeof(DTBLRADIOBUTTON), 0, 3, PR_ZT_RESOLUTION, 1};

char g_anyCharacter[] = "*";
// With the one-character limit of g_retries, this filter lets a user type 1 to 9 but not 0.
char g_digit[] = "[1-9]";

// The page entry leads, as a display table requires, and the radio buttons of a group stay
// adjacent. Each number must match its control in the dialog template.
DTCTL g_controls[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_page}},
    {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1019, {&g_group}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1022, {&g_sendNow}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1023, {&g_sendAtNight}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1024, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1020, {&g_date}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1025, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1021, {&g_time}},
    {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1026, {&g_group}},
    {DTCT_EDIT, 0, nullptr, 0, g_digit, 1027, {&g_retries}},
    {DTCT_GROUPBOX, 0, nullptr, 0, nullptr, 1029, {&g_group}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1030, {&g_asIs}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1031, {&g_normal}},
    {DTCT_RADIOBUTTON, 0, nullptr, 0, nullptr, 1032, {&g_fine}},
};

DTPAGE g_pages[] = {
    {static_cast<ULONG>(std::size(g_controls)), MAKEINTRESOURCE(kTemplateSendOptions), {nullptr}, g_controls},
};

}  // namespace

// Works on the same process-wide g_pages that BuildSndOptDTable builds from, so the state belongs
// to the page and not to one options object.
void SetSndOptEditable(BOOL fReadOnly) {
  TRACE_PROC("SetSndOptEditable");
  SetPagesEditable(g_pages, std::size(g_pages), fReadOnly);
}

HRESULT BuildSndOptDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData) {
  HRESULT hr = S_OK;
  TRACE_FUNC("BuildSndOptDTable", &hr);
  hr = MyBuildDisplayTable(hInstance, static_cast<UINT>(std::size(g_pages)), g_pages, 0, lppTable, lppTableData);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't build SndOptDTable, hResult = %lx\n", Hr32(hr));
  return hr;
}
