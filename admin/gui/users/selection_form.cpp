/*
 * Runs one showing of a selection: Form_Load arms a one-millisecond timer, the first activation
 * enters the empty state and builds the columns, and the tick hands over to the derived StartUp.
 * Rows then come through FillList, asked for by a key code that reaches the list or through the
 * find dialog. OK and Cancel both close by Unload, and OK sets mRefresh first. Form_Unload has the
 * derived form hand back its reply before it drops the view and the loader control, which the next
 * showing binds again.
 */
#include "admin/gui/users/selection_form.h"

#include <utility>

#include "admin/gui/images/pictures.h"
#include "admin/gui/shell/column_widths.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/frm_find.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/loader_control.h"
#include "admin/gui/shell/localize.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/image_list.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

constexpr int kLoaderRequest = 1;
constexpr int kKeyF3 = 114;
constexpr int kKeyEnter = 13;

}  // namespace

SelectionForm::SelectionForm(std::string name, std::string find_code, bool batched)
    : Form(std::move(name)), find_code_(std::move(find_code)), batched_(batched) {}

ListView* SelectionForm::DesignList(const std::string& name, const Twips& at) {
  // The main window's pictures of the row kinds, as every list shows them.
  imlIcons = Add<ImageList>("imlIcons", {});
  AddPictures(*imlIcons);
  list_ = Add<ListView>(name, at);
  list_->HideSelection(false);
  list_->FullRowSelect(true);
  list_->KeyDown = [this](int& KeyCode, int) { OnListKeyDown(KeyCode); };
  list_->KeyPress = [this](int& KeyAscii) { OnListKeyPress(KeyAscii); };
  list_->Click = [this] { EnableOK(); };
  list_->ItemClick = [this](ListItem&) { EnableOK(); };
  // A double click counts as OK under the same rule that EnableOK applies to the button.
  list_->DblClick = [this] {
    if (ChosenRow()) OK_Click();
  };
  return list_;
}

void SelectionForm::DesignButtons(const Twips& find_at, const Twips& buttons_at) {
  cmdFind = Add<CommandButton>("cmdFind", find_at);
  cmdFind->Caption("&Find");
  cmdFind->Click = [this] { Find_Click(); };
  picFormButtons = Add<PictureBox>("picFormButtons", buttons_at);
  picFormButtons->BorderStyle(0);
  // The buttons lie inside picFormButtons, so their places count from its corner: Cancel starts at
  // 1260 twips, 45 past the right edge of the 1215 wide OK.
  cmdOK = Add<CommandButton>("cmdOK", {0, 0, 1215, 375}, picFormButtons);
  cmdOK->Caption("&OK");
  cmdOK->Default(true);
  cmdOK->Click = [this] { OK_Click(); };
  cmdCancel = Add<CommandButton>("cmdCancel", {1260, 0, 1215, 375}, picFormButtons);
  cmdCancel->Caption("&Cancel");
  cmdCancel->Cancel(true);
  cmdCancel->Click = [this] { Unload(); };
  timStartUp = Add<Timer>("timStartUp", {});
  timStartUp->Tick = [this] {
    // Once: the timer is off before anything can fail.
    ResumeNext({[this] { timStartUp->Interval(0); }, [this] { timStartUp->Enabled(false); }});
    Err().Clear();
    StartUp();
  };
}

void SelectionForm::SetColumns(std::initializer_list<Column> columns) {
  list_->ClearColumns();
  for (const Column& column : columns)
    list_->AddColumn(-1, {}, Label(column.header), ColumnWidthOf(column.section, column.width));
  // A list that is not batched leaves loader_ null, which OnListKeyDown tests before it asks for
  // rows.
  if (batched_) BindLoaderControl(loader_, *list_);
  list_->Icons = imlIcons;
  list_->SmallIcons = imlIcons;
  list_->View(lvwReport);
}

