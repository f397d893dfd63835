// The details pages of the containers (a label for the roots; name, rights
// and the delete or member button for telebooks and groups) and the two
// buttons on them.
#include <iterator>
#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/ab_container.h"
#include "mapi/providers/control_button.h"
#include "mapi/providers/display_tables.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/online_settings.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/trace_aids.h"
#include "platform/mapi/support.h"

namespace {

// These numbers go through MAKEINTRESOURCE in Page(), so each must name a dialog template in the
// module whose instance DetailsTable passes on.
constexpr ULONG kTemplateNoDetails = 109;
constexpr ULONG kTemplateTbook = 110;
constexpr ULONG kTemplateRightsUser = 112;
constexpr ULONG kTemplateRightsGroup = 113;
constexpr ULONG kTemplateRightsOther = 114;
constexpr ULONG kTemplateTgroup = 115;

DTBLPAGE g_page{sizeof(DTBLPAGE), 0, 0, 0};
DTBLLABEL g_label{sizeof(DTBLLABEL), 0};
DTBLEDIT g_name{sizeof(DTBLEDIT), 0, kContainerNameChars, PR_DISPLAY_NAME};
// A display table button is bound to an object property, not to a callback: pressing it makes the
// sheet open this tag through OpenProperty, which answers with the object made by
// NewContainerButton.
DTBLBUTTON g_delete{sizeof(DTBLBUTTON), 0, PR_ZT_DELETE_BUTTON};
DTBLBUTTON g_member{sizeof(DTBLBUTTON), 0, PR_ZT_MEMBER_BUTTON};
// The three tags are the column shown in the list, the property that receives the key of the
// chosen row, and the table that fills the list. OpenProperty answers the last one with
// BuildUserTable here and with BuildGroupTable for g_ownerGroup.
DTBLDDLBX g_owner{0, PR_DISPLAY_NAME, PR_ZT_USER_KEY, PR_ZT_USER_TABLE};
DTBLDDLBX g_ownerGroup{0, PR_DISPLAY_NAME, PR_ZT_GROUP_KEY, PR_ZT_GROUP_TABLE};
DTBLCHECKBOX g_rights[kRightsCount];
// An array rather than a literal, because the filter member of DTCTL is a pointer to writable
// text. The filter "*" admits any character into the name edit.
char g_anyCharacter[] = "*";

// Control ids must match the dialog templates. The six boxes take 1046 to 1051, which exactly
// fills the gap between kOwnerList and kGroupList; a seventh would collide with 1052.
constexpr ULONG kNameEdit = 1007, kDeleteButton = 1058, kMemberButton = 1054, kOwnerList = 1045, kGroupList = 1052,
                kFirstRightBox = 1046;

DTCTL g_noDetails[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_page}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1003, {&g_label}},
};
DTCTL g_tbook[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_page}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, kNameEdit, {&g_name}},
    {DTCT_BUTTON, 0, nullptr, 0, nullptr, kDeleteButton, {&g_delete}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1003, {&g_label}},
};
DTCTL g_tgroup[] = {
    {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_page}},
    {DTCT_EDIT, 0, nullptr, 0, g_anyCharacter, kNameEdit, {&g_name}},
    {DTCT_BUTTON, 0, nullptr, 0, nullptr, kMemberButton, {&g_member}},
    {DTCT_LABEL, 0, nullptr, 0, nullptr, 1003, {&g_label}},
};
// Each rights page: its list (none for the others), six boxes, a label.
DTCTL g_rightsUser[1 + 1 + kRightsPerByte + 1];
DTCTL g_rightsGroup[1 + 1 + kRightsPerByte + 1];
// The page for the others has neither list nor label, so with six rights it holds 7 controls where
// the other two rights pages hold 9.
DTCTL g_rightsOther[1 + kRightsPerByte];

