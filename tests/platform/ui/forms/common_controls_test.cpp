// Menus, popup menus, the toolbar, the status bar, the up-down control, the
// tab strip and the masked edit box, by code and as a person uses them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QTreeWidget>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/common_dialog.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/testing/forms_test.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/tree_view.h"
#include "platform/ui/forms/up_down.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

// Builds small forms, works their controls both by code and by simulated clicks and keys, and
// compares what happened with an ordered list of strings. A test's design callback creates the
// controls, keeps raw pointers to them and attaches handlers that append to the log. The test body
// then acts through those pointers and checks the whole log, so an extra or missing event fails as
// surely as a wrong one. Popups and file dialogs are answered from Boxes(), and each answer has to
// be queued before the call that asks for it.
class CommonControlsTest : public testing::FormsTest {
 protected:
  // Declared before the form because the form's constructor is given this log. Members are
  // destroyed in reverse order, so the log outlives the form.
  Log log;
  LoggingForm form{"frmMain", log};
  // The tests use the pointers filled by their design as soon as this returns, so the design has
  // to have run by then. Handlers hold the test's locals by reference and must not fire after the
  // test body ends.
  void Show(std::function<void(LoggingForm&)> design) { form.ShowDesigned(std::move(design)); }
};

TEST_F(CommonControlsTest, MenusClickByShortcutAndPopupsPickThroughTheResponder) {
  Menu *edit = nullptr, *cut = nullptr, *paste = nullptr;
  TextBox* field = nullptr;
  Show([&](LoggingForm& f) {
    field = f.Make<TextBox>("edtField", {120, 120, 2000, 300});
    edit = f.Make<Menu>("mnuEdit", {});
    edit->Caption("&Edit");
    cut = f.Make<Menu>("mnuEditCut", {}, edit);
    cut->Caption("Cu&t");
    cut->Shortcut("Ctrl+X");
    cut->Click = [&] { log.push_back("cut"); };
    f.Make<Menu>("mnuEditSep", {}, edit)->Caption("-");
    paste = f.Make<Menu>("mnuEditPaste", {}, edit);
    paste->Caption("&Paste");
    paste->Click = [&] { log.push_back("paste"); };
  });
  // Items lists the children in the order they were made, and the separator counts as one of them.
  std::vector<std::string> items;
  for (Menu* item : edit->Items()) items.push_back(item->Name());
  EXPECT_EQ(items, (std::vector<std::string>{"mnuEditCut", "mnuEditSep", "mnuEditPaste"}));
  // The key goes to the text box and not to the menu, so the log entry shows that a shortcut works
  // from another control.
  testing::PressKey(*field, 'X', vbCtrlMask);
  EXPECT_EQ(log, Log{"cut"});
  Boxes().ExpectPopup("mnuEdit", "mnuEditPaste");
  PopupMenu(*edit);
  // An empty item name plays a person closing the popup without a choice. The log checked after
  // both popups holds one "paste", from the first.
  Boxes().ExpectPopup("mnuEdit", "");
  PopupMenu(*edit);
  EXPECT_EQ(log, (Log{"cut", "paste"}));
  paste->Enabled(false);
  Boxes().ExpectPopup("mnuEdit", "mnuEditPaste");
  // Picking a disabled item is reported as a test failure instead of being ignored. The macro
  // catches that failure and checks its text, and the log staying at two entries shows that Click
  // did not run.
  EXPECT_NONFATAL_FAILURE(PopupMenu(*edit), "cannot be chosen");
  EXPECT_EQ(log.size(), 2u);
  // A menu kept hidden for its popup alone still runs the item picked.
  paste->Enabled(true);
  edit->Show(false);
  Boxes().ExpectPopup("mnuEdit", "mnuEditPaste");
  PopupMenu(*edit);
  EXPECT_EQ(log, (Log{"cut", "paste", "paste"}));
  edit->Show(true);
  cut->Checked(true);
  // Searches for the word alone, so the rest of the dump may change without breaking this test.
  EXPECT_NE(cut->DumpState().find("checked"), std::string::npos);
}

