/*
 * Routes message and input boxes through the installed responder, held in one global pointer where
 * null stands for the program's own dialogs. MsgBox and InputBox fill a request and pass it to
 * CurrentResponder. A ChainedResponder keeps the pointer it replaced, to hand requests on and to
 * put it back at its end, so chained responders must be destroyed in the reverse order of their
 * construction.
 */
#include "platform/ui/responder.h"

#include "platform/base/message_box.h"
#include "platform/ui/program.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/window_thread.h"

namespace zt::ui {

namespace {
Responder* g_responder = nullptr;
}

Responder* SetResponder(Responder* responder) {
  Responder* previous = g_responder;
  g_responder = responder;
  return previous;
}

Responder& CurrentResponder() { return g_responder ? *g_responder : ProgramDialogs(); }

ChainedResponder::ChainedResponder() : previous_(SetResponder(this)) {}

ChainedResponder::~ChainedResponder() { SetResponder(previous_); }

Responder& ChainedResponder::Next() const { return previous_ ? *previous_ : ProgramDialogs(); }

int MsgBox(const std::string& prompt, int buttons, const std::string& title, HWND owner) {
  if (OffWindowThread()) {  // a box of another thread shows on the window thread
    int answer = 0;
    // The lambda writes to a local by reference and the answer is read right after, so this call
    // must not return before the box is answered.
    RunOnWindowThread([&] { answer = MsgBox(prompt, buttons, title, owner); });
    return answer;
  }
  BoxRequest request;
  request.kind = BoxRequest::Kind::Message;
  request.prompt = prompt;
  request.title = title.empty() ? App().Title : title;
  request.style = buttons;
  request.owner = owner;
  DispatchScope scope;
  return CurrentResponder().Answer(request).result;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& default_text) {
  BoxRequest request;
  request.kind = BoxRequest::Kind::Input;
  request.prompt = prompt;
  request.title = title.empty() ? App().Title : title;
  request.default_text = default_text;
  DispatchScope scope;
  return CurrentResponder().Answer(request).text;
}

int DefaultResult(int style) { return MessageBoxDefaultAnswer(static_cast<unsigned>(style)); }

}  // namespace zt::ui
