// A picture as the forms hold one: a picture file (an image list's image is
// its file), or one drawn by a control, such as a tree node's drag image.
// Copies share the drawn picture; a picture converts from its file's name.
#ifndef ZT_PLATFORM_UI_FORMS_PICTURE_H
#define ZT_PLATFORM_UI_FORMS_PICTURE_H
#pragma GCC visibility push(default)

#include <memory>
#include <ostream>
#include <string>

namespace zt::ui {

class Picture {
 public:
  struct Drawn;

  Picture() = default;
  Picture(std::string file) : file_(std::move(file)) {}  // NOLINT: a file is a picture
  Picture(const char* file) : file_(file ? file : "") {}  // NOLINT
  explicit Picture(std::shared_ptr<const Drawn> drawn) : drawn_(std::move(drawn)) {}

  // The picture's file; empty for a drawn picture or none.
  const std::string& File() const { return file_; }
  bool Empty() const { return file_.empty() && !drawn_; }
  // Size in pixels; 0 for none or a file that cannot be read.
  int Width() const;
  int Height() const;
  const std::shared_ptr<const Drawn>& Drawing() const { return drawn_; }

  // The same file, or the same drawn picture.
  friend bool operator==(const Picture& a, const Picture& b) { return a.file_ == b.file_ && a.drawn_ == b.drawn_; }
  friend std::ostream& operator<<(std::ostream& out, const Picture& picture) {
    return out << (picture.drawn_ ? std::string("(drawn)") : "\"" + picture.file_ + "\"");
  }

 private:
  std::string file_;
  std::shared_ptr<const Drawn> drawn_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