TEST_F(CommonControlsTest, ARuleStaysALineAndOnlyItemsWhoseCheckedIsUsedShowACheckBox) {
  Menu *view = nullptr, *bar = nullptr, *rule = nullptr, *refresh = nullptr;
  Show([&](LoggingForm& f) {
    view = f.Make<Menu>("mnuView", {});
    view->Caption("&View");
    bar = f.Make<Menu>("mnuViewBar", {}, view);
    bar->Caption("Status &Bar");
    bar->Checked(true);
    rule = f.Make<Menu>("mnuViewRule", {}, view);
    rule->Caption("-");
    refresh = f.Make<Menu>("mnuViewRefresh", {}, view);
    refresh->Caption("&Refresh");
    refresh->Shortcut("F5");
  });
  // The caption "-" alone makes the item a rule. The action's text must then be empty, or the dash
  // would count as a label.
  EXPECT_TRUE(rule->IsRule());
  EXPECT_TRUE(rule->Action()->isSeparator());
  EXPECT_EQ(rule->Action()->text(), "") << "a line without text";
  EXPECT_TRUE(bar->Action()->isCheckable());
  EXPECT_TRUE(bar->Action()->isChecked());
  EXPECT_FALSE(refresh->Action()->isCheckable());
  EXPECT_FALSE(view->Action()->isCheckable());
  refresh->Action()->trigger();
  EXPECT_FALSE(refresh->Action()->isChecked()) << "a click checks nothing the program did not";
  bar->Checked(false);
  // Qt flips a checkable action by itself when it is triggered. The box stays clear only if the
  // control puts its own Checked value back afterwards.
  bar->Action()->trigger();
  EXPECT_FALSE(bar->Action()->isChecked()) << "Checked is the program's to set";
  // Assigning false is enough to make the item checkable: it is the use of Checked that counts,
  // not the value.
  refresh->Checked(false);
  EXPECT_TRUE(refresh->Action()->isCheckable()) << "used once, the item shows its box";
  // Being a rule is not fixed when the item is made. A real caption turns the same action back
  // into an ordinary item with text.
  rule->Caption("&Options...");
  EXPECT_FALSE(rule->Action()->isSeparator());
  EXPECT_EQ(rule->Action()->text(), "&Options...");
}

TEST_F(CommonControlsTest, ToolbarButtonsClickWhenEnabledAndGroupsPressOneAtATime) {
  Toolbar* bar = nullptr;
  Show([&](LoggingForm& f) {
    bar = f.Make<Toolbar>("tbrMain", {0, 0, 6000, 450});
    // An index of -1 appends, so the order of these calls is the order of the buttons.
    bar->Add(-1, "Cut", "Cut");
    bar->Add(-1, "Sep", "", tbrSeparator);
    bar->Add(-1, "Large", "Large", tbrButtonGroup);
    bar->Add(-1, "Small", "Small", tbrButtonGroup);
    bar->ButtonClick = [&](Button& b) { log.push_back("ButtonClick " + b.Key()); };
  });
  EXPECT_EQ(ErrorOf([&] { bar->Add(-1, "Cut"); }), ccKeyNotUnique);
  EXPECT_EQ(ErrorOf([&] { bar->Item("Copy"); }), ccElementNotFound);
  testing::ClickPart(*bar, "Cut");
  bar->Item("Cut").Enabled(false);
  // Press by code obeys Enabled as well. The log has a single "ButtonClick Cut", which comes from
  // the click made before the button was disabled.
  bar->Press(bar->Item("Cut"));
  testing::ClickPart(*bar, "Large");
  // Pressing Small releases Large, and the release raises no event of its own: the log gains one
  // entry here, not two.
  testing::ClickPart(*bar, "Small");
  EXPECT_EQ(log, (Log{"ButtonClick Cut", "ButtonClick Large", "ButtonClick Small"}));
  EXPECT_EQ(bar->Item("Large").Value(), tbrUnpressed);
  EXPECT_EQ(bar->Item("Small").Value(), tbrPressed);
  // Positions count from 1 and include the separator: Cut is 1, Sep is 2 and Large is 3.
  EXPECT_EQ(bar->Item(3).Key(), "Large");
}

TEST_F(CommonControlsTest, StatusBarPanelsShowTextAndTheClock) {
  StatusBar* status = nullptr;
  Show([&](LoggingForm& f) {
    status = f.Make<StatusBar>("sbrMain", {0, 3600, 6000, 300});
    status->Add(-1, "Server", "alpha");
    status->Add(-1, "Time", "", sbrTime);
  });
  status->Item("Server").Text("beta");
  // The second panel was added with empty text and shows the time because of its sbrTime style.
  // The exact match relies on the clock standing at 12:00 during the test.
  EXPECT_EQ(status->DumpState(), "panels=[beta|12:00]");
  // In the simple style the dump gives only the single text, in quotes, and no longer the panels.
  status->Style(sbrSimple);
  status->SimpleText("Loading...");
  EXPECT_EQ(status->DumpState(), "\"Loading...\"");
}

