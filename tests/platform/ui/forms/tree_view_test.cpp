// The tree view: nodes placed by relationship, walked, enumerated in
// insertion order, removed with the selection rule; NodeClick only for the
// user's clicks and keys.
#include "platform/ui/forms/tree_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/ui/forms/err.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

// Builds a six-node tree on a logging form and checks placement, lookup, removal, tool tips and
// click events against it. Each test calls Show first, since tree is null until then. NodeClick
// writes the node's key into the log that also takes the form's own events, so Show empties the
// log last and a test sees just what its own steps caused.
class TreeViewTest : public testing::FormsTest {
 protected:
  Log log;
  LoggingForm form{"frmTree", log};
  TreeView* tree = nullptr;
  // root
  //   servers: alpha, beta, gamma
  //   users
  void Show() {
    // Runs again when the form is shown after an Unload, building fresh nodes and pointing tree at
    // the new control. Node pointers from before the Unload must not be kept.
    form.design = [this](LoggingForm& f) {
      tree = f.Make<TreeView>("tvTree", {120, 120, 4000, 3000});
      tree->Add(nullptr, tvwLast, "root", "Installation");
      tree->Add("root", tvwChild, "servers", "Servers");
      tree->Add("root", tvwChild, "users", "Users");
      // beta goes in before its siblings, and alpha and gamma are then placed around it, so
      // sibling order (alpha, beta, gamma) differs from insertion order (beta, alpha, gamma).
      tree->Add("servers", tvwChild, "beta", "beta");
      tree->Add("beta", tvwPrevious, "alpha", "alpha");
      tree->Add("beta", tvwNext, "gamma", "gamma");
      tree->NodeClick = [this](Node& node) { log.push_back("NodeClick " + node.Key()); };
    };
    form.Show();
    tree->SetFocus();
    log.clear();
  }
  std::vector<std::string> Children(const std::string& key) {
    std::vector<std::string> keys;
    // Starts at the first child and follows Next, so it gives sibling order; a node without
    // children gives an empty list.
    for (Node* at = tree->Item(key).Child(); at; at = at->Next()) keys.push_back(at->Key());
    return keys;
  }
};

