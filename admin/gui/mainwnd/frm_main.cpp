// The main window's frame: its controls, load, first activation, layout
// and unload.
#include "admin/gui/mainwnd/frm_main.h"

#include "admin/gui/images/pictures.h"
#include "admin/gui/listview/kept_views.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/frm_find.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/localize.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// Twice kSplitterMargin, so that at this width the two limits on the splitter's position meet at
// 1500 and still leave one valid place.
constexpr int kMinimumWidth = 3000;
constexpr int kSplitterMargin = 1500;
constexpr int kSplitterGap = 40;
constexpr int kInitialSplitter = 3000;
// The bar that follows a splitter drag: dark grey.
constexpr long kSplitterColour = 0x808080;

// The toolbar's buttons, left to right ("" a separator): the view buttons
// are the 11th to 14th.
struct ToolButton {
  const char* key;
  const char* tool_tip;
};
// Separators take positions too: an entry added or removed before ViewLarge shifts the buttons
// that Form_Activate finds as 11 + mode.
constexpr ToolButton kToolButtons[] = {
    {"Back", "Back"},
    {"", ""},
    {"New", "New"},
    {"", ""},
    {"Cut", "Cut"},
    {"Copy", "Copy"},
    {"Paste", "Paste"},
    {"", ""},
    {"Delete", "Delete"},
    {"Properties", "Properties"},
    {"ViewLarge", "Large Icon View"},
    {"ViewSmall", "Small Icon View"},
    {"ViewList", "List View"},
    {"ViewDetails", "Details View"},
    {"", ""},
    {"Find", "Find"},
};

}  // namespace

// The image lists come first because the toolbar and the list are given imlIcons as they are made.
// The handlers capture this and read the control members when an event comes, so they may name
// controls added further down, as those of imgSplitter do with picSplitter.
void frmMain::Design() {
  mnuListViewMode.Clear();
  Move(0, 0, 9600, 7200);
  imlIcons = Add<ImageList>("imlIcons", {});
  AddPictures(*imlIcons);
  imlTreeIcons = Add<ImageList>("imlTreeIcons", {});
  AddPictures(*imlTreeIcons);
  DesignToolbar();
  DesignTree();
  imgSplitter = Add<Image>("imgSplitter", {kInitialSplitter, 450, 100, 6300});
  // The strip lies over the edges of tree and list, so its whole width
  // takes the mouse, and shows that it moves sideways.
  imgSplitter->MousePointer(vbSizeWE);
  // The bar's visibility is the drag's state: MouseMove and MouseUp do nothing while it is hidden.
  // Only the bar follows the mouse; tree, strip and list are laid out once, on release.
  imgSplitter->MouseDown = [this](int, int, float, float) {
    picSplitter->Move(imgSplitter->Left(), imgSplitter->Top(), imgSplitter->Width() / 2, imgSplitter->Height() - 20);
    picSplitter->Visible(true);
    picSplitter->ZOrder(0);
  };
  imgSplitter->MouseMove = [this](int, int, float x, float) {
    if (!picSplitter->Visible()) return;
    // The strip stays in place during the drag and x counts from its left edge: with the strip at
    // 3000, an x of 500 gives 3500, and -2000 gives 1000, which is raised to 1500.
    int pos = imgSplitter->Left() + static_cast<int>(x);
    if (pos < kSplitterMargin) pos = kSplitterMargin;
    else if (pos > Width() - kSplitterMargin) pos = Width() - kSplitterMargin;
    picSplitter->Left(pos);
  };
  imgSplitter->MouseUp = [this](int, int, float, float) {
    if (!picSplitter->Visible()) return;
    SizeControls(static_cast<float>(picSplitter->Left()));
    picSplitter->Visible(false);
  };
  picSplitter = Add<PictureBox>("picSplitter", {kInitialSplitter, 450, 50, 6280});
  picSplitter->Visible(false);
  picSplitter->BorderStyle(0);
  picSplitter->BackColor(kSplitterColour);
  lvListView = Add<ListView>("lvListView", {kInitialSplitter + kSplitterGap, 450, 6400, 6300});
  lvListView->KeyDown = [this](int& key_code, int shift) { OnListKeyDown(key_code, shift); };
  lvListView->KeyPress = [this](int& key_ascii) { OnListKeyPress(key_ascii); };
  lvListView->DblClick = [this] { OnListDblClick(); };
  lvListView->MouseDown = [this](int button, int shift, float x, float y) { OnListMouseDown(button, shift, x, y); };
  lvListView->ColumnClick = [this](ColumnHeader& column) { OnListColumnClick(column); };
  lvListView->MouseMove = [this](int button, int shift, float x, float y) { OnListMouseMove(button, shift, x, y); };
  lvListView->DragOver = [this](Control& source, float x, float y, int state) { OnListDragOver(source, x, y, state); };
  lvListView->DragDrop = [this](Control& source, float x, float y) { OnListDragDrop(source, x, y); };
  // The list, added after the strip, starts 40 into the strip's width of 100 and would otherwise
  // cover the rest of it.
  imgSplitter->ZOrder(0);
  lvListView->Icons = imlIcons;
  lvListView->SmallIcons = imlIcons;
  sbStatusBar = Add<StatusBar>("sbStatusBar", {0, 6750, 9600, 300});
  sbStatusBar->Add(-1, "Status", "", sbrText);
  sbStatusBar->Add(-1, "Date", "", sbrDate);
  sbStatusBar->Add(-1, "Time", "", sbrTime);
  DesignMenus();
}

