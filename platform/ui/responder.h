// Message boxes and input boxes go through one responder: real dialogs in a
// program, a script in tests. The responder also hears of every modal dialog
// whose loop starts, so a script can drive it. A dialect that asks more of
// it (the forms' modal forms, popups, save dialogs) adds an interface of its
// own, which the same responder object implements.
#ifndef ZT_PLATFORM_UI_RESPONDER_H
#define ZT_PLATFORM_UI_RESPONDER_H
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window.h"

namespace zt::ui {

// Buttons (the low four bits of the style).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default button.
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

struct BoxRequest {
  enum class Kind { Message, Input };
  Kind kind = Kind::Message;
  std::string prompt;
  std::string title;         // never empty: App.Title stands in
  int style = 0;             // message boxes: buttons + icon + default button
  std::string default_text;  // input boxes
  HWND owner = nullptr;      // the window that raised it; null: the active window
};

struct BoxAnswer {
  int result = vbOK;  // message boxes: the button's result
  std::string text;   // input boxes: the text; empty when cancelled
};

// A modal dialog of the dialog dialect whose loop has started.
struct DialogRequest {
  HWND dialog = nullptr;
  int template_id = 0;
  std::string caption;
  std::function<bool()> open;   // whether its loop still runs
  std::function<void()> close;  // ends it as Cancel would
};

// An open or save file dialog: filters are pairs of text and patterns
// ("*.txt;*.log"); the index counts from 1.
struct FileNameRequest {
  bool save = false;
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;
  int filter_index = 1;
  std::string file_name;
  std::string initial_dir;
};
struct FileNameAnswer {
  std::string path;
  int filter_index = 1;
};

// A font dialog's font, in and out.
struct FontChoice {
  std::string face;
  int height = 0;  // character height in pixels, negative as a font description holds it
  int weight = 400;
  bool italic = false;
  bool scalable_only = false;  // in: offer only fonts that scale
};

// The print dialog: the pages the document has (0: no page range offered)
// and what it starts with.
struct PrintRequest {
  HWND owner = nullptr;
  bool page_range = false;      // the page range may be chosen
  int min_page = 1, max_page = 1;  // its bounds
  int from_page = 1, to_page = 1;
  int copies = 1;
};
// A printer by its name, or printing into a PDF file by its path; the page
// range chosen (all pages when not), the copies the caller is to make.
struct PrintAnswer {
  std::string printer;
  std::string pdf_path;
  bool range_chosen = false;
  int from_page = 1, to_page = 1;
  int copies = 1;
  // The toolkit's printer as the program's dialog set it up (paper,
  // orientation, options); null when the answer says all there is.
  std::shared_ptr<void> device;
};

class Responder {
 public:
  virtual ~Responder() = default;
  virtual BoxAnswer Answer(const BoxRequest& request) = 0;
  // The modal loop of a dialog of the dialog dialect has started; a script
  // drives the dialog from here. The program's responder leaves it to the user.
  virtual void DialogShown(const DialogRequest& request) { (void)request; }
  // An open or save dialog of the dialog dialect: true with the path (and
  // the filter chosen), false when cancelled. The dialect checks the path.
  virtual bool ChooseFileName(const FileNameRequest& request, FileNameAnswer& answer) {
    (void)request, (void)answer;
    return false;
  }
  // The font dialog: true with the font chosen, false when cancelled.
  virtual bool ChooseFont(FontChoice& font) {
    (void)font;
    return false;
  }
  // The print dialog: true with the printer chosen, false when cancelled.
  virtual bool ChoosePrinter(const PrintRequest& request, PrintAnswer& answer) {
    (void)request, (void)answer;
    return false;
  }
};

// Installs the responder (null: the program's dialogs) and returns the one
// it replaces.
Responder* SetResponder(Responder* responder);
Responder& CurrentResponder();
// The program's own dialogs: what a null responder stands for.
Responder& ProgramDialogs();

// A responder that answers some requests itself and hands every other one
// on to the responder it replaced, or to the program's own dialogs when it
// replaced none. It installs itself for its lifetime.
class ChainedResponder : public Responder {
 public:
  ChainedResponder();
  ~ChainedResponder() override;
  ChainedResponder(const ChainedResponder&) = delete;
  ChainedResponder& operator=(const ChainedResponder&) = delete;

  BoxAnswer Answer(const BoxRequest& request) override { return Next().Answer(request); }
  void DialogShown(const DialogRequest& request) override { Next().DialogShown(request); }
  bool ChooseFileName(const FileNameRequest& request, FileNameAnswer& answer) override {
    return Next().ChooseFileName(request, answer);
  }
  bool ChooseFont(FontChoice& font) override { return Next().ChooseFont(font); }
  bool ChoosePrinter(const PrintRequest& request, PrintAnswer& answer) override {
    return Next().ChoosePrinter(request, answer);
  }

  // Where the requests this one leaves go; never null.
  Responder& Next() const;

 private:
  Responder* previous_;
};

// The button sets, icons and default buttons of the style; the result of the
// button pressed. An empty title shows App.Title.
// The box shows over its owner (null: over the active window).
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {}, HWND owner = nullptr);
// The text entered; the empty text when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& default_text = {});

// The buttons of a style's set, in order, and its default result.
int DefaultResult(int style);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
