/*
 * Keeps picture paths by key in a list searched from the front; the files are not opened here.
 */
#include "platform/ui/forms/image_list.h"

#include "platform/ui/forms/err.h"

namespace zt::ui {

void ImageList::Add(const std::string& key, const std::string& picture) {
  // Only non-empty keys must be unique; among entries with an empty key, a lookup finds the first.
  if (!key.empty() && Exists(key)) RaiseError(ccKeyNotUnique);
  images_.push_back(Image{key, picture});
}

bool ImageList::Exists(const std::string& key) const {
  for (const Image& image : images_)
    if (image.key == key) return true;
  return false;
}

const std::string& ImageList::Picture(const std::string& key) const {
  for (const Image& image : images_)
    if (image.key == key) return image.picture;
  RaiseError(ccElementNotFound);
}

}  // namespace zt::ui