// Fills the rights pages once during static initialisation, since their controls follow from
// arithmetic. The page arrays below keep only addresses and sizes, so they do not depend on this
// having run first. The result tells whether each fill matched its array exactly.
[[maybe_unused]] const bool g_rightsPagesBuilt = [] {
  for (ULONG i = 0; i < kRightsCount; ++i) g_rights[i] = {sizeof(DTBLCHECKBOX), 0, RightsPropTag(i)};
  auto fill = [](DTCTL* page, DTCTL* list, ULONG party) {
    size_t n = 0;
    page[n++] = {DTCT_PAGE, 0, nullptr, 0, nullptr, 0, {&g_page}};
    if (list) page[n++] = *list;
    // Each party owns a run of kRightsPerByte entries in g_rights, while the control ids start
    // again on every page. Party 1, bit 2 uses g_rights[8] and control 1048.
    for (ULONG bit = 0; bit < kRightsPerByte; ++bit)
      page[n++] = {DTCT_CHECKBOX, 0, nullptr, 0, nullptr, kFirstRightBox + bit,
                   {&g_rights[party * kRightsPerByte + bit]}};
    if (list) page[n++] = {DTCT_LABEL, 0, nullptr, 0, nullptr, 1003, {&g_label}};
    return n;
  };
  DTCTL owner{DTCT_DDLBX, 0, nullptr, 0, nullptr, kOwnerList, {&g_owner}};
  DTCTL group{DTCT_DDLBX, 0, nullptr, 0, nullptr, kGroupList, {&g_ownerGroup}};
  return fill(g_rightsUser, &owner, 0) == std::size(g_rightsUser) &&
         fill(g_rightsGroup, &group, 1) == std::size(g_rightsGroup) &&
         fill(g_rightsOther, nullptr, 2) == std::size(g_rightsOther);
}();

// The count is deduced from the array, so cctl stays right when a control is added. Only the
// pointer is kept, so flags changed in the array later still show in the page.
template <size_t n>
constexpr DTPAGE Page(DTCTL (&controls)[n], ULONG id) {
  return {static_cast<ULONG>(n), MAKEINTRESOURCE(id), {nullptr}, controls};
}

DTPAGE g_noDetailsPages[] = {Page(g_noDetails, kTemplateNoDetails)};
// Both sheets point at the same three rights pages; a change to one of those control arrays
// appears for telebooks and groups alike.
DTPAGE g_tbookPages[] = {Page(g_tbook, kTemplateTbook), Page(g_rightsUser, kTemplateRightsUser),
                         Page(g_rightsGroup, kTemplateRightsGroup), Page(g_rightsOther, kTemplateRightsOther)};
DTPAGE g_tgroupPages[] = {Page(g_tgroup, kTemplateTgroup), Page(g_rightsUser, kTemplateRightsUser),
                          Page(g_rightsGroup, kTemplateRightsGroup), Page(g_rightsOther, kTemplateRightsOther)};

// The name and the button set at once; the lists and boxes of the rights
// pages editable.
void SetContainerPagesEditable() {
  // The inner loop takes its bound from g_tbookPages for both sheets, so the two arrays must keep
  // the same number of pages (four now). The shared rights pages are visited twice, with the same
  // result.
  for (DTPAGE* pages : {g_tbookPages, g_tgroupPages})
    for (size_t p = 0; p < std::size(g_tbookPages); ++p)
      for (ULONG i = 0; i < pages[p].cctl; ++i) {
        DTCTL& control = pages[p].lpctl[i];
        if (control.ulCtlType == DTCT_EDIT || control.ulCtlType == DTCT_BUTTON)
          control.ulCtlFlags = DT_EDITABLE | DT_SET_IMMEDIATE;
        else if (control.ulCtlType == DTCT_DDLBX || control.ulCtlType == DTCT_CHECKBOX)
          control.ulCtlFlags = DT_EDITABLE;
      }
}

