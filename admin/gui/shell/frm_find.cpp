#include "admin/gui/shell/frm_find.h"

#include <map>
#include <utility>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

std::map<std::string, FindTarget>& Targets() {
  static std::map<std::string, FindTarget> targets;
  return targets;
}
const FindTarget* TargetOf(const std::string& code) {
  auto it = Targets().find(code);
  if (it == Targets().end()) it = Targets().find(kFindMain);
  return it == Targets().end() ? nullptr : &it->second;
}

frmFind*& Instance() {
  static frmFind* dialog = nullptr;
  return dialog;
}

// The text the matcher compares: upper-cased unless case must agree.
std::string Folded(const std::string& text, bool match_case) { return match_case ? text : UCase(text); }

// Whether the list's focused row decides the start (the list has rows and
// is its form's active control).
bool ListIsActive(ListView& list) {
  return list.Count() > 0 && list.Parent().ActiveControl() == &list;
}

LONG EndItemsOf(IDynamicLoad& loader) {
  LONG end = 0;
  CheckHresult(loader.get_EndItems(&end));
  return end;
}

}  // namespace

void RegisterFindTarget(const std::string& code, FindTarget target) { Targets()[code] = std::move(target); }
void UnregisterFindTarget(const std::string& code) { Targets().erase(code); }

frmFind* FindDialog() { return Instance(); }
void SetFindDialog(frmFind* dialog) { Instance() = dialog; }

// One search: its text and options, the pattern handed to the object model
// once, and the rows scanned.
struct frmFind::Search {
  frmFind& dialog;
  std::string text;
  bool whole_word;
  bool match_case;
  ListView& list;

  // The pattern of the text; a text the object model cannot compile raises
  // its error, and the search must not go on with the previous pattern.
  void SetPattern() const {
    const std::string pattern = Folded(whole_word ? text : "*" + text + "*", match_case);
    OwnedBstr value(BstrFromUtf8(pattern));
    CheckHresult(Root().put_RegExpPattern(value.b));
  }
  bool Matches(const std::string& cell) const {
    OwnedBstr value(BstrFromUtf8(Folded(cell, match_case)));
    LONG match = 0;
    CheckHresult(Root().get_RegExpCompare(value.b, &match));
    // The "*" and "?" of the text count as one character each.
    return match != 0 && (!whole_word || cell.size() == text.size());
  }
  // The first row from `from` on with a matching cell; 0 for none.
  int Scan(int from) const {
    const int columns = list.ColumnCount();
    for (int row = from; row <= list.Count(); ++row) {
      ListItem& item = list.Item(row);
      if (Matches(item.Text())) return row;
      for (int column = 1; column < columns; ++column)
        if (Matches(item.SubItems(column))) return row;
    }
    return 0;
  }
  // The row the scan begins at: 0 when the search ends before it (the
  // focused row is the last one and no question may be asked, or the
  // person does not want to start again).
  int StartRow(bool ask_at_end, bool from_start) const {
    if (from_start || !ListIsActive(list)) return 1;
    ListItem* focused = list.SelectedItem();
    if (!focused) return 1;
    if (!focused->Selected()) return focused->Index();
    if (focused->Index() < list.Count()) return focused->Index() + 1;
    if (!ask_at_end) return 0;
    return AskAgain() ? 1 : 0;
  }
  bool AskAgain() const { return MsgBox(Label("MsgFindAgain"), vbYesNo + vbExclamation, dialog.Caption()) == vbYes; }
  bool Select(int row) const {
    if (dialog.Visible()) dialog.Hide();
    list.SetFocus();
    ListItem& item = list.Item(row);
    list.SelectedItem(&item);
    item.EnsureVisible();
    item.Selected(true);
    return true;
  }
  // Nothing more to scan: the end-of-list messages when they may come.
  bool AtEnd(int start, bool ask_at_end) {
    if (!ask_at_end) return false;
    if (start == 1) {
      MsgBox(Label("MsgNotFound"), vbExclamation, dialog.Caption());
      return false;
    }
    if (!AskAgain()) return false;
    const int row = (SetPattern(), Scan(1));
    return row ? Select(row) : AtEnd(1, true);
  }
};

bool frmFind::PressFindOnePart(const std::string& find_text, int whole_word, int match_case, ListView& list,
                               bool ask_at_end, bool from_start) {
  Search search{*this, find_text, whole_word == 1, match_case != 0, list};
  const int start = search.StartRow(ask_at_end, from_start);
  if (start == 0) return false;
  search.SetPattern();
  const int row = search.Scan(start);
  return row ? search.Select(row) : search.AtEnd(start, ask_at_end);
}

