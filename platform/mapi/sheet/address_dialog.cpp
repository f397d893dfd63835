/*
 * Runs a modal dialog in which the user picks recipients from address book containers, and returns
 * the result as a new address list. ShowAddressDialog checks the parameters, reads the containers
 * and copies the caller's list before any window opens, so a failure up to there leaves that list
 * alone. The dialog then works on its own copies: Show fills listed_ from the chosen container,
 * AddSelected copies entries from listed_ into the well, and ResolveWell looks up names through
 * the container still held in shown_. After OK the well becomes the new list, and the caller's old
 * list is freed once the new one exists.
 */
#include "platform/mapi/sheet/address_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/property_tags.h"
#include "platform/mapi/sheet/address_lists.h"
#include "platform/mapi/support.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/modules.h"

namespace zt::mapi {
namespace {

using zt::ui::CWnd;
using zt::ui::HIWORD;
using zt::ui::LOWORD;
using zt::ui::LPARAM;
using zt::ui::LRESULT;
using zt::ui::WPARAM;

constexpr UINT kTemplate = 100;
// Control ids of the template kTemplate; they must match the ids given there.
constexpr int kContainers = 1002, kListed = 1004, kAdd = 1005, kRemove = 1006, kWellTitle = 1007, kWell = 1008;
// Flags the dialog accepts; ShowAddressDialog refuses other bits before it builds anything.
constexpr ULONG kBuiltFlags = DIALOG_MODAL | AB_SELECTONLY | AB_RESOLVE;

// A container opened through the support object, as a container.
HRESULT OpenContainer(IMAPISupport* support, std::vector<BYTE> id, LPMAPICONTAINER* out) {
  *out = nullptr;
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  HRESULT hr = support->OpenEntry(static_cast<ULONG>(id.size()), reinterpret_cast<LPENTRYID>(id.data()),
                                  &IID_IMAPIContainer, 0, &type, &unknown);
  if (FAILED(hr)) return hr;
  // On success the caller gets a reference of its own from QueryInterface and must release it; the
  // one from OpenEntry is dropped either way.
  hr = unknown->QueryInterface(IID_IMAPIContainer, reinterpret_cast<void**>(out));
  unknown->Release();
  return hr;
}

// The window over the containers and the well. It borrows the support object and the ADRPARM
// without taking a reference or a copy, so both must outlive it; ShowAddressDialog keeps it on its
// own stack for that. Positions in the three list controls serve directly as indexes into
// containers_, listed_ and well, so the controls must keep the order in which entries are added; a
// sorting control would pick the wrong entry.
class AddressDialog : public zt::ui::CDialog {
 public:
  AddressDialog(IMAPISupport* support, const ADRPARM& parms, std::vector<BrowsedContainer> containers, size_t start,
                std::vector<Recipient> well, CWnd* parent)
      : CDialog(kTemplate, parent),
        well(std::move(well)),
        support_(support),
        parms_(parms),
        containers_(std::move(containers)),
        start_(start) {}
  ~AddressDialog() override { Close(); }

  // Public because ShowAddressDialog reads the result from it after DoModal has returned.
  std::vector<Recipient> well;

