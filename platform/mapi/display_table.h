// Display tables: the rows MAPI's property sheets show, one per control of
// each page, built from the pages' control arrays and the dialog templates
// of the module they name. Each row carries the control's type, flags,
// structure (the fixed structure followed by its strings, whose offsets its
// own words give), identifier, and position and size in dialog units.
#ifndef ZT_PLATFORM_MAPI_DISPLAY_TABLE_H
#define ZT_PLATFORM_MAPI_DISPLAY_TABLE_H
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/mapi_spi.h"

// Control types (PR_CONTROL_TYPE).
inline constexpr ULONG DTCT_LABEL = 0;
inline constexpr ULONG DTCT_EDIT = 1;
inline constexpr ULONG DTCT_LBX = 2;
inline constexpr ULONG DTCT_COMBOBOX = 3;
inline constexpr ULONG DTCT_DDLBX = 4;
inline constexpr ULONG DTCT_CHECKBOX = 5;
inline constexpr ULONG DTCT_GROUPBOX = 6;
inline constexpr ULONG DTCT_BUTTON = 7;
inline constexpr ULONG DTCT_PAGE = 8;
inline constexpr ULONG DTCT_RADIOBUTTON = 9;

// Control flags (PR_CONTROL_FLAGS).
inline constexpr ULONG DT_MULTILINE = 0x00000001;
inline constexpr ULONG DT_EDITABLE = 0x00000002;
inline constexpr ULONG DT_REQUIRED = 0x00000004;
inline constexpr ULONG DT_SET_IMMEDIATE = 0x00000008;
inline constexpr ULONG DT_PASSWORD_EDIT = 0x00000010;
inline constexpr ULONG DT_ACCEPT_DBCS = 0x00000020;
inline constexpr ULONG DT_SET_SELECTION = 0x00000040;

// The control structures; a ulb... word is the byte offset of its string
// from the start of the structure.
struct DTBLLABEL {
  ULONG ulbLpszLabelName;
  ULONG ulFlags;
};
struct DTBLEDIT {
  ULONG ulbLpszCharsAllowed;
  ULONG ulFlags;
  ULONG ulNumCharsAllowed;
  ULONG ulPropTag;
};
struct DTBLDDLBX {
  ULONG ulFlags;
  ULONG ulPRDisplayProperty;
  ULONG ulPRSetProperty;
  ULONG ulPRTableName;
};
struct DTBLCHECKBOX {
  ULONG ulbLpszLabel;
  ULONG ulFlags;
  ULONG ulPRPropertyName;
};
struct DTBLGROUPBOX {
  ULONG ulbLpszLabel;
  ULONG ulFlags;
};
struct DTBLBUTTON {
  ULONG ulbLpszLabel;
  ULONG ulFlags;
  ULONG ulPRControl;
};
struct DTBLPAGE {
  ULONG ulbLpszLabel;
  ULONG ulFlags;
  ULONG ulbLpszComponent;
  ULONG ulContext;
};
struct DTBLRADIOBUTTON {
  ULONG ulbLpszLabel;
  ULONG ulFlags;
  ULONG ulcButtons;
  ULONG ulPropTag;
  LONG lReturnValue;
};

// One control of a page: its item id is the id of its control in the
// page's dialog template.
struct DTCTL {
  ULONG ulCtlType;
  ULONG ulCtlFlags;
  LPBYTE lpbNotif;
  ULONG cbNotif;
  LPSTR lpszFilter;  // the characters an edit accepts ("*": any)
  ULONG ulItemID;
  union {
    LPVOID lpv;
    DTBLLABEL* lplabel;
    DTBLEDIT* lpedit;
    DTBLDDLBX* lpddlbx;
    DTBLCHECKBOX* lpcheckbox;
    DTBLGROUPBOX* lpgroupbox;
    DTBLBUTTON* lpbutton;
    DTBLPAGE* lppage;
    DTBLRADIOBUTTON* lpradiobutton;
  } ctl;
};
using LPDTCTL = DTCTL*;

// A page: its controls (the page control among them) and its dialog
// template, named by MAKEINTRESOURCE of its id.
struct DTPAGE {
  ULONG cctl;
  LPSTR lpszResourceName;
  union {
    LPSTR lpszComponent;
    ULONG ulItemID;
  };
  LPDTCTL lpctl;
};
using LPDTPAGE = DTPAGE*;

inline LPSTR MAKEINTRESOURCE(int id) {
  return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(static_cast<unsigned short>(id)));
}
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// The display table of the pages in *lppTable, and its table data in
// *lppTblData when that is given. Labels, check boxes, group boxes, buttons
// and radio buttons take their text, every control its position and size,
// from its control in the page's template; a page takes the template's
// caption. Memory of the rows comes from the allocators given.
// MAPI_E_NOT_FOUND when the module has no such template, MAPI_E_NO_SUPPORT
// for a control type that is not built here, MAPI_E_BAD_CHARWIDTH for
// MAPI_UNICODE.
HRESULT BuildDisplayTable(LPALLOCATEBUFFER lpAllocateBuffer, LPALLOCATEMORE lpAllocateMore,
                          LPFREEBUFFER lpFreeBuffer, LPMALLOC lpMalloc, HINSTANCE hInstance, UINT cPages,
                          LPDTPAGE lpPage, ULONG ulFlags, LPMAPITABLE* lppTable, LPTABLEDATA* lppTblData);

namespace zt::mapi {

// What PR_CONTROL_ID of a display-table row names: the module and template
// of its page and its item id there.
struct DisplayControlId {
  HINSTANCE module;
  ULONG templateId;
  ULONG itemId;
};
// False when the binary is no control identifier of ours.
bool ReadControlId(const SBinary& bin, DisplayControlId* id);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