TEST_F(CommonControlsTest, AnUpDownTakesNoFocusSoTabPassesItsArrows) {
  TextBox *before = nullptr, *after = nullptr;
  Show([&](LoggingForm& f) {
    before = f.Make<TextBox>("edtTimeout", {120, 120, 1200, 300});
    // Made between the two text boxes, so it would come next in the tab order if it took the
    // focus.
    f.Make<UpDown>("updTimeout", {1320, 120, 240, 300})->BuddyControl = before;
    after = f.Make<TextBox>("edtNext", {120, 520, 1200, 300});
  });
  before->SetFocus();
  testing::Tab(form);
  EXPECT_EQ(form.ActiveControl(), after);
  // The second argument tabs backwards, so the arrows are shown to be passed over in both
  // directions.
  testing::Tab(form, true);
  EXPECT_EQ(form.ActiveControl(), before);
}

TEST_F(CommonControlsTest, UpDownFollowsItsBuddyAndRaisesItsClicks) {
  UpDown *up = nullptr, *alone = nullptr;
  TextBox* buddy = nullptr;
  Show([&](LoggingForm& f) {
    buddy = f.Make<TextBox>("edtRetries", {120, 120, 1200, 300});
    up = f.Make<UpDown>("updRetries", {1320, 120, 240, 300});
    up->BuddyControl = buddy;
    // Max is raised before Value is set, because a value above the maximum raises an error. This
    // is the largest 32-bit int, so adding one to it would overflow.
    up->Max(2147483647);
    up->Min(0);
    up->Value(2147483646);
    // Attached after the starting value is set, so the log begins with the first click.
    up->Change = [&] { log.push_back("Change " + std::to_string(up->Value())); };
    alone = f.Make<UpDown>("updAlone", {3000, 120, 240, 300});
    alone->UpClick = [&] { log.push_back("UpClick"); };
    alone->DownClick = [&] { log.push_back("DownClick"); };
  });
  EXPECT_EQ(buddy->Text(), "2147483646");
  testing::ClickPart(*up, "up");
  // The first click goes from 2147483646 to the maximum. This one changes nothing and raises no
  // Change, which is why the log has a single entry for the two clicks.
  testing::ClickPart(*up, "up");
  EXPECT_EQ(up->Value(), 2147483647) << "no wrap: stays at the maximum";
  EXPECT_EQ(buddy->Text(), "2147483647");
  buddy->Text("7");
  // The step starts from the buddy's text and not from the last Value: 7 - 1 gives 6. Only the
  // result raises Change; there is no entry for 7.
  testing::ClickPart(*up, "down");
  EXPECT_EQ(buddy->Text(), "6") << "the typed value counts";
  // Lowering Max below the current 6 pulls Value down to 5 without a Change event. Assigning a
  // value above Max, as done next, raises an error instead of being cut down.
  up->Max(5);
  EXPECT_EQ(up->Value(), 5);
  EXPECT_EQ(ErrorOf([&] { up->Value(6); }), vbErrInvalidPropertyValue);
  testing::ClickPart(*alone, "up");
  testing::ClickPart(*alone, "down");
  EXPECT_EQ(log, (Log{"Change 2147483647", "Change 6", "UpClick", "DownClick"}));
}

TEST_F(CommonControlsTest, TabStripSelectsByCodeAndClickAndHoldsItsControls) {
  TabStrip* tabs = nullptr;
  Show([&](LoggingForm& f) {
    tabs = f.Make<TabStrip>("tabDetails", {120, 120, 5000, 3000});
    tabs->Add(-1, "General", "General");
    tabs->Add(-1, "Lines", "Lines");
    f.Make<TextBox>("edtName", {240, 600, 2000, 300}, tabs);
    tabs->Click = [&] { log.push_back("Click " + tabs->SelectedItem()->Key()); };
  });
  EXPECT_EQ(tabs->SelectedItem()->Key(), "General");
  tabs->SelectedItem(&tabs->Item("Lines"));
  // Tabs count from 1 here, so this goes back from Lines to General. Selecting by code and by
  // click each raise Click once, with SelectedItem already the new tab when the handler runs.
  testing::ClickTab(*tabs, 1);
  EXPECT_EQ(log, (Log{"Click Lines", "Click General"}));
  // The text box was made with the strip as its container, so it is found and disabled here.
  for (Control* c : form.ControlsInside(*tabs)) c->Enabled(false);
  EXPECT_FALSE(form.FindControl("edtName")->Enabled());
}

