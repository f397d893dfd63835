/*
 * Plays the user in a test: expectations wait in one queue in the order the test states them, and
 * a request from the UI is checked against the front entry alone. A request that matches takes the
 * entry off, compares the details, runs the script if there is one and returns the stored answer.
 * One that does not match adds a test failure, leaves the queue as it is and gets an answer that
 * lets the program go on. The order therefore counts across the kinds too, and one step left out
 * can make later requests fail as well.
 */
#include "platform/ui/testing/scripted_responder.h"

#include <gtest/gtest.h>

#include "platform/base/message_box.h"
#include "platform/ui/forms/common_dialog.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/menu.h"

namespace zt::ui::testing {
namespace {

// An unscripted box takes its default button, except that it never asks to
// try again: a failure that lasts would repeat for ever, and the test would
// hang instead of failing.
int UnscriptedAnswer(int style) {
  const int answer = DefaultResult(style);
  if (answer != vbRetry && answer != IDTRYAGAIN) return answer;
  // The low four bits of a style hold the button set. Of the sets that offer another try,
  // Abort/Retry/Ignore is the one without a Cancel button, so it is left by Abort.
  return (style & 0xF) == vbAbortRetryIgnore ? vbAbort : vbCancel;
}

// Searches depth first: an item is compared before its own submenu, so of two items with the same
// name the earlier in menu order is found. The menu passed in is not compared itself.
Menu* FindByName(Menu& menu, const std::string& name) {
  for (Menu* item : menu.Items()) {
    if (item->Name() == name) return item;
    if (Menu* deeper = FindByName(*item, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

// The responder installed before is kept and put back by the destructor, so these objects can nest
// as long as they are destroyed in the reverse order of their making.
ScriptedResponder::ScriptedResponder() : previous_(SetResponder(this)) {}

ScriptedResponder::~ScriptedResponder() {
  SetResponder(previous_);
  // Adds one failure for each expectation left over. The closing quote pairs with the opening one
  // that ends the NeverMet text for boxes and input boxes.
  for (const Expected& left : expected_)
    ADD_FAILURE() << NeverMet(left.kind) << left.text
                  << (left.kind == Kind::Box || left.kind == Kind::Input ? "\"" : "");
}

const char* ScriptedResponder::NeverMet(Kind kind) {
  switch (kind) {
    case Kind::Modal: return "expected modal form never opened: ";
    case Kind::Popup: return "expected popup menu never shown: ";
    case Kind::SaveFile: return "expected save-file dialog never shown: ";
    case Kind::Dialog: return "expected dialog never opened: ";
    case Kind::FileName: return "expected file dialog never shown: ";
    case Kind::Font: return "expected font dialog never shown: ";
    case Kind::Print: return "expected print dialog never shown: ";
    case Kind::Box:
    case Kind::Input: break;
  }
  return "expected box never shown: \"";
}

// The text is what a request is matched or compared with. The title changes its meaning with the
// kind: the title of a box, the menu item to pick, or the path to answer with. The reference
// returned holds only while the entry is in the queue.
ScriptedResponder::Expected& ScriptedResponder::Add(Kind kind, const std::string& text, const std::string& title) {
  Expected& e = expected_.emplace_back();
  e.kind = kind;
  e.text = text;
  e.title = title;
  return e;
}

bool ScriptedResponder::NextIs(Kind kind) const { return !expected_.empty() && expected_.front().kind == kind; }

// The queue must not be empty, so callers ask NextIs first. The entry leaves the queue before its
// script runs; a script that opens a further box or form thus finds the next expectation at the
// front.
ScriptedResponder::Expected ScriptedResponder::Take() {
  Expected e = std::move(expected_.front());
  expected_.pop_front();
  return e;
}

std::string ScriptedResponder::ExpectedNext() const {
  return expected_.empty() ? std::string() : " (expected next: \"" + expected_.front().text + "\")";
}

ScriptedResponder& ScriptedResponder::ExpectBox(const std::string& text, int style, int answer,
                                                std::function<void()> during, const std::string& title) {
  Expected& e = Add(Kind::Box, text, title);
  e.style = style;
  e.answer.result = answer;
  e.during = std::move(during);
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectInput(const std::string& prompt, const std::string& answer) {
  Add(Kind::Input, prompt).answer = BoxAnswer{vbOK, answer};
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectModal(const std::string& form_name, std::function<void(Form&)> script) {
  Add(Kind::Modal, form_name).script = std::move(script);
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectDialog(int template_id, std::function<void(HWND)> script) {
  // The id as text serves the failure messages. DialogShown goes by template_id, where 0 means
  // that the caption decides, as in the overload below.
  Expected& e = Add(Kind::Dialog, std::to_string(template_id));
  e.template_id = template_id;
  e.dialog_script = std::move(script);
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectDialog(const std::string& caption, std::function<void(HWND)> script) {
  Add(Kind::Dialog, caption).dialog_script = std::move(script);
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectPopup(const std::string& menu_name, const std::string& item_name) {
  Add(Kind::Popup, menu_name, item_name);
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectSaveFile(const std::string& title, const std::string& path) {
  Add(Kind::SaveFile, title, path);
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectFileDialog(const std::string& title, const std::string& path,
                                                       int filter_index) {
  Add(Kind::FileName, title, path).template_id = filter_index;
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectFontDialog(const FontChoice& answer, bool scalable_only) {
  Expected& e = Add(Kind::Font, answer.face);
  // For fonts the style field carries the scalable-only flag as 1 or 0, which ChooseFont compares
  // with the request.
  e.style = scalable_only ? 1 : 0;
  e.font = answer;
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectPrintDialog(const std::string& pdf_path, int first_page, int last_page,
                                                        int copies) {
  Expected& e = Add(Kind::Print, pdf_path);
  e.print.pdf_path = pdf_path;
  // A first page of 0 means no range: pages 2 and 5 give a chosen range from 2 to 5, while the
  // defaults 0 and 0 print everything.
  e.print.range_chosen = first_page != 0;
  e.print.from_page = first_page;
  e.print.to_page = last_page;
  e.print.copies = copies;
  return *this;
}

BoxAnswer ScriptedResponder::Answer(const BoxRequest& request) {
  // Recorded before the checks, so Shown lists the unexpected boxes too.
  shown_.push_back(request);
  const bool input = request.kind == BoxRequest::Kind::Input;
  if (!NextIs(input ? Kind::Input : Kind::Box)) {
    ADD_FAILURE() << "unexpected " << (input ? "input box" : "message box") << ": \"" << request.prompt
                  << "\" (style " << request.style << ", title \"" << request.title << "\")";
    return BoxAnswer{UnscriptedAnswer(request.style), {}};
  }
  Expected e = Take();
  // A mismatch is recorded without leaving the function: the scripted answer is still returned,
  // and the program goes on along the path the test meant.
  EXPECT_EQ(request.prompt, e.text) << "box text";
  if (!input) {
    EXPECT_EQ(request.style, e.style) << "style of the box \"" << request.prompt << "\"";
  }
  if (!e.title.empty()) {
    EXPECT_EQ(request.title, e.title) << "title of the box \"" << request.prompt << "\"";
  }
  if (e.during) e.during();
  return e.answer;
}

void ScriptedResponder::ModalShown(Form& form) {
  // Unlike a box text, the name is compared before the expectation is taken. If "A" is expected
  // and "B" opens, B is closed below and "A" stays at the front for when it opens.
  if (!NextIs(Kind::Modal) || expected_.front().text != form.Name()) {
    ADD_FAILURE() << "unexpected modal form: " << form.Name() << ExpectedNext();
  } else {
    Expected e = Take();
    if (e.script) e.script(form);
    if (!form.IsModal()) return;
    ADD_FAILURE() << "modal form " << form.Name() << " is still open after its script";
  }
  // Nothing may wait forever: a form left open is closed.
  if (!form.Unload()) form.Hide();
}

void ScriptedResponder::DialogShown(const DialogRequest& request) {
  // A template id other than 0 decides alone; the caption counts only for an expectation made by
  // caption.
  const bool matches = NextIs(Kind::Dialog) && (expected_.front().template_id
                                                    ? expected_.front().template_id == request.template_id
                                                    : expected_.front().text == request.caption);
  if (!matches) {
    ADD_FAILURE() << "unexpected dialog " << request.template_id << " \"" << request.caption << "\"" << ExpectedNext();
  } else {
    Expected e = Take();
    if (e.dialog_script) e.dialog_script(request.dialog);
    // Asked after the script, because ending the dialog is the script's task.
    if (!request.open()) return;
    ADD_FAILURE() << "dialog " << request.template_id << " \"" << request.caption << "\" is still open after its script";
  }
  // Nothing may wait forever: a dialog left open is cancelled.
  request.close();
}

// Returns the item picked, or null for no choice: the menu is not the expected one, the
// expectation names no item, or the item is missing, disabled or hidden. All but the second add a
// failure.
Menu* ScriptedResponder::ChoosePopup(Menu& menu) {
  if (!NextIs(Kind::Popup) || expected_.front().text != menu.Name()) {
    ADD_FAILURE() << "unexpected popup menu: " << menu.Name();
    return nullptr;
  }
  Expected e = Take();
  if (e.title.empty()) return nullptr;
  Menu* item = FindByName(menu, e.title);
  if (!item) ADD_FAILURE() << "popup menu " << menu.Name() << " has no item " << e.title;
  else if (!item->Enabled() || !item->Visible()) {
    ADD_FAILURE() << "popup item " << e.title << " cannot be chosen (disabled or hidden)";
    return nullptr;
  }
  return item;
}

bool ScriptedResponder::ChooseSaveFile(const FileRequest& request, std::string& path) {
  if (!NextIs(Kind::SaveFile)) {
    ADD_FAILURE() << "unexpected save-file dialog: \"" << request.title << "\"";
    return false;
  }
  Expected e = Take();
  EXPECT_EQ(request.title, e.text) << "title of the save-file dialog";
  // A cancel still has its title checked above, and leaves the caller's path untouched.
  if (e.title.empty()) return false;
  path = e.title;
  return true;
}

bool ScriptedResponder::ChooseFileName(const FileNameRequest& request, FileNameAnswer& answer) {
  file_dialogs_.push_back(request);
  if (!NextIs(Kind::FileName)) {
    ADD_FAILURE() << "unexpected file dialog: \"" << request.title << "\"";
    return false;
  }
  Expected e = Take();
  EXPECT_EQ(request.title, e.text) << "title of the file dialog";
  if (e.title.empty()) return false;
  answer.path = e.title;
  // With a request at filter 2, an expected index of 0 answers 2 and an expected 3 answers 3.
  answer.filter_index = e.template_id ? e.template_id : request.filter_index;
  return true;
}

bool ScriptedResponder::ChooseFont(FontChoice& font) {
  if (!NextIs(Kind::Font)) {
    ADD_FAILURE() << "unexpected font dialog starting at \"" << font.face << "\"";
    return false;
  }
  Expected e = Take();
  EXPECT_EQ(font.scalable_only, e.style == 1) << "font dialog offering only scalable fonts";
  if (e.font.face.empty()) return false;
  // The font comes in as the dialog's starting state and goes out as the answer. Its flag belongs
  // to the request, so it is carried over the scripted font, whose own flag may differ.
  const bool scalable = font.scalable_only;
  font = e.font;
  font.scalable_only = scalable;
  return true;
}

bool ScriptedResponder::ChoosePrinter(const PrintRequest& request, PrintAnswer& answer) {
  print_dialogs_.push_back(request);
  if (!NextIs(Kind::Print)) {
    ADD_FAILURE() << "unexpected print dialog" << ExpectedNext();
    return false;
  }
  Expected e = Take();
  if (e.print.pdf_path.empty()) return false;
  if (e.print.range_chosen) {
    // A failure here does not hold back the answer, which is handed over as scripted.
    EXPECT_TRUE(request.page_range) << "a page range chosen in a print dialog that offers none";
  }
  answer = e.print;
  return true;
}

}  // namespace zt::ui::testing
