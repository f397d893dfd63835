// Dragging objects with the mouse as a person does: printer and device
// nodes in the tree, user, printer, device and gateway user rows out of the
// list; the picture the pointer carries as it goes, the drop highlight, and
// the server's records after the drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/shell/errors.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::Control;
using zt::ui::Picture;
using zt::ui::testing::MouseDrag;

const std::string kHost = zttest::kHost;
const std::string kOther = zttest::kSecondHost;

class DragTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    SeedServer(kOther, Roles{true, true, true});
    SeedPrinter("lp1", kHost);
    SeedPrinter("lp2", kOther);
    // The devices' type, one line each.
    server().WithHost(kHost, [](zttest::HostState& h) {
      ts_o_faxg t{};
      zttest::SetText(t.type_name, "isdn");
      t.min_lines = t.max_lines = 1;
      h.admin.master.device_types["isdn"] = t;
    });
    SeedDevice("fax1", kHost, false);
    SeedDevice("fax2", kOther, false);
    UserSeeds::SeedUser(kHost, "anna", "from sales");
    server().WithHost(kHost, [](zttest::HostState& h) {
      h.store.gateway_users[{"SMTP", "a@x.org"}] = zttest::GatewayUser{"7", 7};
    });
  }

  // The window a little taller than its start, as a person makes it, so
  // that both servers' nodes show at once.
  frmMain& OpenTall(const std::string& key) {
    frmMain& w = OpenAt(key);
    zt::ui::testing::DragWindowSize(w, 800, 760);
    return w;
  }

  zt::ui::TreeView& Tree() const { return *window_->tvTreeView; }
  Picture TreePicture(const std::string& key) const { return Picture(window_->imlTreeIcons->Picture(key)); }

  // A press on the node and a first move beside it start the drag.
  std::unique_ptr<MouseDrag> DragNode(const std::string& key) {
    const auto at = NodePoint(key);
    if (!at) return nullptr;
    auto drag = std::make_unique<MouseDrag>(Tree(), at->first, at->second);
    drag->MoveTo(Tree(), at->first + 15, at->second);
    return drag;
  }
  std::unique_ptr<MouseDrag> DragRow(const std::string& key) {
    const auto at = RowPlace(List(), key);
    if (!at) return nullptr;
    auto drag = std::make_unique<MouseDrag>(List(), at->first, at->second);
    drag->MoveTo(List(), at->first + 15, at->second);
    return drag;
  }
  void OverNode(MouseDrag& drag, const std::string& key) {
    if (const auto at = NodePoint(key)) drag.MoveTo(Tree(), at->first, at->second);
  }
  void OverRow(MouseDrag& drag, const std::string& key) {
    if (const auto at = RowPlace(List(), key)) drag.MoveTo(List(), at->first, at->second);
  }

  static std::string PrinterHost(const std::string& name) {
    return server().ReadHost<std::string>(kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.printers.find(name);
      return it == h.admin.master.printers.end() ? std::string("(none)") : zttest::Text(it->second.host);
    });
  }
  static std::string DeviceHost(const std::string& name) {
    return server().ReadHost<std::string>(kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.devices.find(name);
      return it == h.admin.master.devices.end() ? std::string("(none)") : zttest::Text(it->second.theta_id);
    });
  }
  static bool HasUser(const std::string& host, const std::string& name) {
    return server().ReadHost<bool>(kHost, [&](zttest::HostState& h) { return h.admin.master.users.count({host, name}) > 0; });
  }

  // No drag left behind: no pointer, no marks.
  void ExpectNoDrag() const {
    EXPECT_EQ(Control::Dragging(), nullptr);
    EXPECT_TRUE(Control::DragPointer().Empty());
    EXPECT_FALSE(window_->IsDragging);
    EXPECT_EQ(Tree().DropHighlight(), nullptr);
    EXPECT_EQ(List().DropHighlight(), nullptr);
  }
};

struct NodePictureCase {
  const char* dragged;
  std::string over;
  bool takes;  // the node's own image, else "NoDrop"
};
const NodePictureCase kNodePictures[] = {
    {"127.0.0.1Printerslp1", kOther + "Printers", true},
    {"127.0.0.1Printerslp1", kOther + "Printerslp2", true},
    {"127.0.0.1Printerslp1", kOther + "Users", false},
    {"127.0.0.1Printerslp1", kOther + "Devices", false},
    {"127.0.0.1Printerslp1", kOther, false},
    {"127.0.0.1Devicesfax1", kOther + "Devices", true},
    {"127.0.0.1Devicesfax1", kOther + "Devicesfax2", true},
    {"127.0.0.1Devicesfax1", kOther + "Printers", false},
    {"127.0.0.1Devicesfax1", "Gateways", false},
};

