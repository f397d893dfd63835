// The image list: pictures by key, which list views, tree views and
// toolbars show. It has no window of its own.
#ifndef ZT_PLATFORM_UI_FORMS_IMAGE_LIST_H
#define ZT_PLATFORM_UI_FORMS_IMAGE_LIST_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/ui/forms/control.h"

namespace zt::ui {

class ImageList : public Control {
 public:
  std::string TypeName() const override { return "ImageList"; }
  // ListImages.Add: the picture file under the key; error 35602 for a key in
  // use. A file that cannot be read shows nothing.
  void Add(const std::string& key, const std::string& picture);
  int Count() const { return static_cast<int>(images_.size()); }
  bool Exists(const std::string& key) const;
  // The picture file of the key; error 35601 when there is none.
  const std::string& Picture(const std::string& key) const;
  void Clear() { images_.clear(); }

 protected:
  QWidget* CreateWidget(QWidget*) override { return nullptr; }

 private:
  struct Image {
    std::string key;
    std::string picture;
  };
  std::vector<Image> images_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