void frmMain::DesignToolbar() {
  tbToolBar = Add<Toolbar>("tbToolBar", {0, 0, 9600, 450});
  tbToolBar->Images = imlIcons;
  for (const ToolButton& button : kToolButtons) {
    if (!*button.key) {
      tbToolBar->Add(-1, {}, {}, tbrSeparator);
      continue;
    }
    const std::string key = button.key;
    // A search backwards from position 0 can match only at the start, so this tests a prefix. The
    // buttons it finds form a group, in which pressing one releases the others.
    const bool view = key.rfind("View", 0) == 0;
    tbToolBar->Add(-1, key, {}, view ? tbrButtonGroup : tbrDefault, key)->ToolTipText(button.tool_tip);
  }
}

void frmMain::DesignTree() {
  tvTreeView = Add<TreeView>("tvTreeView", {0, 450, kInitialSplitter, 6300});
  tvTreeView->NodeClick = [this](Node& node) { OnNodeClick(node); };
  tvTreeView->DblClick = [this] { OnTreeDblClick(); };
  tvTreeView->KeyDown = [this](int& key_code, int shift) { OnTreeKeyDown(key_code, shift); };
  tvTreeView->KeyPress = [this](int& key_ascii) { OnTreeKeyPress(key_ascii); };
  tvTreeView->MouseDown = [this](int button, int, float x, float y) { OnTreeMouseDown(button, x, y); };
  tvTreeView->MouseMove = [this](int button, int shift, float x, float y) { OnTreeMouseMove(button, shift, x, y); };
  tvTreeView->DragOver = [this](Control& source, float x, float y, int state) { OnTreeDragOver(source, x, y, state); };
  tvTreeView->DragDrop = [this](Control& source, float x, float y) { OnTreeDragDrop(source, x, y); };
}

void frmMain::Form_Load() {
  activated_ = false;
  shown_key_.clear();
  shown_kind_.clear();
  settings_loaded_ = false;
  // Both early returns leave settings_loaded_ false, so Form_Unload does not write settings that
  // were never read.
  if (!LocalizeForm(*this)) return;
  Caption(App().Title);
  LoadSettings();
  if (!settings_loaded_) return;
  TreeViewInit();
  FillTree();
  // The last step of the settings' load: reported as its steps are.
  RunTrapped([&] { Step([&] { ListViewInit(); }); });
  SizeControls(static_cast<float>(imgSplitter->Left()));
  // The find dialog searches the list, loading the selected node's next
  // batches.
  RegisterFindTarget(kFindMain, {[this] { return lvListView; }, [this] { return dlvListView.Get(); },
                                 [this](std::int32_t items) {
                                   Node* node = tvTreeView->SelectedItem();
                                   if (node) ListViewFillData(node->Key(), node->Image(), items);
                                 }});
}