class CDeleteButton final : public CButton {
 public:
  // The button holds a reference, so the container outlives the sheet's use of the button whatever
  // order the objects are released in.
  explicit CDeleteButton(CABContainer* pContainer) : m_pContainer(pContainer) { m_pContainer->AddRef(); }
  ~CDeleteButton() override { m_pContainer->Release(); }

  // Deletes the telebook and closes the sheet as its Cancel would: nothing
  // on the pages is saved.
  HRESULT Pressed(ULONG ulUIParam) override {
    HRESULT hr = S_OK;
    TRACE_FUNC("CDeleteButton::Pressed", &hr);
    SuspendPropTrace();
    LPSPropValue entryID = nullptr;
    hr = HrGetOneProp(m_pContainer, PR_ENTRYID, &entryID);
    // Resumed before the result is tested, so the failure path leaves the trace balanced too.
    ResumePropTrace();
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "can't get PR_ENTRYID, hResult = %lx", Hr32(hr));
      return hr;
    }
    // The list only borrows the bytes inside entryID, so that buffer may be freed only after
    // DeleteEntries has returned.
    ENTRYLIST list{1, &entryID->Value.bin};
    hr = m_pContainer->DeleteEntries(&list, 0);
    gFreeBuff(entryID);
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "can't delete entries, hResult = %lx", Hr32(hr));
      return hr;
    }
    // Reached only after a successful delete; on a failure the sheet stays open and the caller
    // gets the error.
    zt::mapi::CancelSheetOf(ulUIParam);
    return hr = S_OK;
  }

 private:
  CABContainer* m_pContainer;
};

class CMemberButton final : public CButton {
 public:
  explicit CMemberButton(CABContainer* pContainer) : m_pContainer(pContainer) { m_pContainer->AddRef(); }
  ~CMemberButton() override { m_pContainer->Release(); }

  HRESULT Pressed(ULONG ulUIParam) override { return m_pContainer->DoMemberDialog(ulUIParam); }

 private:
  CABContainer* m_pContainer;
};

}  // namespace

// Any tag but the delete button's yields the member button, so callers must pass one of the two.
// Returns null when memory runs out; OpenProperty adds the reference it hands out.
CButton* NewContainerButton(ULONG ulPropTag, CABContainer* pContainer) {
  if (ulPropTag == PR_ZT_DELETE_BUTTON) return new (std::nothrow) CDeleteButton(pContainer);
  return new (std::nothrow) CMemberButton(pContainer);
}

HRESULT CABContainer::DetailsTable(LPMAPITABLE* lppTable) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::DetailsTable", &hr);
  // The flags have to be in the shared arrays before a table is built from them. Repeating this on
  // every call is harmless because it writes the same values.
  SetContainerPagesEditable();
  const HINSTANCE instance = m_pLogon->Instance();
  switch (Kind()) {
    case ROOT_CONT:
    case PHONEBOOK_ROOT_CONT:
    case PHONEGROUP_ROOT_CONT:
      hr = MyBuildDisplayTable(instance, 1, g_noDetailsPages, 0, lppTable, nullptr);
      if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't build NoDetailsDTable, hResult = %lx", Hr32(hr));
      return hr;
    case TBOOK_CONT:
      hr = MyBuildDisplayTable(instance, static_cast<UINT>(std::size(g_tbookPages)), g_tbookPages, 0, lppTable,
                               nullptr);
      if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't build TBookDTable, hResult = %lx", Hr32(hr));
      return hr;
    case TGROUP_CONT:
      hr = MyBuildDisplayTable(instance, static_cast<UINT>(std::size(g_tgroupPages)), g_tgroupPages, 0, lppTable,
                               nullptr);
      if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't build TGroupDTable, hResult = %lx", Hr32(hr));
      return hr;
    default:
      // Assigned as well as returned, because TRACE_FUNC was given the address of hr.
      return hr = MAPI_E_NOT_FOUND;
  }
}
