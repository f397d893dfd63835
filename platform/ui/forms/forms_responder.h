// What the forms runtime asks the responder beyond boxes: modal forms whose
// loop starts, popup menus and save dialogs. The responder a test or a
// program installs implements this beside the core's Responder.
#ifndef ZT_PLATFORM_UI_FORMS_FORMS_RESPONDER_H
#define ZT_PLATFORM_UI_FORMS_FORMS_RESPONDER_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/responder.h"

namespace zt::ui {

class Form;
class Menu;
struct FileRequest;

class FormsResponder {
 public:
  // The modal loop of the form has started (its Show waits); a script
  // drives the form from here. The program's responder leaves it to the user.
  virtual void ModalShown(Form& form) { (void)form; }
  // A popup menu is open: the item chosen (one of its items, at any depth),
  // null when the user closes it.
  virtual Menu* ChoosePopup(Menu& menu) = 0;
  // A save-file dialog: true with the path chosen, false when cancelled.
  virtual bool ChooseSaveFile(const FileRequest& request, std::string& path) = 0;

 protected:
  ~FormsResponder() = default;
};

// The forms part of a responder: its own, else that of the responder a
// chained one hands on to, else the program's own dialogs.
FormsResponder& FormsPartOf(Responder& responder);
// The forms part of the current responder.
inline FormsResponder& CurrentFormsResponder() { return FormsPartOf(CurrentResponder()); }

// A chained responder (responder.h) that hands the forms' requests on too.
class ChainedFormsResponder : public ChainedResponder, public FormsResponder {
 public:
  void ModalShown(Form& form) override { FormsPartOf(Next()).ModalShown(form); }
  Menu* ChoosePopup(Menu& menu) override { return FormsPartOf(Next()).ChoosePopup(menu); }
  bool ChooseSaveFile(const FileRequest& request, std::string& path) override {
    return FormsPartOf(Next()).ChooseSaveFile(request, path);
  }
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