class NodePictureTable : public DragTest, public ::testing::WithParamInterface<NodePictureCase> {};

TEST_P(NodePictureTable, ANodesOwnImageOverANodeThatTakesItElseNoDrop) {
  const NodePictureCase& c = GetParam();
  OpenTall(c.dragged);
  auto drag = DragNode(c.dragged);
  ASSERT_TRUE(drag);
  ASSERT_EQ(Control::Dragging(), &Tree());
  const Picture image = Control::DragPointer();
  EXPECT_TRUE(image.File().empty() && !image.Empty()) << "the node's drawn drag image: " << image;
  EXPECT_TRUE(window_->IsDragging);

  OverNode(*drag, c.over);
  EXPECT_EQ(Tree().DropHighlight(), &Tree().Item(c.over));
  EXPECT_EQ(Control::DragPointer(), c.takes ? image : TreePicture("NoDrop"));

  // Back on its own node, where the drop does nothing.
  OverNode(*drag, c.dragged);
  EXPECT_EQ(Tree().DropHighlight(), &Tree().Item(c.dragged));
  drag->Release();
  ExpectNoDrag();
  EXPECT_EQ(PrinterHost("lp1"), kHost);
  EXPECT_EQ(DeviceHost("fax1"), kHost);
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
  EXPECT_TRUE(Boxes().Shown().empty());
}
INSTANTIATE_TEST_SUITE_P(Cases, NodePictureTable, ::testing::ValuesIn(kNodePictures));

TEST_F(DragTest, ThePictureStaysOverEmptySpaceAndThePressOnAnotherNodeStartsNoDrag) {
  OpenTall(kHost + "Printerslp1");
  {
    auto drag = DragNode(kHost + "Printerslp1");
    ASSERT_TRUE(drag);
    OverNode(*drag, kOther + "Users");
    ASSERT_EQ(Control::DragPointer(), TreePicture("NoDrop"));
    drag->MoveTo(Tree(), Tree().Width() - 150, Tree().Height() - 150);
    EXPECT_EQ(Tree().DropHighlight(), nullptr);
    EXPECT_EQ(Control::DragPointer(), TreePicture("NoDrop")) << "unchanged over empty space";
    drag->Release();
  }
  ExpectNoDrag();
  for (const std::string& key : {kHost + "Printers", kHost, std::string("Servers"), kHost + "Users"}) {
    SCOPED_TRACE(key);
    auto drag = DragNode(key);
    ASSERT_TRUE(drag);
    EXPECT_EQ(Control::Dragging(), nullptr) << "only printers and devices are dragged";
    EXPECT_FALSE(window_->DragItem);
    drag->Release();
  }
}

struct NodeDropCase {
  const char* dragged;
  std::string onto;
  const char* host_after;  // of the printer lp1 or the device fax1
  int beeps;
};
const NodeDropCase kNodeDrops[] = {
    {"127.0.0.1Printerslp1", kOther + "Printers", zttest::kSecondHost, 0},
    {"127.0.0.1Printerslp1", kOther + "Printerslp2", zttest::kSecondHost, 0},
    {"127.0.0.1Devicesfax1", kOther + "Devices", zttest::kSecondHost, 0},
    // Its own server: refused, nothing removed or made again.
    {"127.0.0.1Printerslp1", kHost + "Printers", zttest::kHost, 1},
    {"127.0.0.1Devicesfax1", kHost + "Devices", zttest::kHost, 1},
    // A node that takes no printer.
    {"127.0.0.1Printerslp1", kOther + "Users", zttest::kHost, 0},
};

class NodeDropTable : public DragTest, public ::testing::WithParamInterface<NodeDropCase> {};