TEST_F(TreeViewTest, NodesArePlacedByRelationshipAndEnumeratedInInsertionOrder) {
  Show();
  EXPECT_EQ(Children("servers"), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  std::vector<std::string> order;
  // Numeric indexes start at 1 and follow insertion, whatever the place in the tree.
  for (int i = 1; i <= tree->Count(); ++i) order.push_back(tree->Item(i).Key());
  EXPECT_EQ(order, (std::vector<std::string>{"root", "servers", "users", "beta", "alpha", "gamma"}));
  Node& alpha = tree->Item("alpha");
  EXPECT_EQ(alpha.Parent()->Key(), "servers");
  EXPECT_EQ(alpha.Root()->Key(), "root");
  EXPECT_EQ(alpha.LastSibling()->Key(), "gamma");
  EXPECT_EQ(tree->Item("gamma").FirstSibling()->Key(), "alpha");
  EXPECT_EQ(alpha.Previous(), nullptr);
  EXPECT_EQ(tree->Item("servers").Children(), 3);
  // The path joins the nodes' texts, not their keys: the root adds "Installation", not "root".
  EXPECT_EQ(alpha.FullPath(), "Installation\\Servers\\alpha");
  EXPECT_EQ(alpha.Index(), 5);
  // tvwFirst places the node among the siblings of "users", not below it, so admins lands ahead of
  // servers under the root.
  tree->Add("users", tvwFirst, "admins", "Admins");
  EXPECT_EQ(Children("root"), (std::vector<std::string>{"admins", "servers", "users"}));
}

TEST_F(TreeViewTest, ALabelTheWidthCutsShowsWholeAsItsToolTip) {
  Show();
  const std::string cut = "a name far too long for the tree's width to show it whole";
  tree->Add("servers", tvwChild, "long", cut);
  // The label needs a row on screen, or there is no rectangle to point at below. This opens the
  // parent, which also brings beta into view.
  tree->Item("long").EnsureVisible();
  auto* widget = static_cast<QTreeWidget*>(tree->Widget());
  // The mouse resting on a label, as the toolkit tells it.
  auto tip_over = [&](const std::string& key) {
    QTreeWidgetItem* item = nullptr;
    // The widget's items are matched by text, which works because no two nodes in this tree share
    // one.
    for (QTreeWidgetItemIterator it(widget); *it; ++it)
      if ((*it)->text(0) == QString::fromStdString(tree->Item(key).Text())) item = *it;
    const QPoint at = widget->visualItemRect(item).center();
    QHelpEvent help(QEvent::ToolTip, at, widget->viewport()->mapToGlobal(at));
    // sendEvent delivers at once, so the tip can be read back on the next line.
    QCoreApplication::sendEvent(widget->viewport(), &help);
    return widget->viewport()->toolTip().toStdString();
  };
  EXPECT_EQ(tip_over("long"), cut);
  EXPECT_EQ(tip_over("beta"), "") << "a label shown whole needs no tip";
}

TEST_F(TreeViewTest, KeysFailWithTheRuntimesErrors) {
  Show();
  // The new node would sit under root while the existing beta sits under servers: keys are unique
  // across the whole tree, not per parent.
  EXPECT_EQ(ErrorOf([&] { tree->Add("root", tvwChild, "beta", "again"); }), ccKeyNotUnique);
  EXPECT_EQ(ErrorOf([&] { tree->Add("nope", tvwChild, "x", "x"); }), ccElementNotFound);
  EXPECT_EQ(ErrorOf([&] { tree->Item("nope"); }), ccElementNotFound);
  EXPECT_EQ(ErrorOf([&] { tree->Item(7); }), ccIndexOutOfBounds);
  // The parent exists and the key is new, so the relationship 9 is the one thing left to refuse.
  EXPECT_EQ(ErrorOf([&] { tree->Add("root", 9, "x", "x"); }), vbErrInvalidProcedureCall);
  // The failed calls to Add left no node behind.
  EXPECT_EQ(tree->Count(), 6);
}

TEST_F(TreeViewTest, RemovingTheSelectionMovesItToTheNextSiblingPreviousOrParent) {
  struct Case {
    const char* selected;
    const char* removed;
    const char* after;  // "" for none
  };
  const Case cases[] = {
      {"beta", "beta", "gamma"},      // the next sibling
      {"gamma", "gamma", "beta"},     // no next: the previous one
      {"beta", "servers", "users"},   // an ancestor of the selection goes
      {"users", "alpha", "users"},    // the selection elsewhere stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    // Rebuilds the tree for each case: the first removes beta, which the third selects again.
    Show();
    tree->Item(c.selected).Selected(true);
    tree->Remove(c.removed);
    ASSERT_NE(tree->SelectedItem(), nullptr);
    EXPECT_EQ(tree->SelectedItem()->Key(), c.after);
    EXPECT_EQ(ErrorOf([&] { tree->Item(c.removed); }), ccElementNotFound);
    EXPECT_TRUE(log.empty()) << "no NodeClick for the moved selection";
    form.Unload();
  }
  Show();
  tree->Remove("alpha");
  tree->Remove("gamma");
  tree->Item("beta").Selected(true);
  tree->Remove("beta");
  EXPECT_EQ(tree->SelectedItem()->Key(), "servers") << "no sibling left: the parent";
  // Six nodes less alpha, gamma and beta leave root, servers and users.
  EXPECT_EQ(tree->Count(), 3);
}

TEST_F(TreeViewTest, NodeClickForTheUsersClicksAndKeysOnly) {
  Show();
  // Both levels are opened so that alpha is the row right below servers, where the Down key goes.
  tree->Item("root").Expanded(true);
  tree->Item("servers").Expanded(true);
  tree->SelectedItem(&tree->Item("servers"));
  EXPECT_TRUE(log.empty());
  testing::PressKey(*tree, VK_DOWN);
  EXPECT_EQ(log, Log{"NodeClick alpha"});
  log.clear();
  Node* hit = tree->HitTest(300, 100);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Key(), "root");
  // Same height as the hit test above, further right, so the click lands on the root's row.
  testing::ClickAt(*tree, 600, 100);
  EXPECT_EQ(log, Log{"NodeClick root"});
  EXPECT_TRUE(tree->Item("root").Selected());
}

TEST_F(TreeViewTest, AKeyAfterAPressWhoseReleaseWentToItsPopupStillTellsNodeClick) {
  Show();
  tree->Item("root").Expanded(true);
  tree->Item("servers").Expanded(true);
  // The right button goes down on the tree and opens a popup menu, which
  // takes the release.
  testing::ClickAt(*tree, 600, 100);
  log.clear();
  // Only the press is sent, never a release. The earlier click left root selected, so Down must
  // move to servers and still report it.
  SendMessage(tree->hWnd(), WM_RBUTTONDOWN, 0, 0);
  testing::PressKey(*tree, VK_DOWN);
  EXPECT_EQ(log, Log{"NodeClick servers"});
}

TEST_F(TreeViewTest, ADoubleClickOnANodeRaisesDblClickOnce) {
  Show();
  int double_clicks = 0;
  tree->DblClick = [&] { ++double_clicks; };
  ASSERT_NE(tree->HitTest(300, 100), nullptr);
  testing::DoubleClickAt(*tree, 600, 100);
  EXPECT_EQ(double_clicks, 1);
}

}  // namespace
}  // namespace zt::ui
