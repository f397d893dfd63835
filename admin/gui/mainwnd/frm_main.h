// The administration program's main window: the installation as a tree on
// the left, the list of the selected node's objects on the right, a
// splitter between them, the toolbar and the status bar.
#ifndef ZT_ADMIN_GUI_MAINWND_FRM_MAIN_H
#define ZT_ADMIN_GUI_MAINWND_FRM_MAIN_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/loadctl/dynload_interface.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/forms/tree_view.h"

struct IDevice;
struct IUser;
struct IGatewayUser;
struct IPrinter;

namespace zt::admin::gui {

class frmMain : public zt::ui::Form {
 public:
  frmMain() : Form("frmMain") {}

  zt::ui::ImageList* imlIcons = nullptr;
  zt::ui::ImageList* imlTreeIcons = nullptr;
  zt::ui::Toolbar* tbToolBar = nullptr;
  zt::ui::TreeView* tvTreeView = nullptr;
  zt::ui::Image* imgSplitter = nullptr;
  zt::ui::PictureBox* picSplitter = nullptr;
  zt::ui::ListView* lvListView = nullptr;
  zt::ui::StatusBar* sbStatusBar = nullptr;
  // The loader control that asks for the list's next rows; made by
  // ListViewInit.
  zt::com::ComPtr<IDynamicLoad> dlvListView;
  // The View menu's hidden display-mode entries, 0 to 3.
  zt::ui::ControlArray<zt::ui::Menu> mnuListViewMode;

  // The program's options dialog and about box, shown modally over this
  // window: the program that builds the window gives them (they are forms of
  // its start-up); without them the entries beep.
  std::function<void(zt::ui::Form& owner)> ShowOptions;
  std::function<void(zt::ui::Form& owner)> ShowAbout;
  // How a details form is shown: the shared instance modal over the window
  // (`show`), or for the events and processes viewers a new instance for
  // each showing (`make`), which the window shows modeless without owner
  // and hands to the runtime.
  struct DetailsForm {
    std::function<void(zt::ui::Form& owner)> show;
    std::function<std::unique_ptr<zt::ui::Form>()> make;
  };
  // The details forms by form name ("frmServerDetails", "frmEvents", ...),
  // entered by the program that builds the window as each form comes; a
  // kind whose form is not here opens nothing.
  std::map<std::string, DetailsForm> DetailsForms;
  // Puts the request of the kind and mode (1 properties, 2 new) into
  // gParameters, shows the kind's form and, when its reply says it saved,
  // marks the kind's kept view stale and rebuilds the tree.
  void ShowDetailsForm(int mode, const std::string& host, const std::string& name, const std::string& kind);
  // Deletes the object of the kind on the server (host and name as the
  // kind reads them); false when it is not there, is new, is a zone's last
  // destination, or the administrator ended a failing step.
  bool RemoveObject(const std::string& host, const std::string& name, const std::string& kind);

  // A menu item or popup of the window by name; error 340 when none.
  zt::ui::Menu& MenuItem(const std::string& name) const;
  // The display mode of the list, with its check mark and view button.
  void SetViewMode(int mode);
  // Enables the Start or the Stop item by the state of the selected process
  // before a popup opens; looks up a selected server or device.
  void SetStartStopItems(zt::ui::Menu& start_item, zt::ui::Menu& stop_item);
  // Starts, stops or terminates the selected server, device or process.
  static constexpr int kStart = 1, kStop = 2, kTerminate = 3;
  void StartStopSelected(int action);

  // The object tree.
  void TreeViewInit();
  // Builds the whole tree from the object model; a clash of Keys is shown
  // and leaves out only the clashing node with what belongs under it.
  void FillTree();
  // Rebuilds the tree, keeping the expanded nodes and the selection (the
  // root when the selected node is gone), and shows the selected node's list.
  void RefreshTree();
  // Drops the servers view and builds the tree anew, keeping neither the
  // selection nor the expanded nodes.
  void ReloadTree();
  // Shows the node's list again, also when it is the shown one.
  void ShowNodeList(zt::ui::Node& node);

  // The node whose list is shown, by Key and kind ("" before the first).
  const std::string& ShownKey() const { return shown_key_; }
  const std::string& ShownKind() const { return shown_kind_; }

  // Makes the list's loader control, binds it to the list view and gives
  // the list the tree's pictures; errors go to the caller.
  void ListViewInit();
  // Appends the next rows (items_to_load of them, 0 for all that remain) of
  // the selected node's objects; the rows always follow the tree's
  // selection, whatever Key says. Errors are reported.
  void ListViewFillData(const std::string& key, const std::string& kind, std::int32_t items_to_load);

  // The stored settings: read at load (then the tree is built), written at
  // unload (then the program logs off).
  void LoadSettings();
  void SaveSettings();

  // Lays out tree, splitter and list for a splitter position (twips).
  void SizeControls(float x);