TEST_P(NodeDropTable, ADropMovesTheObjectToTheServerOfTheNodeThatTakesIt) {
  const NodeDropCase& c = GetParam();
  OpenTall(c.dragged);
  const std::string dragged = c.dragged;
  const bool printer = dragged.find("Printers") != std::string::npos;
  const std::string name = printer ? "lp1" : "fax1";
  zt::ui::TakeBeeps();
  {
    auto drag = DragNode(c.dragged);
    ASSERT_TRUE(drag);
    OverNode(*drag, c.onto);
    drag->Release();
  }
  ExpectNoDrag();
  EXPECT_EQ(printer ? PrinterHost(name) : DeviceHost(name), c.host_after);
  EXPECT_EQ(zt::ui::TakeBeeps(), c.beeps);
  EXPECT_TRUE(Boxes().Shown().empty());
  const std::string node = std::string(c.host_after) + (printer ? "Printers" : "Devices") + name;
  EXPECT_TRUE(Has(node)) << "the tree shows it where it is";
}
INSTANTIATE_TEST_SUITE_P(Cases, NodeDropTable, ::testing::ValuesIn(kNodeDrops));

struct RowPictureCase {
  std::string node;
  const char* row;
  const char* kind;
};
const RowPictureCase kRowPictures[] = {
    {kHost + "Users", "127.0.0.1Usersanna", "User"},
    {kHost + "Printers", "127.0.0.1Printerslp1", "Printer"},
    {kHost + "Devices", "127.0.0.1Devicesfax1", "Device"},
    {"SMTP", "SMTPGatewaysa@x.org", "GatewayUser"},
};

class RowPictureTable : public DragTest, public ::testing::WithParamInterface<RowPictureCase> {};

// Over its own list the row fits the node the list shows; the drop there
// is refused: it would only delete the object and make it again.
TEST_P(RowPictureTable, ARowCarriesItsKindsPictureAndItsDropOnItsOwnListIsRefused) {
  const RowPictureCase& c = GetParam();
  OpenAt(c.node);
  zt::ui::TakeBeeps();
  const std::vector<std::string> rows = Rows();
  {
    auto drag = DragRow(c.row);
    ASSERT_TRUE(drag);
    ASSERT_EQ(Control::Dragging(), &List());
    EXPECT_EQ(Control::DragPointer(), TreePicture(c.kind));
    drag->MoveTo(List(), List().Width() / 2, List().Height() - 150);
    EXPECT_EQ(List().DropHighlight(), nullptr) << "empty space";
    EXPECT_EQ(Control::DragPointer(), TreePicture(c.kind)) << "the shown node takes it";
    OverRow(*drag, c.row);
    EXPECT_EQ(List().DropHighlight(), &List().Item(c.row));
    drag->Release();
  }
  ExpectNoDrag();
  EXPECT_EQ(zt::ui::TakeBeeps(), 1);
  EXPECT_TRUE(Boxes().Shown().empty());
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(PrinterHost("lp1"), kHost);
  EXPECT_EQ(DeviceHost("fax1"), kHost);
  EXPECT_TRUE(HasUser(kHost, "anna"));
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](zttest::HostState& h) { return h.store.gateway_users.count({"SMTP", "a@x.org"}); }),
            1u);
}
INSTANTIATE_TEST_SUITE_P(Cases, RowPictureTable, ::testing::ValuesIn(kRowPictures));

TEST_F(DragTest, EventProcessAndServerRowsStartNoDrag) {
  zt::admin::testing::SeedProcesses(server(), kHost, {{1, 100, -1, "faxd", "dir"}});
  zt::admin::testing::SeedEvents(server(), kHost, {{"started", kNoon - 60, 2}});
  for (const std::string& node : {kHost + "Events", kHost + "Processes", std::string("Servers")}) {
    SCOPED_TRACE(node);
    OpenAt(node);
    ASSERT_GT(List().Count(), 0);
    const std::string row = List().Item(1).Key().empty() ? List().Item(1).Text() : List().Item(1).Key();
    auto drag = DragRow(row);
    ASSERT_TRUE(drag);
    EXPECT_EQ(Control::Dragging(), nullptr);
    EXPECT_FALSE(window_->DragItem);
    drag->Release();
    Restart();
  }
}