 protected:
  BOOL OnInitDialog() override {
    SetWindowText(parms_.lpszCaption ? parms_.lpszCaption : "Adressbuch");
    const bool titled = parms_.lppszDestTitles && parms_.lppszDestTitles[0];
    SetDlgItemText(kWellTitle, titled ? parms_.lppszDestTitles[0] : "&An:");
    // Indentation is relative to the shallowest container, so a hierarchy that begins at depth 1
    // is not shifted. With depths 1, 2 and 3 the names get 0, 2 and 4 spaces.
    LONG shallowest = containers_.empty() ? 0 : containers_.front().depth;
    for (const BrowsedContainer& c : containers_) shallowest = std::min(shallowest, c.depth);
    // Deeper containers are indented below those that hold them.
    for (const BrowsedContainer& c : containers_) {
      const std::string shown = std::string(2 * static_cast<size_t>(std::max<LONG>(c.depth - shallowest, 0)), ' ') + c.name;
      SendDlgItemMessage(kContainers, zt::ui::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    if (!containers_.empty()) {
      SendDlgItemMessage(kContainers, zt::ui::CB_SETCURSEL, start_);
      // Lists the start container directly, without relying on a CBN_SELCHANGE for a selection
      // made by the code.
      Show(start_);
    }
    FillWell(0);
    if (CWnd* focus = GetDlgItem(kWell)) focus->SetFocus();
    // FALSE tells the dialog manager that the focus has been set here, so it does not move it to
    // the first control.
    return FALSE;
  }

  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override {
    const int id = LOWORD(wparam);
    const UINT code = HIWORD(wparam);
    if (id == kContainers && code == zt::ui::CBN_SELCHANGE) {
      const LRESULT chosen = SendDlgItemMessage(kContainers, zt::ui::CB_GETCURSEL);
      // A negative result means that nothing is selected.
      if (chosen >= 0) Show(static_cast<size_t>(chosen));
      return TRUE;
    }
    if ((id == kAdd && code == zt::ui::BN_CLICKED) || (id == kListed && code == zt::ui::LBN_DBLCLK)) {
      AddSelected();
      return TRUE;
    }
    if (id == kRemove && code == zt::ui::BN_CLICKED) {
      RemoveSelected();
      return TRUE;
    }
    return CDialog::OnCommand(wparam, lparam);
  }

  void OnOK() override {
    // Returning without CDialog::OnOK keeps the dialog open, so the user can remove or replace the
    // name that was not found.
    if ((parms_.ulFlags & AB_RESOLVE) && !ResolveWell()) return;
    CDialog::OnOK();
  }

 private:
  void Close() {
    if (shown_) shown_->Release();
    shown_ = nullptr;
  }

  // The recipients of the container, listed; a container that cannot be
  // read says so and lists none.
  void Show(size_t index) {
    // The previous container is released first, because OpenContainer overwrites shown_ without
    // looking at it.
    Close();
    listed_.clear();
    SendDlgItemMessage(kListed, zt::ui::LB_RESETCONTENT);
    if (index >= containers_.size()) return;
    HRESULT hr = OpenContainer(support_, containers_[index].entryId, &shown_);
    if (SUCCEEDED(hr)) hr = ReadRecipients(shown_, parms_.lpContRestriction, &listed_);
    if (FAILED(hr)) {
      // ReadRecipients may have stored some rows before it failed, and these must not stay
      // selectable behind an empty control. The container itself remains open in shown_ if opening
      // it succeeded, so ResolveWell can still ask it for names.
      listed_.clear();
      char code[16];
      std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(static_cast<ULONG>(hr)));
      const std::string text = "Die Einträge von \"" + containers_[index].name +
                               "\" können nicht gelesen werden (Fehler 0x" + code + ").";
      MessageBox(text.c_str(), WindowCaption().c_str(), MB_OK | zt::ui::MB_ICONSTOP);
      return;
    }
    for (const Recipient& r : listed_)
      SendDlgItemMessage(kListed, zt::ui::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.Name().c_str()));
    if (!listed_.empty()) SendDlgItemMessage(kListed, zt::ui::LB_SETCURSEL, 0);
  }

  std::string WindowCaption() const { return GetWindowText(); }

  // The single well takes the first destination type, or MAPI_TO when the caller gives none.
  ULONG WellType() const { return parms_.lpulDestComps ? parms_.lpulDestComps[0] : MAPI_TO; }

  // Rebuilds the control from the well, and must follow each change to it so that positions and
  // indexes agree. The selection is clamped to the last entry.
  void FillWell(size_t select) {
    SendDlgItemMessage(kWell, zt::ui::LB_RESETCONTENT);
    for (const Recipient& r : well)
      SendDlgItemMessage(kWell, zt::ui::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.Name().c_str()));
    if (!well.empty()) SendDlgItemMessage(kWell, zt::ui::LB_SETCURSEL, std::min(select, well.size() - 1));
  }

  // The listed recipient chosen goes into the well once: taken again, the
  // one already there is selected.
  void AddSelected() {
    const LRESULT chosen = SendDlgItemMessage(kListed, zt::ui::LB_GETCURSEL);
    if (chosen < 0 || static_cast<size_t>(chosen) >= listed_.size()) return;
    const Recipient& picked = listed_[static_cast<size_t>(chosen)];
    // SameEntry needs an entry id on both sides, so recipients without one are not recognised as
    // duplicates here.
    for (size_t i = 0; i < well.size(); ++i)
      if (well[i].SameEntry(picked)) {
        SendDlgItemMessage(kWell, zt::ui::LB_SETCURSEL, i);
        return;
      }
    // A deep copy, because listed_ is cleared when another container is shown and the well must
    // keep its recipients.
    Recipient taken;
    if (FAILED(Recipient::Copy(picked.Count(), picked.Values(), &taken)) || FAILED(taken.WithRecipientType(WellType())))
      return;
    well.push_back(std::move(taken));
    FillWell(well.size() - 1);
  }

