// The responder of tests: each test states the boxes and modal forms it
// expects, in order, with the answers and the scripts that drive them. A box
// or modal form nobody expected, one that differs from what was expected, or
// an expectation left over at the end fails the test.
#ifndef ZT_PLATFORM_UI_TESTING_SCRIPTED_RESPONDER_H
#define ZT_PLATFORM_UI_TESTING_SCRIPTED_RESPONDER_H

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/forms/forms_responder.h"

namespace zt::ui::testing {

class ScriptedResponder : public Responder, public FormsResponder {
 public:
  // Installs itself for its lifetime.
  ScriptedResponder();
  ~ScriptedResponder() override;
  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  // The next box shows this text with this style (buttons + icon + default
  // button) and is answered with the result; `during` runs while it is open
  // (a timer that ticks meanwhile, say). An empty title is not checked.
  ScriptedResponder& ExpectBox(const std::string& text, int style, int answer, std::function<void()> during = {},
                               const std::string& title = {});
  // The next box is an input box with this prompt, answered with the text.
  ScriptedResponder& ExpectInput(const std::string& prompt, const std::string& answer);
  // The next modal form to open is this one; the script drives it while its
  // Show waits and must close it (hide or unload).
  ScriptedResponder& ExpectModal(const std::string& form_name, std::function<void(Form&)> script);

  // The next modal dialog of the dialog dialect is the one of this template
  // (or caption); the script drives it inside its loop and must end it.
  ScriptedResponder& ExpectDialog(int template_id, std::function<void(HWND)> script);
  ScriptedResponder& ExpectDialog(const std::string& caption, std::function<void(HWND)> script);

  // The next popup menu is this one; the user picks the item of that name
  // (empty: closes the menu without a choice).
  ScriptedResponder& ExpectPopup(const std::string& menu_name, const std::string& item_name);

  // The next save-file dialog is answered with the path (empty: cancel).
  ScriptedResponder& ExpectSaveFile(const std::string& title, const std::string& path);

  // The next open or save dialog of the dialog dialect has this title and
  // is answered with the path (empty: cancel) and filter index (0: as given).
  ScriptedResponder& ExpectFileDialog(const std::string& title, const std::string& path, int filter_index = 0);
  // The next font dialog is answered with the font (an empty face: cancel).
  ScriptedResponder& ExpectFontDialog(const FontChoice& answer, bool scalable_only = false);

  // The next print dialog is answered with printing into the PDF file at the
  // path (empty: cancel), the page range from first to last (0: all pages)
  // and the copies.
  ScriptedResponder& ExpectPrintDialog(const std::string& pdf_path, int first_page = 0, int last_page = 0,
                                       int copies = 1);

  // Every box shown so far.
  const std::vector<BoxRequest>& Shown() const { return shown_; }
  // Expectations not yet met.
  size_t Pending() const { return expected_.size(); }

  BoxAnswer Answer(const BoxRequest& request) override;
  void ModalShown(Form& form) override;
  void DialogShown(const DialogRequest& request) override;
  Menu* ChoosePopup(Menu& menu) override;
  bool ChooseSaveFile(const FileRequest& request, std::string& path) override;
  bool ChooseFileName(const FileNameRequest& request, FileNameAnswer& answer) override;
  bool ChooseFont(FontChoice& font) override;
  bool ChoosePrinter(const PrintRequest& request, PrintAnswer& answer) override;
  // The print dialogs asked so far.
  const std::vector<PrintRequest>& PrintDialogsShown() const { return print_dialogs_; }
  // The file dialogs asked so far.
  const std::vector<FileNameRequest>& FileDialogsShown() const { return file_dialogs_; }

 private:
  enum class Kind { Box, Input, Modal, Popup, SaveFile, Dialog, FileName, Font, Print };
  struct Expected {
    Kind kind = Kind::Box;
    std::string text;  // box text, input prompt or form name
    std::string title;  // popups: the item to pick
    int style = 0;
    BoxAnswer answer;
    std::function<void()> during;
    std::function<void(Form&)> script;
    std::function<void(HWND)> dialog_script;
    int template_id = 0;  // dialogs: 0 when found by caption; file dialogs: the filter index
    FontChoice font;
    PrintAnswer print;
  };
  // Queues an expectation of the kind; the caller fills in the rest.
  Expected& Add(Kind kind, const std::string& text, const std::string& title = {});
  // Whether the next expectation is of the kind; and taking it.
  bool NextIs(Kind kind) const;
  Expected Take();
  // " (expected next: ...)" for a failure, empty when nothing is expected.
  std::string ExpectedNext() const;
  static const char* NeverMet(Kind kind);

  std::vector<FileNameRequest> file_dialogs_;
  std::vector<PrintRequest> print_dialogs_;
  std::deque<Expected> expected_;
  std::vector<BoxRequest> shown_;
  Responder* previous_;
};

}  // namespace zt::ui::testing

#endif