TEST_F(CommonControlsTest, MaskedEditWithoutAMaskIsATextBox) {
  MaskEdBox* masked = nullptr;
  Show([&](LoggingForm& f) {
    masked = f.Make<MaskEdBox>("mskNumber", {120, 120, 2000, 300});
    masked->KeyPress = [](int& key) {
      // Setting the key to zero drops the character, so typing "1x2" leaves "12".
      if (key == 'x') key = 0;
    };
  });
  testing::Type(*masked, "1x2");
  EXPECT_EQ(masked->Text(), "12");
  EXPECT_EQ(TakeBeeps(), 0) << "a refused key makes no sound";
  // The selection starts at a zero-based offset: one character from offset 1 of "12" is "2".
  masked->SelStart(1);
  masked->SelLength(1);
  EXPECT_EQ(masked->SelText(), "2");
  // A real mask is refused with an error instead of being accepted without effect.
  EXPECT_EQ(ErrorOf([&] { masked->Mask("###"); }), vbErrInvalidPropertyValue);
  EXPECT_EQ(masked->TypeName(), "MaskEdBox");
}

TEST_F(CommonControlsTest, SaveDialogAnswersThroughTheResponderAndCancelRaises32755) {
  CommonDialog* dialog = nullptr;
  Show([&](LoggingForm& f) {
    dialog = f.Make<CommonDialog>("dlgSave", {});
    dialog->DialogTitle = "Export";
    dialog->Filter = "Text (*.txt)|*.txt";
    dialog->DefaultExt = "txt";
  });
  // The scripted answer has no extension, so DefaultExt is appended: "/tmp/user" becomes
  // "/tmp/user.txt".
  Boxes().ExpectSaveFile("Export", "/tmp/user");
  dialog->ShowSave();
  EXPECT_EQ(dialog->FileName, "/tmp/user.txt");
  // An empty path plays the Cancel button.
  Boxes().ExpectSaveFile("Export", "");
  dialog->ShowSave();
  EXPECT_EQ(dialog->FileName, "/tmp/user.txt") << "a cancel without CancelError leaves the name";
  dialog->CancelError = true;
  Boxes().ExpectSaveFile("Export", "");
  EXPECT_EQ(ErrorOf([&] { dialog->ShowSave(); }), cdlCancel);
}

TEST_F(CommonControlsTest, ManualDragRaisesDragOverAndDragDropWithTheSource) {
  TreeView* tree = nullptr;
  ListView* list = nullptr;
  Show([&](LoggingForm& f) {
    tree = f.Make<TreeView>("tvTree", {120, 120, 3000, 3000});
    tree->Add(nullptr, tvwLast, "root", "Installation");
    list = f.Make<ListView>("lvList", {3300, 120, 3000, 3000});
    // The drag starts inside the press handler, so the moves that follow already count as
    // dragging.
    tree->MouseDown = [&](int, int, float, float) {
      tree->DragIcon = "node.png";
      tree->Drag(vbBeginDrag);
    };
    list->DragOver = [&](Control& source, float, float, int state) {
      log.push_back("DragOver " + source.Name() + " " + std::to_string(state));
      // Changes the source's icon from the target's handler. The change outlives the drop: the
      // tree still has this icon at the end.
      tree->DragIcon = "nodrop.png";
    };
    list->DragDrop = [&](Control& source, float x, float y) {
      log.push_back("DragDrop " + source.Name() + " " + std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)));
    };
  });
  testing::DragTo(*tree, *list, 300, 450);
  // The pointer's entry onto the list comes with state 0 and its movement there with 2. The drop
  // position is in the list's own coordinates, the same 300 and 450 given to DragTo.
  EXPECT_EQ(log, (Log{"DragOver tvTree 0", "DragOver tvTree 2", "DragDrop tvTree 300,450"}));
  EXPECT_EQ(Control::Dragging(), nullptr);
  EXPECT_EQ(tree->DragIcon, "nodrop.png");
}

