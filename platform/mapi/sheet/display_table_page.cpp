/*
 * Binds the controls of one dialog page to properties of a MAPI object. When the dialog opens,
 * each control description gets a Bound record and is filled from its property; later
 * notifications mark records as changed. A changed value is either written at once, if its control
 * asks for that, or kept until the sheet collects it with TakeChanges. Both ways read the control
 * through ValueOf, so the controls themselves hold the pending values and the page's window must
 * still exist at that time.
 */
#include "platform/mapi/sheet/display_table_page.h"

#include <cstring>

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/property_util.h"
#include "platform/ui/messages.h"

namespace zt::mapi {
namespace {

using zt::ui::CWnd;
using zt::ui::HIWORD;
using zt::ui::HWND;
using zt::ui::LOWORD;
using zt::ui::LPARAM;
using zt::ui::LRESULT;
using zt::ui::WPARAM;

// Whether an edit whose filter is given takes the character: "*" takes
// any; otherwise the filter lists characters and ranges, in brackets or
// not ("[0-9A-F]"). Control characters always pass.
bool Allowed(const std::string& filter, WPARAM ch) {
  // An empty filter takes any character too. Letting control characters through keeps keys such as
  // backspace working.
  if (ch < 0x20 || filter.empty() || filter == "*") return true;
  std::string set = filter;
  if (set.size() >= 2 && set.front() == '[' && set.back() == ']') set = set.substr(1, set.size() - 2);
  // For "[0-9A-F]" the brackets are gone and the set is "0-9A-F": at i = 0 the range 0 to 9 is
  // tested and i moves on to the A, where A to F is tested. So 7 and C pass and G fails. A hyphen
  // with nothing after it, as in "a-", stands for itself.
  for (size_t i = 0; i < set.size(); ++i) {
    const auto low = static_cast<unsigned char>(set[i]);
    if (i + 2 < set.size() && set[i + 1] == '-') {
      const auto high = static_cast<unsigned char>(set[i + 2]);
      if (ch >= low && ch <= high) return true;
      i += 2;
    } else if (ch == low) {
      return true;
    }
  }
  return false;
}

// An edit that drops the characters its filter refuses.
class FilterEdit : public CWnd {
 public:
  explicit FilterEdit(std::string filter) : filter_(std::move(filter)) {}

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    // Returning 0 without calling the base class swallows the character before the edit control
    // sees it.
    if (msg == zt::ui::WM_CHAR && !Allowed(filter_, wparam)) return 0;
    return CWnd::WindowProc(msg, wparam, lparam);
  }

 private:
  std::string filter_;
};

// CancelSheetOfPage widens the number back into a handle, so this works for handles whose value
// fits in a ULONG.
ULONG WindowParam(HWND hwnd) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(hwnd)); }

}  // namespace

// The result borrows the memory of bytes. It is valid only while this object is neither changed,
// moved nor destroyed; even a move can relocate a short string.
SPropValue OwnedValue::View() const {
  SPropValue v{};
  v.ulPropTag = tag;
  switch (PROP_TYPE(tag)) {
    case PT_STRING8:
      v.Value.lpszA = const_cast<char*>(bytes.c_str());
      break;
    case PT_BINARY:
      // The length comes from the string's size, so zero bytes inside a binary survive.
      v.Value.bin = {static_cast<ULONG>(bytes.size()), reinterpret_cast<LPBYTE>(const_cast<char*>(bytes.data()))};
      break;
    case PT_BOOLEAN:
      v.Value.b = static_cast<unsigned short>(number);
      break;
    default:
      v.Value.l = number;
      break;
  }
  return v;
}

// Ties one control description to its state while the page lives. The description belongs to the
// page's DisplayPage, whereas the rows and the button object are owned here and given back by the
// page's destructor.
struct CDisplayTablePage::Bound {
  const DisplayControl* control;
  bool changed = false;
  LPSRowSet choices = nullptr;     // drop-down lists: the rows of their table
  LPMAPICONTROL button = nullptr;  // buttons: their control object
  std::unique_ptr<FilterEdit> filter;
  bool ReadOnly() const { return !(control->flags & DT_EDITABLE); }
  // For a drop-down list this is the property it sets, not the one it displays. PR_NULL marks
  // types without a value of their own: labels, group boxes and buttons.
  ULONG Tag() const {
    switch (control->type) {
      case DTCT_EDIT:
        return control->edit.ulPropTag;
      case DTCT_CHECKBOX:
        return control->check.ulPRPropertyName;
      case DTCT_RADIOBUTTON:
        return control->radio.ulPropTag;
      case DTCT_DDLBX:
        return control->list.ulPRSetProperty;
      default:
        return PR_NULL;
    }
  }
};

CDisplayTablePage::CDisplayTablePage(const DisplayPage& page, LPMAPIPROP props)
    : CPropertyPage(page.templateId), page_(page), props_(props) {
  SetCaption(page.caption);
}

CDisplayTablePage::~CDisplayTablePage() {
  for (auto& bound : bound_) {
    FreeProws(bound->choices);
    if (bound->button) bound->button->Release();
  }
}

