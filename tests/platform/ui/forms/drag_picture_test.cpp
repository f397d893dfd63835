// The picture a drag carries: a tree node's drag image drawn from its image
// and text, switched by DragOver handlers as the pointer goes, and gone
// with the drag.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include "platform/ui/forms/image_list.h"
#include "platform/ui/testing/forms_test.h"
#include "platform/ui/forms/tree_view.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

using testing::WritePicture;

// Runs whole drags on a tree of two servers and checks the picture under the pointer at each
// stage. SetUp builds the tree and attaches handlers: a press remembers a node, the first move
// starts the drag, DragOver marks the node below and switches the icon, and DragDrop logs the
// target. PointOf turns a node's key into a position for the simulated mouse. The tests compare
// the drag picture with Qt's override cursor, which belongs to the whole application and must be
// gone when a drag ends.
class DragPictureTest : public testing::FormsTest {
 protected:
  Log log;
  LoggingForm form{"frmMain", log};
  ImageList* images = nullptr;
  TreeView* tree = nullptr;
  // The node a move would drag. Every press sets it anew, to null unless the left button hit a
  // node with the "Printer" image.
  Node* drag_item = nullptr;
  std::string no_drop;

  // The main window's way: a press remembers a printer node, the first move
  // with the button down starts the drag with the node's drag image, and over
  // the tree a node that takes printers shows that image, any other node
  // the no-drop picture.
  void SetUp() override {
    testing::FormsTest::SetUp();
    // All test pictures are 16 pixels wide, so a wider drag picture must be one drawn with the
    // node's text.
    no_drop = WritePicture("nodrop", 16, qRgb(255, 0, 0));
    const std::string printer = WritePicture("printer", 16, qRgb(0, 0, 255));
    form.design = [this, printer](LoggingForm& f) {
      images = f.Make<ImageList>("imlTreeIcons", {});
      images->Add("Printer", printer);
      // Several keys share one picture file, because the handlers decide by the image's key and
      // not by its look.
      images->Add("Printers", printer);
      images->Add("Users", printer);
      images->Add("NoDrop", no_drop);
      tree = f.Make<TreeView>("tvTreeView", {120, 120, 4500, 4000});
      tree->Images = images;
      tree->Add(nullptr, tvwLast, "H1", "H1", "Server");
      tree->Add("H1", tvwChild, "H1Printers", "Printers", "Printers");
      tree->Add("H1Printers", tvwChild, "H1PrintersP1", "P1", "Printer");
      tree->Add("H1", tvwChild, "H1Users", "Users", "Users");
      tree->Add(nullptr, tvwLast, "H2", "H2", "Server");
      tree->Add("H2", tvwChild, "H2Printers", "Printers", "Printers");
      // Items count from 1. Everything is expanded so that each node has a row that HitTest can
      // find.
      for (int i = 1; i <= tree->Count(); ++i) tree->Item(i).Expanded(true);
      tree->MouseDown = [this](int button, int, float x, float y) {
        Node* node = tree->HitTest(x, y);
        drag_item = button == vbLeftButton && node && node->Image() == "Printer" ? node : nullptr;
      };
      tree->MouseMove = [this](int button, int, float, float) {
        if (button != vbLeftButton || !drag_item) return;
        tree->DragIcon = drag_item->CreateDragImage();
        tree->Drag(vbBeginDrag);
      };
      tree->DragOver = [this](Control&, float x, float y, int) {
        Node* node = tree->HitTest(x, y);
        // Set even when no node is below, so moving off the nodes clears the mark. The icon then
        // stays as it was.
        tree->DropHighlight(node);
        if (!node) return;
        const bool fits = node->Image() == "Printer" || node->Image() == "Printers";
        tree->DragIcon = fits ? drag_item->CreateDragImage() : Picture(images->Picture("NoDrop"));
      };
      tree->DragDrop = [this](Control& source, float, float) {
        // Reads the target from the mark, so the mark must still be there when DragDrop runs.
        log.push_back("DragDrop " + source.Name() + " on " + tree->DropHighlight()->Key());
      };
    };
    form.Show();
    // Drops what showing the form logged, so the tests see only their own events.
    log.clear();
  }

