#include "platform/ui/testing/scripted_responder.h"

#include <gtest/gtest.h>

#include "platform/base/message_box.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"

namespace zt::ui::testing {

ScriptedResponder::ScriptedResponder() : previous_(SetResponder(this)) {}

ScriptedResponder::~ScriptedResponder() {
  SetResponder(previous_);
  for (const Expected& left : expected_)
    ADD_FAILURE() << (left.kind == Expected::Kind::Modal   ? "expected modal form never opened: "
                      : left.kind == Expected::Kind::Popup ? "expected popup menu never shown: "
                      : left.kind == Expected::Kind::SaveFile ? "expected save-file dialog never shown: "
                      : left.kind == Expected::Kind::Dialog   ? "expected dialog never opened: "
                      : left.kind == Expected::Kind::FileName ? "expected file dialog never shown: "
                      : left.kind == Expected::Kind::Font     ? "expected font dialog never shown: "
                                                           : "expected box never shown: \"")
                  << left.text << (left.kind == Expected::Kind::Box || left.kind == Expected::Kind::Input ? "\"" : "");
}

ScriptedResponder& ScriptedResponder::ExpectBox(const std::string& text, int style, int answer,
                                                std::function<void()> during, const std::string& title) {
  Expected e{Expected::Kind::Box, text, title, style, BoxAnswer{answer, {}}, std::move(during), {}, {}, 0, {}};
  expected_.push_back(std::move(e));
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectInput(const std::string& prompt, const std::string& answer) {
  Expected e{Expected::Kind::Input, prompt, {}, 0, BoxAnswer{vbOK, answer}, {}, {}, {}, 0, {}};
  expected_.push_back(std::move(e));
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectModal(const std::string& form_name, std::function<void(Form&)> script) {
  Expected e{Expected::Kind::Modal, form_name, {}, 0, {}, {}, std::move(script), {}, 0, {}};
  expected_.push_back(std::move(e));
  return *this;
}

namespace {

// An unscripted box takes its default button, except that it never asks to
// try again: a failure that lasts would repeat for ever, and the test would
// hang instead of failing.
int UnscriptedAnswer(int style) {
  const int answer = DefaultResult(style);
  if (answer != vbRetry && answer != IDTRYAGAIN) return answer;
  return (style & 0xF) == vbAbortRetryIgnore ? vbAbort : vbCancel;
}

}  // namespace

BoxAnswer ScriptedResponder::Answer(const BoxRequest& request) {
  shown_.push_back(request);
  const bool input = request.kind == BoxRequest::Kind::Input;
  const Expected::Kind kind = input ? Expected::Kind::Input : Expected::Kind::Box;
  if (expected_.empty() || expected_.front().kind != kind) {
    ADD_FAILURE() << "unexpected " << (input ? "input box" : "message box") << ": \"" << request.prompt
                  << "\" (style " << request.style << ", title \"" << request.title << "\")";
    return BoxAnswer{UnscriptedAnswer(request.style), {}};
  }
  Expected e = std::move(expected_.front());
  expected_.pop_front();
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
  if (expected_.empty() || expected_.front().kind != Expected::Kind::Modal || expected_.front().text != form.Name()) {
    ADD_FAILURE() << "unexpected modal form: " << form.Name()
                  << (expected_.empty() ? std::string() : " (expected next: \"" + expected_.front().text + "\")");
  } else {
    Expected e = std::move(expected_.front());
    expected_.pop_front();
    if (e.script) e.script(form);
    if (!form.IsModal()) return;
    ADD_FAILURE() << "modal form " << form.Name() << " is still open after its script";
  }
  // Nothing may wait forever: a form left open is closed.
  if (!form.Unload()) form.Hide();
}

}  // namespace zt::ui::testing

namespace zt::ui::testing {

ScriptedResponder& ScriptedResponder::ExpectPopup(const std::string& menu_name, const std::string& item_name) {
  Expected e{Expected::Kind::Popup, menu_name, item_name, 0, {}, {}, {}, {}, 0, {}};
  expected_.push_back(std::move(e));
  return *this;
}

namespace {
Menu* FindByName(Menu& menu, const std::string& name) {
  for (Menu* item : menu.Items()) {
    if (item->Name() == name) return item;
    if (Menu* deeper = FindByName(*item, name)) return deeper;
  }
  return nullptr;
}
}  // namespace

ScriptedResponder& ScriptedResponder::ExpectSaveFile(const std::string& title, const std::string& path) {
  Expected e{Expected::Kind::SaveFile, title, path, 0, {}, {}, {}, {}, 0, {}};
  expected_.push_back(std::move(e));
  return *this;
}

bool ScriptedResponder::ChooseSaveFile(const FileRequest& request, std::string& path) {
  if (expected_.empty() || expected_.front().kind != Expected::Kind::SaveFile) {
    ADD_FAILURE() << "unexpected save-file dialog: \"" << request.title << "\"";
    return false;
  }
  Expected e = std::move(expected_.front());
  expected_.pop_front();
  EXPECT_EQ(request.title, e.text) << "title of the save-file dialog";
  if (e.title.empty()) return false;
  path = e.title;
  return true;
}

Menu* ScriptedResponder::ChoosePopup(Menu& menu) {
  if (expected_.empty() || expected_.front().kind != Expected::Kind::Popup || expected_.front().text != menu.Name()) {
    ADD_FAILURE() << "unexpected popup menu: " << menu.Name();
    return nullptr;
  }
  Expected e = std::move(expected_.front());
  expected_.pop_front();
  if (e.title.empty()) return nullptr;
  Menu* item = FindByName(menu, e.title);
  if (!item) ADD_FAILURE() << "popup menu " << menu.Name() << " has no item " << e.title;
  else if (!item->Enabled() || !item->Visible()) {
    ADD_FAILURE() << "popup item " << e.title << " cannot be chosen (disabled or hidden)";
    return nullptr;
  }
  return item;
}

}  // namespace zt::ui::testing

namespace zt::ui::testing {

ScriptedResponder& ScriptedResponder::ExpectDialog(int template_id, std::function<void(HWND)> script) {
  Expected e{Expected::Kind::Dialog, std::to_string(template_id), {}, 0, {}, {}, {}, {}, 0, {}};
  e.template_id = template_id;
  e.dialog_script = std::move(script);
  expected_.push_back(std::move(e));
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectDialog(const std::string& caption, std::function<void(HWND)> script) {
  Expected e{Expected::Kind::Dialog, caption, {}, 0, {}, {}, {}, {}, 0, {}};
  e.dialog_script = std::move(script);
  expected_.push_back(std::move(e));
  return *this;
}

void ScriptedResponder::DialogShown(const DialogRequest& request) {
  const bool matches = !expected_.empty() && expected_.front().kind == Expected::Kind::Dialog &&
                       (expected_.front().template_id ? expected_.front().template_id == request.template_id
                                                      : expected_.front().text == request.caption);
  if (!matches) {
    ADD_FAILURE() << "unexpected dialog " << request.template_id << " \"" << request.caption << "\""
                  << (expected_.empty() ? std::string() : " (expected next: \"" + expected_.front().text + "\")");
  } else {
    Expected e = std::move(expected_.front());
    expected_.pop_front();
    if (e.dialog_script) e.dialog_script(request.dialog);
    if (!request.open()) return;
    ADD_FAILURE() << "dialog " << request.template_id << " \"" << request.caption << "\" is still open after its script";
  }
  // Nothing may wait forever: a dialog left open is cancelled.
  request.close();
}

}  // namespace zt::ui::testing

namespace zt::ui::testing {

ScriptedResponder& ScriptedResponder::ExpectFileDialog(const std::string& title, const std::string& path,
                                                       int filter_index) {
  Expected e{Expected::Kind::FileName, title, path, 0, {}, {}, {}, {}, filter_index, {}};
  expected_.push_back(std::move(e));
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectFontDialog(const FontChoice& answer, bool scalable_only) {
  Expected e{Expected::Kind::Font, answer.face, {}, scalable_only ? 1 : 0, {}, {}, {}, {}, 0, {}};
  e.font = answer;
  expected_.push_back(std::move(e));
  return *this;
}

bool ScriptedResponder::ChooseFileName(const FileNameRequest& request, FileNameAnswer& answer) {
  file_dialogs_.push_back(request);
  if (expected_.empty() || expected_.front().kind != Expected::Kind::FileName) {
    ADD_FAILURE() << "unexpected file dialog: \"" << request.title << "\"";
    return false;
  }
  Expected e = std::move(expected_.front());
  expected_.pop_front();
  EXPECT_EQ(request.title, e.text) << "title of the file dialog";
  if (e.title.empty()) return false;
  answer.path = e.title;
  answer.filter_index = e.template_id ? e.template_id : request.filter_index;
  return true;
}

bool ScriptedResponder::ChooseFont(FontChoice& font) {
  if (expected_.empty() || expected_.front().kind != Expected::Kind::Font) {
    ADD_FAILURE() << "unexpected font dialog starting at \"" << font.face << "\"";
    return false;
  }
  Expected e = std::move(expected_.front());
  expected_.pop_front();
  EXPECT_EQ(font.scalable_only, e.style == 1) << "font dialog offering only scalable fonts";
  if (e.font.face.empty()) return false;
  const bool scalable = font.scalable_only;
  font = e.font;
  font.scalable_only = scalable;
  return true;
}

}  // namespace zt::ui::testing