// A drop always moves: a user row dropped on another server's users node
// leaves its own server. Over the tree the list's picture stays.
TEST_F(DragTest, AUserRowDroppedOnAnotherServersUsersNodeMovesThere) {
  OpenTall(kHost + "Users");
  {
    auto drag = DragRow("127.0.0.1Usersanna");
    ASSERT_TRUE(drag);
    for (const std::string& over : {kOther + "Printers", kOther + "Users"}) {
      OverNode(*drag, over);
      EXPECT_EQ(Tree().DropHighlight(), &Tree().Item(over));
      EXPECT_EQ(Control::DragPointer(), TreePicture("User")) << over;
    }
    drag->Release();
  }
  ExpectNoDrag();
  EXPECT_FALSE(HasUser(kHost, "anna"));
  EXPECT_TRUE(HasUser(kOther, "anna"));
  EXPECT_EQ(server().ReadHost<std::string>(kHost, [](zttest::HostState& h) {
    return zttest::Text(h.admin.master.users[{kOther, "anna"}].Comment);
  }),
            "from sales");
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{}) << "the list shown again, without her";
}

TEST_F(DragTest, OverAListWhoseNodeTakesAnotherKindTheListShowsNoDrop) {
  OpenTall(kHost + "Users");
  // The tree's selection moved without a click, as a removal leaves it:
  // the list still shows the users.
  Tree().SelectedItem(&Tree().Item(kHost + "Devices"));
  {
    auto drag = DragRow("127.0.0.1Usersanna");
    ASSERT_TRUE(drag);
    OverRow(*drag, "127.0.0.1Usersanna");
    EXPECT_EQ(Control::DragPointer(), TreePicture("NoDrop"));
    drag->Release();
  }
  ExpectNoDrag();
  EXPECT_TRUE(HasUser(kHost, "anna")) << "the devices node takes no user";
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);

  // A node dragged from the tree keeps the tree's picture over the list,
  // whatever the list's own says (the press selected the printer's node,
  // which takes printers).
  ClickNode(kHost + "Users");
  auto drag = DragNode(kHost + "Printerslp1");
  ASSERT_TRUE(drag);
  const Picture image = Control::DragPointer();
  drag->MoveTo(List(), List().Width() / 2, List().Height() / 2);
  EXPECT_EQ(List().DragIcon, TreePicture("Printer"));
  EXPECT_EQ(Control::DragPointer(), image);
  drag->Release();
  ExpectNoDrag();
  EXPECT_EQ(PrinterHost("lp1"), kHost);
}

// A handler that fails says so and ends its drag; the program goes on and
// the next drag runs.
TEST_F(DragTest, AFailingDragHandlerIsReportedAndLeavesNoDragRunning) {
  const struct {
    bool from_tree;
    const char* missing;  // the picture the image list lacks
  } cases[] = {{true, "NoDrop"}, {false, "User"}, {false, "NoDrop"}};
  size_t reports = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from_tree ? "tree " : "list ") + c.missing);
    frmMain& w = OpenTall(kHost + "Users");
    if (!c.from_tree && std::string(c.missing) == "NoDrop") Tree().SelectedItem(&Tree().Item(kHost + "Devices"));
    // The pictures without the one missing.
    const std::string lost = c.missing;
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* key : {"Printer", "Printers", "User", "Users", "Device", "Devices", "NoDrop"})
      if (key != lost) kept.emplace_back(key, w.imlTreeIcons->Picture(key));
    w.imlTreeIcons->Clear();
    for (const auto& [key, file] : kept) w.imlTreeIcons->Add(key, file);

    Boxes().ExpectBox(AppendErrorCode(zt::ui::ErrorDescription(zt::ui::ccElementNotFound), zt::ui::ccElementNotFound),
                      zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
    {
      auto drag = c.from_tree ? DragNode(kHost + "Printerslp1") : DragRow("127.0.0.1Usersanna");
      ASSERT_TRUE(drag);
      if (c.from_tree) OverNode(*drag, kOther + "Users");
      else if (lost == "NoDrop") OverRow(*drag, "127.0.0.1Usersanna");
      EXPECT_EQ(Boxes().Pending(), 0u);
      ExpectNoDrag();
      // The button still down: moving on starts nothing again.
      drag->MoveTo(List(), 300, 300);
      EXPECT_EQ(Control::Dragging(), nullptr);
      drag->Release();
    }
    ExpectNoDrag();
    EXPECT_EQ(Boxes().Shown().size(), ++reports);
    EXPECT_EQ(PrinterHost("lp1"), kHost);
    EXPECT_TRUE(HasUser(kHost, "anna"));
    Restart();
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
