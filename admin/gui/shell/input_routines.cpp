/*
 * Filters keystrokes, checks fields before a save, and sets focus, enabled state and colours for a
 * form's controls. A key enters through FilterKeyPress, which deals with combo boxes and passes
 * the code by reference to FilterKeyAscii; a code set to 0 on the way is a cancelled key. The
 * checks read a field through FieldText and, on failure, end in SetFocusAndSelect so that the user
 * can retype at once. The decimal filter uses gDecimalDigits, which keeps its point until
 * SetDecimalSeparator has run.
 */
#include "admin/gui/shell/input_routines.h"

#include <cstring>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

constexpr int kEnter = 13;

// The text a field holds; empty for controls without one.
std::string FieldText(const Control& control) {
  if (auto* text = dynamic_cast<const TextBox*>(&control)) return text->Text();
  if (auto* combo = dynamic_cast<const ComboBox*>(&control)) return combo->Text();
  return {};
}

bool KindTakes(int kind, int key) {
  const auto in = [key](const std::string& set) {
    // The range test comes before the narrowing to char: code 304 would otherwise become 48 and
    // pass as "0".
    return key > 0 && key < 128 && set.find(static_cast<char>(key)) != std::string::npos;
  };
  switch (kind) {
    case kFilterDigits: return in("0123456789");
    case kFilterDate: return in("0123456789./");
    case kFilterDecimal: return in(gDecimalDigits);
    case kFilterNoBrackets: return key != '(' && key != ')';
    default: return true;
  }
}

void Refuse(int& key_ascii) {
  key_ascii = 0;
  Beep();
}

}  // namespace

void SetDecimalSeparator(char separator) {
  gDecimalSeparator = separator;
  // Separator and digit set change together; a comma gives "0123456789,", which KindTakes searches
  // for kFilterDecimal.
  gDecimalDigits = std::string("0123456789") + separator;
}

void FilterKeyPress(Control& control, int kind, int max_length, int& key_ascii) {
  if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    if (!combo->Enabled()) {
      key_ascii = 0;
      return;
    }
    if (key_ascii == kEnter && combo->DroppedDown()) {
      combo->DroppedDown(false);
      key_ascii = 0;
      return;
    }
  }
  FilterKeyAscii(control, kind, max_length, key_ascii);
}

void FilterKeyAscii(Control& control, int kind, int max_length, int& key_ascii) {
  auto* text = dynamic_cast<TextBox*>(&control);
  // Enter is code 13, so this test must stand before the one that lets codes below 32 through.
  if (text && key_ascii == kEnter && text->Alignment() == vbRightJustify) {
    key_ascii = 0;
    return;
  }
  // Backspace (8) and other control codes leave here unchanged, so a full field can still be
  // edited.
  if (key_ascii < 32) return;
  const bool selected = text && text->SelLength() > 0;
  // The length counts the key about to be added: with a maximum of 5, "1234" takes one more and
  // "12345" refuses. Selected text is exempt because the key replaces it.
  if (!selected && Len(FieldText(control)) + 1 > max_length) return Refuse(key_ascii);
  if (!KindTakes(kind, key_ascii)) return Refuse(key_ascii);
}

bool FieldIsEmpty(Control& control, const std::string& message) {
  if (!control.Enabled()) return false;
  // FieldText is empty for a control that is neither text box nor combo box, so such a control
  // counts as an empty field while it is enabled.
  if (!Trim(FieldText(control)).empty()) return false;
  Beep();
  MsgBox(message, vbOKOnly + vbExclamation, control.Parent().Caption());
  SetFocusAndSelect(control);
  return true;
}

std::string EmptyFieldMessage(const zt::ui::Label& caption) {
  // "&&" is one "&"; a lone "&" marks the access key.
  const std::string& marked = caption.Caption();
  std::string text;
  for (size_t i = 0; i < marked.size(); ++i) {
    // Skips the mark and copies what follows it: "&Name:" becomes "Name:" and "A&&B" becomes
    // "A&B". An "&" at the very end has nothing to mark and is kept.
    if (marked[i] == '&' && i + 1 < marked.size()) ++i;
    text += marked[i];
  }
  return Label("Field") + WithoutTrailingColon(text) + Label("CannotBeEmpty");
}

