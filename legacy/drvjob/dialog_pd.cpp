/*
 * Runs a modal dialog step by step: it looks up the template, disables the owner, makes the window
 * hidden, runs the loop, and gives the owner back before destroying the window.
 */
#include "legacy/drvjob/dialog_pd.h"

#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/resources/resource_file.h"

using namespace zt::ui;

CDialogPD::CDialogPD(UINT template_id, HWND* owner)
    : CDialog(template_id, nullptr), m_phOwner(owner), m_hOwnerAtConstruction(owner ? *owner : nullptr) {}

INT_PTR CDialogPD::DoModal() {
  const res::ResourceFile* resources = ModuleResources(AfxGetResourceHandle());
  if (resources == nullptr) return -1;
  const auto found = resources->dialogs.find(static_cast<int>(m_nIDTemplate));
  if (found == resources->dialogs.end()) return -1;
  const bool no_idle_message = found->second.Has("noidlemsg");

  // The handle is read here, not in the constructor, so the variable must still exist now and may
  // have changed since.
  HWND owner = m_phOwner ? *m_phOwner : nullptr;
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  const bool disabled_owner = owner != nullptr && zt::ui::IsWindowEnabled(owner);
  if (disabled_owner) zt::ui::EnableWindow(owner, FALSE);
  m_pParentWnd = owner ? CWnd::FromHandle(owner) : nullptr;

  // -1 means not ended yet; the test below uses it to tell whether the loop is still needed.
  m_nModalResult = -1;
  // A dialog that ended while it was made runs no loop.
  if (CreateHidden(m_nIDTemplate, m_pParentWnd) && m_hWnd != nullptr && m_nModalResult == -1) {
    TRunModalLoop(MLF_SHOWONIDLE | (no_idle_message ? MLF_NOIDLEMSG : 0));
    if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
  }
  const bool was_active = m_hWnd != nullptr && GetForegroundWindow() == m_hWnd;
  // The owner is enabled before the dialog is destroyed, since a disabled window cannot take the
  // activation and another program's window could come to the front.
  if (disabled_owner) zt::ui::EnableWindow(owner, TRUE);
  if (was_active && owner != nullptr) SetForegroundWindow(owner);
  if (m_hWnd != nullptr) DestroyWindow();
  m_hWnd = nullptr;
  return m_nModalResult;
}

int CDialogPD::TRunModalLoop(DWORD flags) { return RunModalLoop(flags); }

BOOL CDialogPD::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}
