// The administration program's pictures, by the image keys its image lists
// use: the tree's node kinds, the list's row kinds, "NoDrop" (the drag
// picture over a place that takes nothing) and the toolbar's buttons.
#ifndef ZT_ADMIN_GUI_IMAGES_PICTURES_H
#define ZT_ADMIN_GUI_IMAGES_PICTURES_H

#include <string>
#include <vector>

namespace zt::ui {
class ImageList;
}

namespace zt::admin::gui {

// Every key the program has a picture of.
const std::vector<std::string>& PictureKeys();
// The picture of the key, as an image list or a control takes a picture;
// empty for a key the program has no picture of.
std::string PictureOf(const std::string& key);
// Adds the pictures of the keys to the image list, each under its key (every
// picture when the list of keys is empty). A key without a picture is left
// out, so the list raises 35601 for it as for any key it lacks.
void AddPictures(ui::ImageList& list, const std::vector<std::string>& keys = {});

}  // namespace zt::admin::gui

#endif