bool CheckFieldRange(Control& control, const std::string& field_caption, double low, double high) {
  // Only the two accepting branches below set this, so a step cut short before them leaves the
  // answer false.
  bool passes = false;
  RunTrapped([&] {
    Step([&] {
      if (!control.Enabled()) {
        passes = true;
        return;
      }
      const std::string text = FieldText(control);
      // IsNumeric goes first, because a range that includes 0 could otherwise accept text with no
      // number in it. Both ends of the range pass.
      if (IsNumeric(text) && Val(text) >= low && Val(text) <= high) {
        passes = true;
        return;
      }
      Beep();
      MsgBox(Label("ValidRangeForField") + WithoutTrailingColon(field_caption) + Label("IsFrom") + Trim(CStr(low)) + " " +
                 Label("To") + Trim(CStr(high)) + ".",
             vbOKOnly + vbExclamation, control.Parent().Caption());
      SetFocusAndSelect(control);
    });
  });
  return passes;
}

void BindUpDown(UpDown& arrows, TextBox& buddy, std::int32_t low, std::int32_t high) {
  arrows.BuddyControl = &buddy;
  arrows.SyncBuddy = true;
  arrows.Increment = 1;
  arrows.Min(low);
  arrows.Max(high);
}

void SetContainedEnabled(Form& form, Control& container, bool value) {
  for (Control* control : form.Controls()) {
    // Timers and menus are passed over, so their enabled state stays as it is.
    if (control == &container || dynamic_cast<Timer*>(control) || dynamic_cast<Menu*>(control)) continue;
    // Each control has its own trap, so one that fails does not keep the rest from being set; the
    // error it leaves is cleared after the loop.
    Trap([&] {
      if (!control->IsInside(container)) return;
      control->Enabled(value);
      if (auto* text = dynamic_cast<TextBox*>(control))
        text->BackColor(value && !text->Locked() ? vbWindowBackground : vbButtonFace);
    });
  }
  Err().Clear();
}

void DisableContainer(Control& container) {
  SetContainedEnabled(container.Parent(), container, false);
  // SetContainedEnabled leaves the container out, so it is set here on its own. No earlier state
  // is remembered: EnableContainer later enables the contained controls even if some had been
  // disabled one by one.
  container.Enabled(false);
}

void EnableContainer(Control& container) {
  container.Enabled(true);
  SetContainedEnabled(container.Parent(), container, true);
}

void EnableField(Control& field, bool enabled) {
  if (field.IsContainer()) {
    if (enabled)
      EnableContainer(field);
    else
      DisableContainer(field);
    return;
  }
  field.Enabled(enabled);
  const long colour = enabled ? vbWindowBackground : vbButtonFace;
  if (auto* text = dynamic_cast<TextBox*>(&field)) text->BackColor(enabled && text->Locked() ? vbButtonFace : colour);
  if (auto* combo = dynamic_cast<ComboBox*>(&field)) combo->BackColor(colour);
}

void SetFocusAndSelect(Control& control) {
  if (!control.Enabled() || !control.Parent().Enabled()) return;
  // A control that is hidden or already has the focus gets no SetFocus call, but a text box still
  // goes on to the selection.
  if (!control.HasFocus() && control.Visible()) control.SetFocus();
  if (dynamic_cast<TextBox*>(&control)) SelectAllText(control);
}

void SelectAllText(Control& control) {
  auto* text = dynamic_cast<TextBox*>(&control);
  if (!text || !control.Parent().Visible() || text->Text().empty()) return;
  text->SelStart(0);
  text->SelLength(Len(text->Text()));
}

void ShowBusyPointer() { Screen().MousePointer(vbHourglass); }
void ShowDefaultPointer() { Screen().MousePointer(vbDefault); }

}  // namespace zt::admin::gui