  // What the clipboard and a drag carry of a tree node or list row: the
  // strings every command finds its object from, read when it is taken,
  // since the tree and the list free their items on every rebuild.
  struct ObjectItem {
    std::string kind;  // a node's Image key, a row's SmallIcon key
    std::string key, text, tag;
  };
  static ObjectItem ItemOf(const zt::ui::Node& node);
  static ObjectItem ItemOf(const zt::ui::ListItem& row);
  // The item's kind; "" for none.
  static std::string ItemKind(const std::optional<ObjectItem>& item);
  // What Edit Copy or Cut took, and whether Cut took it; every refresh of
  // the tree empties it.
  std::optional<ObjectItem> ClipItem;
  bool ClipIsCut = false;
  // What a drag carries, from a left press in the tree or the list, and
  // whether its drag runs.
  std::optional<ObjectItem> DragItem;
  bool IsDragging = false;
  // Edit Copy, Cut and Paste.
  void EditCopy();
  void EditCut();
  void EditPaste();
  // Copies or moves the source's user, printer, device or gateway user to
  // the server or gateway address of the target node, when the target's
  // kind takes the source's; refuses with a beep an object already there
  // (also the source's own server or address). Rebuilds the tree after a
  // paste that reached the target. Reports its own errors.
  void PasteObject(const ObjectItem& source, const ObjectItem& target, bool cut);
  // The object kind a target node of the kind takes by the paste's kinds
  // table (a drop goes by it too); "" for none.
  static std::string FittingKind(const std::string& target_kind);
  // Carry the settings of one object onto a new one in memory, property by
  // property; a property that fails is skipped. Always true.
  bool CopyDeviceProperties(IDevice* source, IDevice* target);
  bool CopyUserProperties(IUser* source, IUser* target);
  bool CopyGatewayUserProperties(IGatewayUser* source, IGatewayUser* target);
  bool CopyPrinterProperties(IPrinter* source, IPrinter* target);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_Unload(int& Cancel) override;

 private:
  void DesignToolbar();
  void DesignMenus();
  zt::ui::Menu* AddMenu(const std::string& name, const std::string& caption, zt::ui::Menu* parent = nullptr,
                        const std::string& shortcut = {});
  // What a menu item, a toolbar button or both run: the one table that the
  // menus and the toolbar read.
  struct Command {
    const char* menu;    // the menu item's name; "" for none
    int index;           // its index in the item's control array; -1 for none
    const char* button;  // the toolbar button's key; "" for none
    void (*run)(frmMain& window);
  };
  static const std::vector<Command>& Commands();
  // Runs the command of a menu item, of a toolbar button; a command the
  // program does not have yet beeps.
  void RunCommand(const std::string& name, int index = -1);
  void OnToolbarButton(const std::string& key);
  // View Toolbar and View Status Bar: the bar shown or hidden, the item
  // checked with it, the window laid out anew.
  void ToggleBar(const std::string& item, zt::ui::Control& bar);
  void ShowNoHelp();
  void OnHelpOpened();
  void RunOptions();
  void OpenTreePopup();
  // The parent of the selected node becomes the selected and shown node.
  void GoBack();
  void DesignTree();
  // What the tree's events do.
  void OnNodeClick(zt::ui::Node& node);
  void OnTreeDblClick();
  void OnTreeKeyDown(int& key_code, int shift);
  void OnTreeKeyPress(int& key_ascii);
  void OnTreeMouseDown(int button, float x, float y);
  void OnTreeMouseMove(int button, int shift, float x, float y);
  void OnTreeDragOver(zt::ui::Control& source, float x, float y, int state);
  void OnTreeDragDrop(zt::ui::Control& source, float x, float y);
  // What the list's events do: key code 1 is the loader control's request
  // for more rows.
  void OnListKeyDown(int& key_code, int shift);
  void OnListKeyPress(int& key_ascii);
  // Opens the selected row: a node's row selects its node, an object's row
  // its details form.
  void OnListDblClick();
  void OnListMouseDown(int button, int shift, float x, float y);
  void OnListColumnClick(zt::ui::ColumnHeader& column);
  // The row under a left press becomes the drag's item when its kind can
  // be dragged.
  void TakeListDragItem(float x, float y);
  void OnListMouseMove(int button, int shift, float x, float y);
  void OnListDragOver(zt::ui::Control& source, float x, float y, int state);
  void OnListDragDrop(zt::ui::Control& source, float x, float y);
  // A drop onto the node (none: nowhere): the drag's marks end and the
  // dragged object moves there as a paste would move it.
  void DropDragItemOn(zt::ui::Node* node);
  // Runs a drag handler; a failure ends the drag, then it is reported.
  void RunDragHandler(const std::function<void()>& handler);
  void AbandonDrag();
  // Keeps the old list's widths, sets up the node's list, makes it shown.
  void ShowList(const std::string& key, const std::string& kind, bool keep_widths);
  // The list of a node kind: set up with its columns and rows.
  void ListViewSetColumns(const std::string& key, const std::string& kind);
  void ListViewSaveColumns(const std::string& kind);
  // The selected node or row File Properties and Delete act on.
  struct SelectedItem {
    bool in_tree = false;
    std::string kind, key, text, tag, parent_key;
    int index = 0;         // a row's position
    std::string comment;   // a row's third sub-item
  };
  // The active control's selected item; false when there is none to act on
  // (with the beep where the control or the item says so).
  bool SelectedObject(SelectedItem& item);
  void FileNew();
  void FileProperties();
  void FileDelete();
  // The popups' Start, Stop and Terminate: the question of its label key
  // first (none for Start), then the action and the tree rebuilt.
  void StartStopCommand(int action, const char* question);
  // Has every server load the least-cost-routing tables anew.
  void ReloadLeastCostRouting();
  // The tree and the list after the item's object was removed.
  void AfterRemoval(const SelectedItem& item);

  std::int32_t StoredListViewMode();

  // The caption of the column header last clicked, kept while the window
  // lives; none before the first click.
  std::optional<std::string> LastSortColumn;
  // The picture a drag from the tree carries, drawn at its start.
  zt::ui::Picture tree_drag_image_;

  std::string shown_key_;
  std::string shown_kind_;
  bool activated_ = false;
  bool delete_key_down_ = false;
  bool settings_loaded_ = false;
};

}  // namespace zt::admin::gui

#endif
