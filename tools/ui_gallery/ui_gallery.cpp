// ui_gallery <out.png>: shows a form with one of every control of the forms
// runtime and writes its picture. Offscreen unless a display is named.
#include <cstdio>
#include <cstdlib>

#include "admin/gui/images/pictures.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/forms/tree_view.h"
#include "platform/ui/forms/up_down.h"

namespace {

using namespace zt::ui;

// Builds a sample form whose contents are all fixed in code, so that one run exercises the
// controls together, then captures it in two ways. Design fills the form, and main shows it, lets
// pending messages run, saves the picture and prints a text dump of the same window to standard
// output. The shared picture list is filled first, because the toolbar, the tree and both list
// views refer to its pictures by key.
class Gallery : public Form {
 public:
  Gallery() : Form("frmGallery") {}

 protected:
  void Design() override {
    Caption("Gallery");
    Move(0, 0, 9600, 7200);
    auto* file = Add<Menu>("mnuFile", {});
    file->Caption("&File");
    Add<Menu>("mnuFileExit", {}, file)->Caption("E&xit");
    auto* pictures = Add<ImageList>("imlIcons", {});
    zt::admin::gui::AddPictures(*pictures);
    auto* bar = Add<Toolbar>("tbrMain", {0, 0, 9600, 450});
    bar->Images = pictures;
    bar->Add(-1, "New", "New", tbrDefault, "New");
    bar->Add(-1, "Delete", "Delete", tbrDefault, "Delete");
    auto* tree = Add<TreeView>("tvTree", {120, 600, 3000, 3600});
    tree->Images = pictures;
    // The null relative makes this the top node. Each later node names its parent by key, so a
    // parent has to be added before its children.
    tree->Add(nullptr, tvwLast, "root", "Installation", "Administrator");
    tree->Add("root", tvwChild, "servers", "Servers", "Servers");
    tree->Add("servers", tvwChild, "alpha", "alpha", "Server");
    tree->Add("alpha", tvwChild, "alphaUsers", "Users", "Users");
    tree->Add("alpha", tvwChild, "alphaPrinters", "Printers", "Printers");
    tree->Add("root", tvwChild, "LCR", "Least-cost routing", "LCR");
    // These are the three nodes with children; left collapsed, they would hide the levels below
    // them.
    for (const char* key : {"root", "servers", "alpha"}) tree->Item(key).Expanded(true);
    auto* list = Add<ListView>("lvList", {3240, 600, 3100, 3600});
    list->Icons = pictures;
    list->SmallIcons = pictures;
    list->View(lvwReport);
    list->AddColumn(-1, "Name", "Name", 1400);
    list->AddColumn(-1, "Comment", "Comment", 1500);
    // Subitem 1 is the second column, Comment; the item's own text fills the first.
    for (const char* name : {"alpha", "beta", "gamma"})
      list->Add(-1, name, name, "Server", "Server")->SubItems(1, "server");
    auto* icons = Add<ListView>("lvIcons", {6400, 600, 3100, 3600});
    icons->Icons = pictures;
    icons->SmallIcons = pictures;
    icons->View(lvwIcon);
    // The items have no key of their own; each name serves as the caption and as the key of both
    // pictures.
    for (const char* kind : {"User", "Printer", "Device", "Process", "Event", "Group", "Route", "Zone"})
      icons->Add(-1, {}, kind, kind, kind);
    auto* frame = Add<Frame>("fraFields", {120, 4300, 5000, 2200});
    frame->Caption("Fields");
    // Children of the frame are placed relative to it: 300 down here is 4600 on the form, as the
    // frame starts at 4300.
    Add<Label>("lblName", {120, 300, 1200, 300}, frame)->Caption("Name:");
    Add<TextBox>("edtName", {1400, 270, 2000, 315}, frame)->Text("rolf");
    auto* secret = Add<TextBox>("edtPassword", {1400, 700, 2000, 315}, frame);
    secret->PasswordChar("*");
    secret->Text("secret");
    auto* check = Add<CheckBox>("chkActive", {120, 1150, 1500, 300}, frame);
    check->Caption("Active");
    check->Value(vbChecked);
    auto* option = Add<OptionButton>("optFax", {1700, 1150, 1200, 300}, frame);
    option->Caption("Fax");
    option->Value(true);
    auto* combo = Add<ComboBox>("cboKind", {120, 1600, 2000, 315}, frame);
    combo->AddItem("Fax");
    // Index 0 is the item just added, so the list must be filled first.
    combo->ListIndex(0);
    auto* count = Add<TextBox>("edtCount", {2300, 1600, 800, 315}, frame);
    // Sits flush against its buddy: edtCount starts at 2300 and is 800 wide, which ends at 3100.
    auto* spin = Add<UpDown>("updCount", {3100, 1600, 240, 315}, frame);
    spin->BuddyControl = count;
    spin->Value(3);
    auto* tabs = Add<TabStrip>("tabDetails", {5300, 4300, 4100, 1600});
    tabs->Add(-1, "General", "General");
    tabs->Add(-1, "Lines", "Lines");
    auto* ok = Add<CommandButton>("cmdOK", {5300, 6000, 1200, 400});
    ok->Caption("&OK");
    ok->Default(true);
    auto* status = Add<StatusBar>("sbrMain", {0, 6600, 9600, 300});
    status->Add(-1, "Server", "alpha");
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_gallery <out.png>\n");
    return 2;
  }
  if (!InitializeWindows(argc, argv)) {
    std::fprintf(stderr, "ui_gallery: no display\n");
    return 1;
  }
  Gallery gallery;
  gallery.Show();
  ProcessPendingMessages();
  // The result is kept rather than acted on at once, so a failed save still prints the dump and
  // unloads the form before returning 1.
  const bool written = SavePng(gallery, argv[1]);
  std::fputs(DumpWindow(gallery).c_str(), stdout);
  std::fflush(stdout);
  gallery.Unload();
  ProcessPendingMessages();
  if (!written) {
    std::fprintf(stderr, "ui_gallery: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
