// The program's pictures: one readable 16x16 picture for every image key its
// lists and toolbar use, each its own, and the image list filled by key.
#include "admin/gui/images/pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <set>

#include "platform/ui/forms/err.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/testing/forms_test.h"

namespace zt::admin::gui {
namespace {

// The tests hold one set of keys from three sides: kWanted, PictureKeys() and the files in
// ZT_PICTURES_FOLDER. A key added or dropped has to change in all three, or a count or set
// comparison fails.
class PicturesTest : public ui::testing::FormsTest {};

// PictureOf gives a file name, not the picture's bytes; QImage turns a name it cannot load into a
// null image instead of throwing.
QImage Read(const std::string& key) { return QImage(QString::fromStdString(PictureOf(key))); }

// The keys the tree's nodes, the list's rows, the drag and the toolbar ask
// for, as the main window names them.
const char* const kWanted[] = {
    "Administrator", "Processes", "Destination", "Events", "Groups", "Group", "NumberMapping", "NumberMappings",
    "Route", "Routes", "Rate", "LCR", "Destinations", "Servers", "Rates", "Server", "Zone", "Users", "Printers",
    "Devices", "Printer", "User", "Device", "Process", "Event", "NoDrop", "Gateways", "Gateway", "GatewayUser",
    "Back", "New", "Cut", "Copy", "Paste", "Delete", "Properties", "ViewLarge", "ViewSmall", "ViewList",
    "ViewDetails", "Find"};

TEST_F(PicturesTest, EveryKeyTheWindowsAskForHasADrawnSixteenPixelPicture) {
  for (const char* key : kWanted) {
    SCOPED_TRACE(key);
    const QImage image = Read(key);
    // Ends the test here, since a null image has no pixels to count below; the keys after it then
    // go unchecked.
    ASSERT_FALSE(image.isNull()) << "no readable picture";
    EXPECT_EQ(image.size(), QSize(16, 16));
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) drawn += qAlpha(image.pixel(x, y)) > 0;
    // A pixel counts once unless it is fully transparent, so at least 17 of the 256 must be drawn,
    // more than one full row.
    EXPECT_GT(drawn, 16) << "the picture is (nearly) blank";
  }
  // With a picture found for every wanted key, equal counts mean that PictureKeys() has no key
  // beyond them.
  EXPECT_EQ(PictureKeys().size(), std::size(kWanted));
}

TEST_F(PicturesTest, KeysAreCaseExactAndNoTwoShareAPicture) {
  EXPECT_EQ(PictureOf("server"), "") << "kinds compare exactly";
  EXPECT_EQ(PictureOf("Lcr"), "") << "the node's kind is LCR, its label key Lcr";
  EXPECT_EQ(PictureOf(""), "");
  std::set<std::string> seen;
  for (const std::string& key : PictureKeys()) {
    // One common format makes the bytes comparable: 4 bytes a pixel, 64 a row without padding,
    // 1,024 a picture.
    const QImage image = Read(key).convertToFormat(QImage::Format_ARGB32);
    const std::string pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    EXPECT_TRUE(seen.insert(pixels).second) << key << " looks like another key's picture";
  }
}

TEST_F(PicturesTest, TheCommittedFolderHoldsThePictureOfEveryKeyAndNoOther) {
  const QStringList files = QDir(ZT_PICTURES_FOLDER).entryList({"*.png"}, QDir::Files, QDir::Name);
  std::set<std::string> on_disk;
  for (const QString& file : files) on_disk.insert(file.chopped(4).toStdString());
  const std::set<std::string> keys(PictureKeys().begin(), PictureKeys().end());
  EXPECT_EQ(on_disk, keys);
}

TEST_F(PicturesTest, AnImageListTakesThePicturesByKey) {
  ui::ImageList all;
  AddPictures(all);
  EXPECT_EQ(all.Count(), static_cast<int>(PictureKeys().size()));
  EXPECT_EQ(all.Picture("NoDrop"), PictureOf("NoDrop"));

  ui::ImageList some;
  // The unknown key is passed over without an error, leaving two pictures.
  AddPictures(some, {"Server", "User", "NotAKind"});
  EXPECT_EQ(some.Count(), 2);
  EXPECT_TRUE(some.Exists("User"));
  // Stays 0 when nothing is thrown, so a lookup that wrongly succeeds fails the last check.
  long error = 0;
  try {
    some.Picture("NotAKind");
  } catch (const ui::VbError& e) {
    error = e.Number();
  }
  EXPECT_EQ(error, ui::ccElementNotFound);
}

}  // namespace
}  // namespace zt::admin::gui