  // The middle of the node's row, in twips of the tree, found as a person
  // finds it: where the tree's hit test says the node is.
  std::pair<int, int> PointOf(const std::string& key) {
    Node* node = &tree->Item(key);
    // Going down one pixel at a time, the first hit is at the top of the row. Adding 60 twips
    // moves the point inside it.
    for (int y = 0; y < tree->Height(); y += kTwipsPerPixel) {
      for (int x = 300; x < 1500; x += 150)
        if (tree->HitTest(static_cast<float>(x), static_cast<float>(y)) == node) return {x, y + 60};
    }
    ADD_FAILURE() << "node " << key << " not shown";
    return {0, 0};
  }
};

TEST_F(DragPictureTest, ANodesDragImageShowsItsPictureAndTextBesideIt) {
  const Picture image = tree->Item("H1PrintersP1").CreateDragImage();
  EXPECT_FALSE(image.Empty());
  EXPECT_TRUE(image.File().empty()) << "drawn, not a file";
  EXPECT_GT(image.Width(), 16 + 4) << "the picture and the text";
  EXPECT_GE(image.Height(), 16);
  const Picture longer = tree->Item("H1Printers").CreateDragImage();
  EXPECT_GT(longer.Width(), image.Width()) << "\"Printers\" is wider than \"P1\"";
  // Two drawn pictures differ even for the same node, so a test must keep the picture it wants to
  // compare later.
  EXPECT_FALSE(image == tree->Item("H1PrintersP1").CreateDragImage()) << "each call draws its own picture";
}

TEST_F(DragPictureTest, ThePointerCarriesTheDragIconSwitchedInDragOverUntilTheDrop) {
  EXPECT_TRUE(Control::DragPointer().Empty());
  const auto [px, py] = PointOf("H1PrintersP1");
  testing::MouseDrag drag(*tree, px, py);
  drag.MoveTo(*tree, px, py + 15);  // the first move starts the drag
  ASSERT_EQ(Control::Dragging(), tree);
  const Picture started = Control::DragPointer();
  EXPECT_EQ(started, tree->DragIcon);
  EXPECT_TRUE(started.File().empty()) << "the node's own drag image";
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  // The started picture is wider than 16 pixels and the no-drop one exactly 16, so the cursor's
  // width tells which is shown.
  EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().width(), started.Width());

  const auto [ux, uy] = PointOf("H1Users");
  drag.MoveTo(*tree, ux, uy);
  EXPECT_EQ(tree->DropHighlight(), &tree->Item("H1Users"));
  EXPECT_EQ(Control::DragPointer(), Picture(no_drop)) << "users take no printer";
  EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().width(), 16);

  // This node is under the other server. The handler looks only at the image, so it fits just as a
  // node in the same branch would.
  const auto [tx, ty] = PointOf("H2Printers");
  drag.MoveTo(*tree, tx, ty);
  EXPECT_TRUE(Control::DragPointer().File().empty()) << "back to the node's image over a printers node";
  EXPECT_GT(Control::DragPointer().Width(), 16);

  drag.Release();
  EXPECT_EQ(log, (Log{"DragDrop tvTreeView on H2Printers"}));
  EXPECT_EQ(Control::Dragging(), nullptr);
  EXPECT_TRUE(Control::DragPointer().Empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the plain pointer is back";
}

TEST_F(DragPictureTest, APressOnANodeThatCannotBeDraggedStartsNothing) {
  // The node's image is "Users", so the press leaves drag_item null and the move handler returns
  // early.
  const auto [x, y] = PointOf("H1Users");
  testing::MouseDrag drag(*tree, x, y);
  drag.MoveTo(*tree, x, y + 150);
  EXPECT_EQ(Control::Dragging(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  drag.Release();
}

TEST_F(DragPictureTest, ADragEndedByCodeOrBySourceUnloadingGivesThePointerBack) {
  tree->DragIcon = images->Picture("NoDrop");
  // Begins without any mouse button, so the pointer must be set up by Drag itself.
  tree->Drag(vbBeginDrag);
  EXPECT_EQ(Control::DragPointer(), Picture(no_drop));
  tree->Drag(vbDragCancel);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  tree->Drag(vbBeginDrag);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  // The source goes away in the middle of its drag. Dragging must become null, or it would still
  // name a control of the unloaded form.
  form.Unload();
  EXPECT_EQ(Control::Dragging(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace zt::ui
