// The online sheet's four pages and which of their controls may be edited.
#include <iterator>

#include "common/trace/trace.h"
#include "mapi/providers/display_tables.h"
#include "mapi/providers/online_settings.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/trace_aids.h"

namespace {

constexpr ULONG kTemplatePassword = 122;
constexpr ULONG kTemplateAlias = 123;
constexpr ULONG kTemplateAction = 124;
constexpr ULONG kTemplateDispatch = 125;

DTBLPAGE g_pageAlias{sizeof(DTBLPAGE), 0, 0, 0};
DTBLPAGE g_pageAction{sizeof(DTBLPAGE), 0, 0, 0};
DTBLPAGE g_pagePassword{sizeof(DTBLPAGE), 0, 0, 0};
DTBLPAGE g_pageDispatch{sizeof(DTBLPAGE), 0, 0, 0};
// One description serves the labels of all four pages, since a label is tied to no property; its
// text comes from the dialog template.
DTBLLABEL g_label{sizeof(DTBLLABEL), 0};

// A drop-down list shows the display names of the table in its last property and sets the key
// property from the chosen row.
DTBLDDLBX g_substitute{0, PR_DISPLAY_NAME, PR_ZT_USER_KEY, PR_ZT_USER_TABLE};
DTBLCHECKBOX g_keepCopy{sizeof(DTBLCHECKBOX), 0, PR_ZT_KEEP_COPY};
DTBLDDLBX g_printer{0, PR_DISPLAY_NAME, PR_ZT_PRINTER_KEY, PR_ZT_PRINTER_TABLE};
// The 20 limits how many characters can be typed.
DTBLEDIT g_newPassword{sizeof(DTBLEDIT), 0, 20, PR_ZT_PASSWORD};
DTBLEDIT g_checkPassword{sizeof(DTBLEDIT), 0, 20, PR_ZT_PASSWORD_CHECK};
DTBLDDLBX g_dispatchUser{0, PR_DISPLAY_NAME, PR_ZT_DISPATCH_USER_KEY, PR_ZT_DISPATCH_USER_TABLE};
DTBLEDIT g_dispatchPassword{sizeof(DTBLEDIT), 0, 20, PR_ZT_DISPATCH_PASSWORD};

constexpr size_t kActions = std::size(kOnlineActions);
// Filled when the action page is built. They have static storage because the page's controls keep
// pointers to them.
DTBLCHECKBOX g_actions[kActions];

// The edit controls' filter, letting any character through. It is an array rather than a literal
// because the control structure takes a writable string pointer.
char g_anyCharacter[] = "*";

// The page control comes first, followed by its controls; the number before each description is
// the control's ID in the dialog template.
DTCTL g_alias[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageAlias}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1081, {&g_label}},
    {DTCT_DDLBX, 0, nullptr, 0, nullptr, 1080, {&g_substitute}},
    {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, 1046, {&g_keepCopy}},
};
// The page control, seven labels, the twelve boxes, the printer's label and list.
DTCTL g_action[1 + 4 + 3 + kActions + 2];
DTCTL g_password[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pagePassword}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1082, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1078, {&g_newPassword}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1083, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1079, {&g_checkPassword}},
};
DTCTL g_dispatch[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageDispatch}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1104, {&g_label}},
    {DTCT_DDLBX, 0, nullptr, 0, nullptr, 1103, {&g_dispatchUser}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1105, {&g_label}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, 1102, {&g_dispatchPassword}},
};

// The action page from the action table: labels of the columns and rows,
// a box for each action.
[[maybe_unused]] const bool g_actionPageBuilt = [] {
  // Running index into g_action, whose size must equal what is added here: 1 page, 7 labels,
  // kActions boxes, then 1 label and 1 list. A new control needs a larger array, or the writes
  // pass its end.
  size_t n = 0;
  g_action[n++] = {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_pageAction}};
  for (ULONG label : {1054u, 1055u, 1056u, 1057u, 1058u, 1089u, 1091u})
    g_action[n++] = {DTCT_LABEL, 0, nullptr, 0, nullptr, label, {&g_label}};
  for (size_t i = 0; i < kActions; ++i) {
    g_actions[i] = {sizeof(DTBLCHECKBOX), 0, kOnlineActions[i].ulPropTag};
    g_action[n++] = {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, kOnlineActions[i].ulItemID, {&g_actions[i]}};
  }
  g_action[n++] = {DTCT_LABEL, 0, nullptr, 0, nullptr, 1098, {&g_label}};
  g_action[n++] = {DTCT_DDLBX, 0, nullptr, 0, nullptr, 1099, {&g_printer}};
  return n == std::size(g_action);
}();

// Holds only the arrays' addresses and sizes, so it does not depend on the action page having been
// filled already.
DTPAGE g_pages[] = {
    {static_cast<ULONG>(std::size(g_alias)), MAKEINTRESOURCE(kTemplateAlias), {nullptr}, g_alias},
    {static_cast<ULONG>(std::size(g_action)), MAKEINTRESOURCE(kTemplateAction), {nullptr}, g_action},
    {static_cast<ULONG>(std::size(g_password)), MAKEINTRESOURCE(kTemplatePassword), {nullptr}, g_password},
    {static_cast<ULONG>(std::size(g_dispatch)), MAKEINTRESOURCE(kTemplateDispatch), {nullptr}, g_dispatch},
};

}  // namespace

// The argument means read-only despite the function's name; COnlineButton::Pressed passes FALSE.
// It changes the shared g_pages, so the setting stays until the next call.
void SetOnlineEditable(BOOL fReadOnly) {
  TRACE_PROC("SetOnlineEditable");
  SetPagesEditable(g_pages, std::size(g_pages), fReadOnly);
  // The brand's restriction comes after the general setting so that it has the last word. The
  // lookup's result is used unchecked: g_action got a box for each entry of the same action table,
  // so the ID is there.
  if (!BrandPreset()) return;
  // The brand's server takes only the print actions from its users.
  for (const OnlineAction& action : kOnlineActions)
    if (!(action.lBit & kPrintActionBits)) FindDTCTL(g_action, action.ulItemID)->ulCtlFlags = 0;
}

// The display table and its data go to the caller, who releases both, as COnlineButton::Pressed
// does after the sheet closes.
HRESULT BuildOnlineDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData) {
  HRESULT hr = S_OK;
  TRACE_FUNC("BuildOnlineDTable", &hr);
  hr = MyBuildDisplayTable(hInstance, static_cast<UINT>(std::size(g_pages)), g_pages, 0, lppTable, lppTableData);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't build OnlineDTable, hResult = %lx\n", Hr32(hr));
  return hr;
}