void SelectionForm::StartList() {
  list_->Clear();
  // Without a key: no name of a user or group can clash with it.
  ListItem* none = list_->Add();
  none->Text(Label("(None)"));
}

void SelectionForm::RestartList() {
  // The old view goes first, so that the batch requested next is read from a new one.
  ReleaseView();
  CheckHresult(loader_->LoadData());
}

ListItem* SelectionForm::ChosenRow() const {
  // A list can have a current row that is not selected, so both are tested.
  ListItem* row = list_ ? list_->SelectedItem() : nullptr;
  return row && row->Selected() ? row : nullptr;
}

void SelectionForm::EnableOK() { cmdOK->Enabled(ChosenRow() != nullptr); }

void SelectionForm::SetEditState(int state) {
  mEditState = state;
  ArrangeControls(state);
  if (state == kSelectionEmpty) {
    // The flag is lowered outside the trapped block, so that a failing ListColumns does not leave
    // it set.
    mFilling = true;
    RunTrapped([&] { Step([&] { ListColumns(); }); });
    mFilling = false;
    list_->Enabled(false);
    cmdOK->Enabled(false);
    return;
  }
  // Enabled before the focus is set, because a disabled control cannot take it.
  list_->Enabled(true);
  EnableOK();
  SetFocusAndSelect(*list_);
}

void SelectionForm::Form_Load() {
  if (!LocalizeForm(*this)) return;
  // The instance is reused: an mRefresh left from an earlier OK would still be set when this
  // showing is cancelled.
  mFilling = false;
  mRefresh = false;
  // The find dialog searches this list and has it load further batches.
  RegisterFindTarget(find_code_, {[this] { return list_; }, [this] { return loader_.Get(); },
                                  [this](std::int32_t items) { FillList(items); }});
  timStartUp->Interval(1);
  timStartUp->Enabled(true);
}

void SelectionForm::Form_Activate() {
  // Activation can come again while the form is open; without this test it would throw the list
  // back to the empty state.
  if (mActivated) return;
  mActivated = true;
  SetEditState(kSelectionEmpty);
}

void SelectionForm::Form_Unload(int& Cancel) {
  (void)Cancel;
  mActivated = false;
  HandBack();
  // Nothing is read once the form has gone: the next showing starts afresh.
  UnregisterFindTarget(find_code_);
  ReleaseView();
  loader_.Reset();
}

void SelectionForm::OnListKeyDown(int& key_code) {
  if (key_code == kLoaderRequest) {
    if (!loader_) return;
    LONG items = 0;
    // A failed query must stop here: items would still be 0, which FillList takes as a request for
    // all remaining rows.
    if (!RunTrapped([&] { Step([&] { CheckHresult(loader_->get_ItemsToLoad(&items)); }); })) return;
    FillList(items);
    // End asks for every remaining row and lands on the last one.
    if (items == 0 && list_->Count() > 0) list_->SelectedItem(&list_->Item(list_->Count()));
  } else if (key_code == kKeyF3) {
    frmFind* find = FindDialog();
    if (!find) return Beep();
    if (find->FindNext(find_code_)) cmdOK->Enabled(true);
  }
}

void SelectionForm::OnListKeyPress(int& key_ascii) {
  if (key_ascii != kKeyEnter) return;
  // Zero swallows the Enter, with or without a chosen row.
  key_ascii = 0;
  if (ChosenRow()) OK_Click();
}

void SelectionForm::Find_Click() {
  frmFind* find = FindDialog();
  if (!find) return Beep();
  // The tag names the target that Form_Load registered, and so must be set before the modal Show,
  // which returns once the dialog closes.
  find->Tag = find_code_;
  find->Show(vbModal, this);
  if (find->Found) cmdOK->Enabled(true);
}

void SelectionForm::OK_Click() {
  // Set before Unload, because HandBack runs inside it.
  mRefresh = true;
  Unload();
}

}  // namespace zt::admin::gui
