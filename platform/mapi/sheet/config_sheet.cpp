/*
 * Runs a display table as a modal property sheet and writes the user's edits back to the object
 * behind it. The table is read into page descriptions first, each description becomes a page bound
 * to the same object, and on OK the sheet gathers the changes of its pages into one SetProps call
 * before it saves. The pages keep references to their descriptions, so those have to outlive the
 * sheet. A static object hands these functions to the support objects at load and takes them back
 * at unload.
 */
#include "platform/mapi/sheet/config_sheet.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/sheet/address_dialog.h"
#include "platform/mapi/sheet/display_table_page.h"
#include "platform/mapi/support.h"
#include "platform/ui/dialog/modules.h"

namespace zt::mapi {
namespace {

using zt::ui::CPropertySheet;
using zt::ui::CWnd;

class CDisplayTableSheet : public CPropertySheet {
 public:
  CDisplayTableSheet(const std::string& title, CWnd* parent, UINT top, LPMAPIPROP props)
      : CPropertySheet(title, parent, top), title_(title), props_(props) {
    m_psh.dwFlags |= zt::ui::PSH_NOAPPLYNOW;
  }
  std::vector<std::unique_ptr<CDisplayTablePage>> pages;

 protected:
  // Written and saved before the sheet ends; a failure keeps it open.
  void OnOK() override {
    // The active page may veto: if its OnKillActive returns false, nothing is collected or written
    // and the sheet stays open.
    if (zt::ui::CPropertyPage* active = GetActivePage(); active && active->m_hWnd && !active->OnKillActive()) return;
    std::vector<OwnedValue> changes;
    for (auto& page : pages) page->TakeChanges(&changes);
    std::vector<SPropValue> values;
    // Each view points into the strings held by changes, so that vector must stay untouched until
    // SetProps has returned.
    for (const OwnedValue& change : changes) values.push_back(change.View());
    // SaveChanges runs even when nothing is left to set, because controls with DT_SET_IMMEDIATE
    // have already put their values on the object and these still need saving.
    HRESULT hr = values.empty() ? S_OK : props_->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr);
    if (SUCCEEDED(hr)) hr = props_->SaveChanges(KEEP_OPEN_READWRITE);
    if (FAILED(hr)) {
      ShowFailure(hr);
      return;
    }
    CPropertySheet::OnOK();
  }

 private:
  void ShowFailure(HRESULT hr) {
    LPMAPIERROR error = nullptr;
    std::string text;
    if (SUCCEEDED(props_->GetLastError(hr, 0, &error)) && error && error->lpszError) text = error->lpszError;
    MAPIFreeBuffer(error);
    if (text.empty()) {
      char fallback[96];
      // The inner cast to ULONG keeps a negative code at eight digits; widened directly to a
      // 64-bit long, 0x80004005 would print as 0xFFFFFFFF80004005.
      std::snprintf(fallback, sizeof fallback, "Die Einstellungen wurden nicht gespeichert (Fehler 0x%08lX).",
                    static_cast<unsigned long>(static_cast<ULONG>(hr)));
      text = fallback;
    }
    zt::ui::MessageBox(m_hWnd, text.c_str(), title_.c_str(), MB_OK | zt::ui::MB_ICONSTOP);
  }

  std::string title_;
  LPMAPIPROP props_;
};

}  // namespace

HRESULT ShowConfigSheet(ULONG ulUIParam, ULONG ulFlags, LPSTR lpszTitle, LPMAPITABLE lpDisplayTable,
                        LPMAPIPROP lpConfigData, ULONG ulTopPage) {
  if (lpDisplayTable == nullptr || lpConfigData == nullptr) return MAPI_E_INVALID_PARAMETER;
  if (ulFlags & MAPI_UNICODE) return MAPI_E_BAD_CHARWIDTH;
  std::vector<DisplayPage> rows;
  if (HRESULT hr = ReadDisplayPages(lpDisplayTable, &rows); FAILED(hr)) return hr;
  // The resource module is taken from rows.front() below, so an empty table has to stop here.
  if (rows.empty()) return MAPI_E_INVALID_PARAMETER;

  auto* owner = reinterpret_cast<zt::ui::HWND>(static_cast<std::uintptr_t>(ulUIParam));
  CDisplayTableSheet sheet(lpszTitle ? lpszTitle : "", ulUIParam ? CWnd::FromHandle(owner) : nullptr, ulTopPage,
                           lpConfigData);
  for (const DisplayPage& page : rows) {
    // The sheet gets a raw pointer; with each page in its own allocation, growth of the vector
    // does not move it. Rows must not change from here on.
    sheet.pages.push_back(std::make_unique<CDisplayTablePage>(page, lpConfigData));
    sheet.AddPage(sheet.pages.back().get());
  }
  // The pages' templates are the table's module's.
  const zt::ui::HINSTANCE previous = zt::ui::AfxGetResourceHandle();
  // The resource handle is global state, so it is switched for the modal run and put back before
  // the result is looked at. The first page's module serves all pages.
  zt::ui::AfxSetResourceHandle(static_cast<zt::ui::HINSTANCE>(rows.front().module));
  const auto result = sheet.DoModal();
  zt::ui::AfxSetResourceHandle(previous);
  if (result == IDOK) return S_OK;
  if (result == IDCANCEL) return MAPI_E_USER_CANCEL;
  return MAPI_E_NOT_FOUND;  // a page's template is missing
}

void CancelSheetOfPage(ULONG ulUIParam) {
  auto* window = reinterpret_cast<zt::ui::HWND>(static_cast<std::uintptr_t>(ulUIParam));
  // A handle without a permanent window object, or one whose object is not a property page, ends
  // as null here and the call does nothing.
  auto* page = dynamic_cast<zt::ui::CPropertyPage*>(CWnd::FromHandlePermanent(window));
  if (page && page->Sheet()) page->Sheet()->EndDialog(IDCANCEL);
}

void InstallConfigSheet() {
  SetConfigSheetRunner(&ShowConfigSheet);
  SetSheetCanceller(&CancelSheetOfPage);
}

namespace {
// Loading the library gives the support objects the sheet and the address
// dialog; unloading takes them back.
struct Installed {
  Installed() {
    InstallConfigSheet();
    InstallAddressDialog();
  }
  ~Installed() {
    SetConfigSheetRunner(nullptr);
    SetSheetCanceller(nullptr);
    SetAddressDialogRunner(nullptr);
  }
} installed;
}  // namespace

}  // namespace zt::mapi