  void RemoveSelected() {
    const LRESULT chosen = SendDlgItemMessage(kWell, zt::ui::LB_GETCURSEL);
    if (chosen < 0 || static_cast<size_t>(chosen) >= well.size()) return;
    well.erase(well.begin() + chosen);
    // The entry that moved up into the gap is selected. After the last of three is removed, index
    // 2 is clamped to 1, the new last one.
    FillWell(static_cast<size_t>(chosen));
  }

  // Recipients of the well without an entry id, resolved by the container
  // shown; false (with a box, that one selected) when one stays unresolved.
  bool ResolveWell() {
    // The indexes in open run parallel to names, to the address list and to the flags. In a well
    // of four where the second and fourth lack an entry id, open is {1, 3}, so list entry 1
    // belongs to well[3].
    std::vector<size_t> open;
    std::vector<Recipient> names;
    for (size_t i = 0; i < well.size(); ++i) {
      if (well[i].Find(PR_ENTRYID)) continue;
      Recipient copy;
      if (FAILED(Recipient::Copy(well[i].Count(), well[i].Values(), &copy))) return false;
      open.push_back(i);
      names.push_back(std::move(copy));
    }
    if (open.empty()) return true;
    LPADRLIST list = nullptr;
    // FlagList ends in a variable-length array, so it is laid out in a byte block with room for
    // one flag per open name.
    std::vector<BYTE> block(sizeof(FlagList) + open.size() * sizeof(ULONG));
    auto* flagList = reinterpret_cast<LPFlagList>(block.data());
    flagList->cFlags = static_cast<ULONG>(open.size());
    for (size_t i = 0; i < open.size(); ++i) flagList->ulFlag[i] = MAPI_UNRESOLVED;
    LPABCONT container = nullptr;
    if (shown_ && SUCCEEDED(shown_->QueryInterface(IID_IABContainer, reinterpret_cast<void**>(&container))) &&
        SUCCEEDED(MakeAdrList(names, &list))) {
      // ResolveNames works in place: it rewrites the entries of list and their flags. The results
      // are copied into the well before FreePadrlist releases them, and the recipient type is set
      // again because the entry may have been replaced.
      if (SUCCEEDED(container->ResolveNames(nullptr, 0, list, flagList)))
        for (size_t i = 0; i < open.size(); ++i) {
          if (flagList->ulFlag[i] != MAPI_RESOLVED) continue;
          Recipient resolved;
          const ADRENTRY& entry = list->aEntries[i];
          if (SUCCEEDED(Recipient::Copy(entry.cValues, entry.rgPropVals, &resolved)) &&
              SUCCEEDED(resolved.WithRecipientType(WellType())))
            well[open[i]] = std::move(resolved);
        }
    }
    if (container) container->Release();
    FreePadrlist(list);
    // The check looks at the entry id and not at the flags, so a missing container, a failed call
    // and an unknown or ambiguous name end the same way. Names resolved in this round stay
    // resolved in the well, and the next OK asks just for the rest.
    for (size_t i : open) {
      if (well[i].Find(PR_ENTRYID)) continue;
      FillWell(i);
      const std::string text = "\"" + well[i].Name() + "\" ist in diesem Adressbuch nicht zu finden.";
      MessageBox(text.c_str(), WindowCaption().c_str(), MB_OK | zt::ui::MB_ICONEXCLAMATION);
      return false;
    }
    FillWell(0);
    return true;
  }