BOOL CDisplayTablePage::OnInitDialog() {
  // Filling an edit makes Windows send EN_CHANGE to the page. The flag stops OnCommand from taking
  // such messages for edits by the user.
  loading_ = true;
  for (const DisplayControl& control : page_.controls) {
    auto bound = std::make_unique<Bound>();
    bound->control = &control;
    Load(*bound);
    bound_.push_back(std::move(bound));
  }
  loading_ = false;
  return TRUE;
}

void CDisplayTablePage::Load(Bound& bound) {
  const DisplayControl& c = *bound.control;
  const int id = static_cast<int>(c.itemId);
  CWnd* window = GetDlgItem(id);
  if (window == nullptr) return;  // not in the template: nothing to show
  LPSPropValue value = nullptr;
  const ULONG tag = bound.Tag();
  // A property that can't be read leaves value null, and the control then starts empty, unchecked
  // or without a selection.
  if (tag != PR_NULL && FAILED(HrGetOneProp(props_, tag, &value))) value = nullptr;
  switch (c.type) {
    case DTCT_LABEL:
    case DTCT_GROUPBOX:
      SetDlgItemText(id, c.label);
      break;
    case DTCT_EDIT:
      SendDlgItemMessage(id, zt::ui::EM_LIMITTEXT, c.edit.ulNumCharsAllowed);
      if (value && PROP_TYPE(value->ulPropTag) == PT_STRING8) SetDlgItemText(id, value->Value.lpszA);
      if (bound.ReadOnly()) SendDlgItemMessage(id, zt::ui::EM_SETREADONLY, TRUE);
      bound.filter = std::make_unique<FilterEdit>(c.filter);
      // The FilterEdit handles the window's messages from here on, so it is kept in the Bound
      // record and not in a local variable.
      bound.filter->SubclassDlgItem(c.itemId, this);
      break;
    case DTCT_CHECKBOX:
      SetDlgItemText(id, c.label);
      CheckDlgButton(id, value && value->Value.b ? zt::ui::BST_CHECKED : zt::ui::BST_UNCHECKED);
      break;
    case DTCT_RADIOBUTTON:
      SetDlgItemText(id, c.label);
      // Of three buttons returning 0, 1 and 2, a property value of 1 checks the second. Without a
      // value none is checked.
      CheckDlgButton(id, value && value->Value.l == c.radio.lReturnValue ? zt::ui::BST_CHECKED
                                                                         : zt::ui::BST_UNCHECKED);
      break;
    case DTCT_DDLBX: {
      LPUNKNOWN unknown = nullptr;
      // On failure the list stays empty, but break still leads to the read-only step and the
      // release of value below.
      if (FAILED(props_->OpenProperty(c.list.ulPRTableName, &IID_IMAPITable, 0, 0, &unknown)) || !unknown) break;
      auto* table = static_cast<LPMAPITABLE>(static_cast<IUnknown*>(unknown));
      // Column 0 holds the text shown and column 1 the value to set; ValueOf relies on this order.
      SizedSPropTagArray(2, columns) = {2, {c.list.ulPRDisplayProperty, c.list.ulPRSetProperty}};
      if (FAILED(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0,
                                &bound.choices)))
        bound.choices = nullptr;
      table->Release();
      for (ULONG i = 0; bound.choices && i < bound.choices->cRows; ++i) {
        const SPropValue& shown = bound.choices->aRow[i].lpProps[0];
        // A row without text still adds an empty entry, because ValueOf uses the selected position
        // as the row number. For the same reason the template's list must not sort its entries.
        const char* text = PROP_TYPE(shown.ulPropTag) == PT_STRING8 ? shown.Value.lpszA : "";
        SendDlgItemMessage(id, zt::ui::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (value && LPropCompareProp(value, &bound.choices->aRow[i].lpProps[1]) == 0)
          SendDlgItemMessage(id, zt::ui::CB_SETCURSEL, i);
      }
      break;
    }
    case DTCT_BUTTON: {
      SetDlgItemText(id, c.label);
      LPUNKNOWN unknown = nullptr;
      // A button stays disabled unless its control object opens and reports MAPI_ENABLED.
      ULONG state = MAPI_DISABLED;
      if (SUCCEEDED(props_->OpenProperty(c.button.ulPRControl, &IID_IMAPIControl, 0, 0, &unknown)) && unknown) {
        bound.button = static_cast<LPMAPICONTROL>(static_cast<IUnknown*>(unknown));
        if (FAILED(bound.button->GetState(0, &state))) state = MAPI_DISABLED;
      }
      window->EnableWindow(state == MAPI_ENABLED);
      break;
    }
    default:
      break;
  }
  // Edits are missing here because they were set read-only above, which still lets the user select
  // and copy their text.
  if (bound.ReadOnly() && (c.type == DTCT_CHECKBOX || c.type == DTCT_RADIOBUTTON || c.type == DTCT_DDLBX))
    window->EnableWindow(FALSE);
  MAPIFreeBuffer(value);
}