bool frmFind::PressFind(const std::string& find_text, int whole_word, int match_case, ListView& list,
                        const std::string& caller, IDynamicLoad* loader, bool from_start) {
  ShowBusyPointer();
  bool result = false;
  RunTrapped([&] {
    if (find_text.empty()) {
      Screen().MousePointer(vbDefault);
      MsgBox(Label("MsgFindEmpty"), vbExclamation, Caption());
      return;
    }
    if (!loader) {
      result = PressFindOnePart(find_text, whole_word, match_case, list, true, from_start);
      return;
    }
    // Batch after batch in one loop, each scan over the rows the last batch
    // added only: the rows before did not match, so the first match is the
    // same as a scan from the start row.
    Search search{*this, find_text, whole_word == 1, match_case != 0, list};
    const FindTarget* target = TargetOf(caller);
    int start = 0, scan_from = 0;
    for (;;) {
      bool complete = EndItemsOf(*loader) != 0;
      if (start == 0) {
        start = search.StartRow(complete, from_start);
        if (start == 0 && complete) return;
        if (start != 0) {
          search.SetPattern();
          scan_from = start;
        }
      }
      if (start != 0) {
        if (const int row = search.Scan(scan_from)) {
          result = search.Select(row);
          return;
        }
      }
      const int count = list.Count();
      if (!complete && target && target->load_batch) {
        LONG items = 0;
        CheckHresult(loader->get_ItemsToLoad(&items));
        target->load_batch(items);
        // An owner that adds nothing and never says it has ended would be
        // asked for ever: the list is as complete as it gets.
        if (list.Count() == count) complete = true;
      } else {
        complete = true;
      }
      if (complete && list.Count() == count) {
        if (start == 0) start = search.StartRow(true, from_start);
        if (start == 0) return;
        result = search.AtEnd(start, true);
        return;
      }
      if (start != 0) scan_from = count + 1;
    }
  });
  Screen().MousePointer(vbDefault);
  return result;
}

bool frmFind::FindNext(const std::string& caller) {
  const FindTarget* target = TargetOf(caller);
  ListView* list = target && target->list ? target->list() : nullptr;
  if (!list) return false;
  return PressFind(Trim(edtFindText->Text()), chkWholeWord->Value(), chkMatchCase->Value(), *list, caller,
                   target->loader ? target->loader() : nullptr, false);
}

void frmFind::Search_Click() {
  Found = FindNext(Tag);
  if (!Found && Visible()) SetFocusAndSelect(*edtFindText);
}

void frmFind::Design() {
  Caption("Find");
  Move(0, 0, 5400, 1800);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  lblServerTimeout = Add<zt::ui::Label>("lblServerTimeout", {120, 180, 1100, 285});
  lblServerTimeout->Caption("Find What:");
  edtFindText = Add<TextBox>("edtFindText", {1260, 120, 2520, 315});
  edtFindText->KeyPress = [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      Search_Click();
      return;
    }
    FilterKeyPress(*edtFindText, kFilterNoBrackets, kFindTextChars, KeyAscii);
    Found = false;
  };
  chkWholeWord = Add<CheckBox>("chkWholeWord", {120, 660, 3600, 285});
  chkWholeWord->Caption("Find Whole Word Only");
  chkMatchCase = Add<CheckBox>("chkMatchCase", {120, 1020, 3600, 285});
  chkMatchCase->Caption("Match Case");
  cmdFind = Add<CommandButton>("cmdFind", {3960, 120, 1215, 375});
  cmdFind->Caption("&Find");
  cmdFind->Click = [this] { Search_Click(); };
  cmdCancel = Add<CommandButton>("cmdCancel", {3960, 600, 1215, 375});
  cmdCancel->Caption("&Close");
  cmdCancel->Cancel(true);
  cmdCancel->Click = [this] {
    Found = false;
    Hide();
  };
}

void frmFind::Form_Load() {
  ResumeNext({[this] { LocalizeForm(*this); }});
  Err().Clear();
  edtFindText->MaxLength(kFindTextChars);
  Found = false;
}

void frmFind::Form_Activate() {
  SetFocusAndSelect(*edtFindText);
  Found = false;
}

}  // namespace zt::admin::gui