void frmMain::Form_Activate() {
  if (activated_) return;
  // Set before the work, so that an activation that comes while it runs, or after it failed, does
  // not start it again.
  activated_ = true;
  RunTrapped([&] {
    Step([&] {
      const int mode = StoredListViewMode();
      lvListView->View(mode);
      mnuListViewMode(mode).Checked(true);
      tbToolBar->Item(11 + mode).Value(tbrPressed);
    });
    // The tree is empty, for one, when Form_Load returned before FillTree; there is then no node
    // to select.
    if (tvTreeView->Count() == 0) return;
    tvTreeView->SetFocus();
    Node* node = tvTreeView->SelectedItem();
    if (!node) {
      node = &tvTreeView->Item("Administrator");
      tvTreeView->SelectedItem(node);
    }
    OnNodeClick(*node);
  });
}

void frmMain::Form_Resize() {
  Trap([&] {
    if (WindowState() == vbMinimized) return;
    // Without this a window 2000 wide would put the right-hand limit in SizeControls at 2000 -
    // 1500 = 500, below the left-hand one.
    if (Width() < kMinimumWidth) Move(Left(), Top(), kMinimumWidth, Height());
    SizeControls(static_cast<float>(imgSplitter->Left()));
  });
  Err().Clear();
}

// In a window 9600 wide the position is held between 1500 and 8100: 9000 becomes 8100, and the
// list starts at 8140. A step that fails does not stop the ones after it. Their order matters,
// since later steps read what earlier ones set: the list takes its width, top and height from the
// tree's.
void frmMain::SizeControls(float position) {
  int x = static_cast<int>(position);
  if (x < kSplitterMargin) x = kSplitterMargin;
  if (x > Width() - kSplitterMargin) x = Width() - kSplitterMargin;
  ResumeNext({
      [&] { tvTreeView->Width(x); },
      [&] { imgSplitter->Left(x); },
      [&] { lvListView->Left(x + kSplitterGap); },
      // Up to the inner area's right edge, so that tree and list fill it.
      [&] { lvListView->Width(ScaleWidth() - (tvTreeView->Width() + kSplitterGap)); },
      [&] { tvTreeView->Top(tbToolBar->Visible() ? tbToolBar->Height() : 0); },
      [&] { lvListView->Top(tvTreeView->Top()); },
      [&] {
        // With an inner height of 6900, a toolbar of 450 and a status bar of 300 the tree gets
        // 6150; a hidden bar leaves its height to the tree.
        int height = ScaleHeight() - (tbToolBar->Visible() ? tbToolBar->Height() : 0);
        if (sbStatusBar->Visible()) {
          sbStatusBar->Item(1).Text("");
          height -= sbStatusBar->Height();
        }
        tvTreeView->Height(height);
      },
      [&] { lvListView->Height(tvTreeView->Height()); },
      [&] { imgSplitter->Top(tvTreeView->Top()); },
      [&] { imgSplitter->Height(tvTreeView->Height()); },
  });
  Err().Clear();
}

void frmMain::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The registered callbacks capture this window and read its controls, so they are withdrawn
  // before anything is torn down.
  UnregisterFindTarget(kFindMain);
  if (settings_loaded_) {
    SaveSettings();
  } else {
    ResumeNext({[] {
      if (gAdministrator) gAdministrator->LogOff();
    }});
  }
  ReleaseKeptViews();
  // The control lets the list view go before the list is destroyed.
  dlvListView.Reset();
  // Works on its own copy of the list, since unloading a form may change the runtime's. The forms
  // go last to first, each under its own Trap, so one that fails does not keep the others open or
  // the message loop running.
  std::vector<Form*> forms = Forms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (*it != this && (*it)->Name() != "frmMain") Trap([&] { (*it)->Unload(vbAppWindows); });
  Err().Clear();
  QuitMessageLoop(0);
}


}  // namespace zt::admin::gui
