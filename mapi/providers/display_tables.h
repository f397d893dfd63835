// Display tables of the providers' sheets and details pages, whose texts
// are catalog keys replaced by the catalog's texts when the table is built.
#ifndef ZT_MAPI_PROVIDERS_DISPLAY_TABLES_H
#define ZT_MAPI_PROVIDERS_DISPLAY_TABLES_H

#include "platform/mapi/display_table.h"

// The first control of the array whose item id is ulItemID. Callers name
// controls of their own static pages, which are always there.
LPDTCTL FindDTCTL(LPDTCTL lpControls, ULONG ulItemID);

// BuildDisplayTable with the providers' allocators, then PatchLabels; the
// table data goes to the caller when lppTableData is given.
HRESULT MyBuildDisplayTable(HINSTANCE hInstance, UINT cPages, LPDTPAGE lpPages, ULONG ulFlags,
                            LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData);

// Replaces the label key of every label, check box, group box, button,
// page and radio button row by its catalog text; other rows stay.
void PatchLabels(LPTABLEDATA lpTableData);

// In the row's PR_CONTROL_STRUCTURE, the word number iSlot is the offset of
// the label, its last string: the label becomes the key's catalog text (the
// new binary chained to the row). An offset outside the structure is
// refused and traced, the control left as it is.
void AddLabel(LPTABLEDATA lpTableData, LPSRow lpRow, int iSlot);

#endif