// The toolkit's widget that shows a tree's nodes or a list's rows.
QTreeWidget* ItemsOf(Control& control) {
  // The control's widget may be the item widget itself or a wrapper around it. The cast gives null
  // for a wrapper, and the search then goes through its children. The result is null if neither
  // has one.
  auto* items = qobject_cast<QTreeWidget*>(control.Widget());
  return items ? items : control.Widget()->findChild<QTreeWidget*>();
}

TEST_F(CommonControlsTest, TheDropHighlightShowsInTheSelectionsColoursAndLeavesWithTheMark) {
  TreeView* tree = nullptr;
  ListView* list = nullptr;
  Show([&](LoggingForm& f) {
    tree = f.Make<TreeView>("tvTree", {120, 120, 3000, 3000});
    list = f.Make<ListView>("lvList", {3300, 120, 3000, 3000});
  });
  tree->Add(nullptr, tvwLast, "a", "first");
  tree->Add(nullptr, tvwLast, "b", "second");
  list->Add(-1, "x", "plain");
  list->Add(-1, "y", "cut")->Ghosted(true);
  // Both colours are read from the widget's palette, so the test does not depend on the style in
  // use.
  const QBrush highlight = ItemsOf(*tree)->palette().brush(QPalette::Highlight);
  const QBrush marked_text = ItemsOf(*tree)->palette().brush(QPalette::HighlightedText);
  // These item pointers are kept while the mark moves, so the check also needs marking to leave
  // the widget's items in place.
  QTreeWidgetItem* first = ItemsOf(*tree)->topLevelItem(0);
  QTreeWidgetItem* second = ItemsOf(*tree)->topLevelItem(1);
  ASSERT_TRUE(first && second);
  tree->DropHighlight(&tree->Item("a"));
  EXPECT_EQ(first->background(0), highlight);
  EXPECT_EQ(first->foreground(0), marked_text);
  EXPECT_FALSE(first->isSelected()) << "a mark, not a selection";
  tree->DropHighlight(&tree->Item("b"));
  // A default brush means that the item has no background of its own, so the mark leaves no colour
  // behind.
  EXPECT_EQ(first->background(0), QBrush()) << "the mark moved on";
  EXPECT_EQ(second->background(0), highlight);
  tree->DropHighlight(nullptr);
  EXPECT_EQ(second->background(0), QBrush());

  list->Item("y").EnsureVisible();  // shown, so in the widget
  QTreeWidgetItem* cut = ItemsOf(*list)->topLevelItem(1);
  ASSERT_NE(cut, nullptr);
  list->DropHighlight(&list->Item("y"));
  EXPECT_EQ(list->DropHighlight(), &list->Item("y"));
  EXPECT_EQ(cut->background(0), highlight);
  // Row y had its own grey text before it was marked. Taking the mark away must bring that grey
  // back and not the default text colour.
  list->DropHighlight(&list->Item("x"));
  EXPECT_EQ(cut->background(0), QBrush());
  EXPECT_EQ(cut->foreground(0), QBrush(Qt::gray)) << "the cut row stays ghosted";
  EXPECT_EQ(ItemsOf(*list)->topLevelItem(0)->background(0), highlight);
  // The marked row x goes with the others, so the highlight must become null and not keep pointing
  // at a removed row.
  list->Clear();
  EXPECT_EQ(list->DropHighlight(), nullptr);
}

TEST_F(CommonControlsTest, ClipboardHoldsTextAndTheProgramsOwnFormats) {
  // The clipboard is reached through static calls and does not belong to the fixture, so leftovers
  // are cleared first.
  Clipboard::Clear();
  EXPECT_FALSE(Clipboard::GetFormat("zentra.objects"));
  Clipboard::SetText("alpha");
  // The length is given because the data holds a zero byte: 4 + 1 + 4 = 9. Built from the literal
  // alone, the string would end after the first four characters. Storing this format leaves the
  // text set before it in place.
  Clipboard::SetData("zentra.objects", std::string("User\0rolf", 9));
  EXPECT_EQ(Clipboard::GetText(), "alpha");
  EXPECT_TRUE(Clipboard::GetFormat("text"));
  EXPECT_EQ(Clipboard::GetData("zentra.objects"), std::string("User\0rolf", 9));
  Clipboard::Clear();
  // Reading an empty clipboard gives empty strings, not an error.
  EXPECT_EQ(Clipboard::GetText(), "");
  EXPECT_EQ(Clipboard::GetData("zentra.objects"), "");
}

}  // namespace
}  // namespace zt::ui