// Reads the control's present state into out. False means there is nothing to write, and out may
// be partly filled then.
bool CDisplayTablePage::ValueOf(const Bound& bound, OwnedValue* out) {
  const DisplayControl& c = *bound.control;
  const int id = static_cast<int>(c.itemId);
  out->tag = bound.Tag();
  switch (c.type) {
    case DTCT_EDIT:
      // The type half of the tag is replaced so that View picks the member filled here: 0x3001
      // with any type becomes 0x3001001E.
      out->tag = CHANGE_PROP_TYPE(out->tag, PT_STRING8);
      out->bytes = GetDlgItemText(id);
      return true;
    case DTCT_CHECKBOX:
      out->tag = CHANGE_PROP_TYPE(out->tag, PT_BOOLEAN);
      // A box in the indeterminate state counts as false.
      out->number = IsDlgButtonChecked(id) == zt::ui::BST_CHECKED;
      return true;
    case DTCT_RADIOBUTTON:
      // The group's value is that of its checked button.
      out->number = c.radio.lReturnValue;
      return IsDlgButtonChecked(id) == zt::ui::BST_CHECKED;
    case DTCT_DDLBX: {
      const LRESULT chosen = SendDlgItemMessage(id, zt::ui::CB_GETCURSEL);
      // Without a selection CB_GETCURSEL gives CB_ERR, which is negative.
      if (!bound.choices || chosen < 0 || static_cast<ULONG>(chosen) >= bound.choices->cRows) return false;
      const SPropValue& set = bound.choices->aRow[chosen].lpProps[1];
      // The row has no value for the property, so choosing it writes nothing.
      if (PROP_TYPE(set.ulPropTag) == PT_ERROR) return false;
      out->tag = set.ulPropTag;
      if (PROP_TYPE(set.ulPropTag) == PT_BINARY)
        out->bytes.assign(reinterpret_cast<const char*>(set.Value.bin.lpb), set.Value.bin.cb);
      else if (PROP_TYPE(set.ulPropTag) == PT_STRING8)
        out->bytes = set.Value.lpszA;
      else
        out->number = set.Value.l;
      return true;
    }
    default:
      return false;
  }
}

void CDisplayTablePage::Changed(Bound& bound) {
  // Marks the control, and for a radio button all buttons sharing its property, since the one that
  // now holds the group's value has to be found among them.
  const DisplayControl& c = *bound.control;
  // A click on one radio button changes its whole group's value.
  for (auto& other : bound_)
    if (other.get() == &bound || (c.type == DTCT_RADIOBUTTON && other->control->type == DTCT_RADIOBUTTON &&
                                  other->Tag() == bound.Tag()))
      other->changed = true;
  // Without this flag the marks stay until TakeChanges collects them.
  if (!(c.flags & DT_SET_IMMEDIATE)) return;
  for (auto& other : bound_) {
    OwnedValue value;
    if (!other->changed || other->Tag() != bound.Tag()) continue;
    // The mark goes before the value is read, so unchecked buttons lose theirs as well. A click in
    // a group of three sets three marks, clears three and makes one SetProps call.
    other->changed = false;
    if (!ValueOf(*other, &value)) continue;
    SPropValue v = value.View();
    props_->SetProps(1, &v, nullptr);
  }
}

void CDisplayTablePage::TakeChanges(std::vector<OwnedValue>* out) {
  if (!m_hWnd) return;
  for (auto& bound : bound_) {
    OwnedValue value;
    // An unchecked radio button is marked but yields no value, so its group adds one entry at
    // most.
    if (bound->changed && ValueOf(*bound, &value)) out->push_back(std::move(value));
    bound->changed = false;
  }
}

BOOL CDisplayTablePage::OnCommand(zt::ui::WPARAM wparam, zt::ui::LPARAM lparam) {
  const UINT id = LOWORD(wparam);
  const UINT code = HIWORD(wparam);
  for (auto& bound : bound_) {
    const DisplayControl& c = *bound->control;
    if (c.itemId != id) continue;
    if (c.type == DTCT_BUTTON && code == zt::ui::BN_CLICKED && bound->button) {
      // The page's own window goes along as the parent; CancelSheetOfPage finds the sheet from
      // such a handle.
      bound->button->Activate(0, WindowParam(m_hWnd));
      return TRUE;
    }
    const bool edited = (c.type == DTCT_EDIT && code == zt::ui::EN_CHANGE) ||
                        ((c.type == DTCT_CHECKBOX || c.type == DTCT_RADIOBUTTON) && code == zt::ui::BN_CLICKED) ||
                        (c.type == DTCT_DDLBX && code == zt::ui::CBN_SELCHANGE);
    if (edited && !loading_ && !bound->ReadOnly()) Changed(*bound);
    break;
  }
  // Apart from an activated button, which returned above, the base class sees every command,
  // including those just recorded.
  return CPropertyPage::OnCommand(wparam, lparam);
}

}  // namespace zt::mapi