  IMAPISupport* support_;
  const ADRPARM& parms_;
  std::vector<BrowsedContainer> containers_;
  size_t start_;
  LPMAPICONTAINER shown_ = nullptr;
  std::vector<Recipient> listed_;
};

// The containers to browse and the one to start with: the start container
// when the restriction lets it through, else the first.
HRESULT BrowsedContainers(IMAPISupport* support, const ADRPARM& parms, std::vector<BrowsedContainer>* containers,
                          size_t* start) {
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  HRESULT hr = OpenAddressBookRoot(support, parms.cbABContEntryID, parms.lpABContEntryID, &type, &unknown);
  if (FAILED(hr)) return hr;
  LPMAPICONTAINER root = nullptr;
  hr = unknown->QueryInterface(IID_IMAPIContainer, reinterpret_cast<void**>(&root));
  unknown->Release();
  if (FAILED(hr)) return hr;
  hr = ReadContainers(root, parms.lpHierRestriction, containers);
  // The containers hold copies of their entry ids, so the root is no longer needed.
  root->Release();
  if (FAILED(hr)) return hr;
  *start = 0;
  // Without a start entry id the loop does not run and the first container is used. Ids are
  // compared through the support object because two different byte strings may name the same
  // object.
  for (size_t i = 0; parms.cbABContEntryID && i < containers->size(); ++i) {
    ULONG same = FALSE;
    std::vector<BYTE>& id = (*containers)[i].entryId;
    if (SUCCEEDED(support->CompareEntryIDs(parms.cbABContEntryID, parms.lpABContEntryID,
                                           static_cast<ULONG>(id.size()), reinterpret_cast<LPENTRYID>(id.data()), 0,
                                           &same)) &&
        same) {
      *start = i;
      break;
    }
  }
  return S_OK;
}

}  // namespace

HRESULT ShowAddressDialog(IMAPISupport* lpSupport, ULONG* lpulUIParam, LPADRPARM lpAdrParms, LPADRLIST* lppAdrList) {
  if (lpSupport == nullptr || lpulUIParam == nullptr || lpAdrParms == nullptr || lppAdrList == nullptr)
    return MAPI_E_INVALID_PARAMETER;
  const ADRPARM& parms = *lpAdrParms;
  // MAPI_UNICODE and DIALOG_SDI are tested before the general mask, since neither is in
  // kBuiltFlags and both would otherwise come back as MAPI_E_UNKNOWN_FLAGS.
  if (parms.ulFlags & MAPI_UNICODE) return MAPI_E_BAD_CHARWIDTH;
  if (parms.ulFlags & DIALOG_SDI) return MAPI_E_NO_SUPPORT;
  if (parms.ulFlags & ~kBuiltFlags) return MAPI_E_UNKNOWN_FLAGS;
  if (!(parms.ulFlags & DIALOG_MODAL) || parms.cDestFields != 1) return MAPI_E_NO_SUPPORT;
  if (parms.cbABContEntryID && parms.lpABContEntryID == nullptr) return MAPI_E_INVALID_PARAMETER;

  std::vector<BrowsedContainer> containers;
  size_t start = 0;
  if (HRESULT hr = BrowsedContainers(lpSupport, parms, &containers, &start); FAILED(hr)) return hr;
  std::vector<Recipient> well;
  if (HRESULT hr = RecipientsOf(*lppAdrList, &well); FAILED(hr)) return hr;

  auto* owner = reinterpret_cast<zt::ui::HWND>(static_cast<std::uintptr_t>(*lpulUIParam));
  AddressDialog dialog(lpSupport, parms, std::move(containers), start, std::move(well),
                       *lpulUIParam ? CWnd::FromHandle(owner) : nullptr);
  // The template is this library's own.
  const zt::ui::HINSTANCE previous = zt::ui::AfxGetResourceHandle();
  // DoModal looks for the template through the resource handle, which may belong to another
  // module. The previous handle is put back before the result is examined, so no return path
  // leaves it changed.
  zt::ui::AfxSetResourceHandle(zt::ui::ThisModule());
  const auto result = dialog.DoModal();
  zt::ui::AfxSetResourceHandle(previous);
  if (result == IDCANCEL) return MAPI_E_USER_CANCEL;
  if (result != IDOK) return MAPI_E_NOT_FOUND;  // the template is missing
  LPADRLIST chosen = nullptr;
  // The new list is built before the old one is freed, so when memory runs out the caller still
  // has its list.
  if (HRESULT hr = MakeAdrList(dialog.well, &chosen); FAILED(hr)) return hr;
  FreePadrlist(*lppAdrList);
  *lppAdrList = chosen;
  return S_OK;
}

void InstallAddressDialog() { SetAddressDialogRunner(&ShowAddressDialog); }

}  // namespace zt::mapi
