/*
 * Asks for one text in a modal dialog. InputDialog keeps a Question on its stack and passes its
 * address as the init parameter; InputProc stores that address in the window's user data, where
 * later messages find it. The answer comes back in the same struct and is handed out only when the
 * dialog ends with IDOK.
 */
#include "print/kovpr/input_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/messages.h"
#include "print/kovpr/boxes.h"

namespace kovpr {
namespace {

using namespace zt::ui;

constexpr int kInputDialog = 103;
constexpr int kPromptLabel = 1030;
constexpr int kVisibleEdit = 1029;
constexpr int kHiddenEdit = 1032;

struct Question {
  std::string title;
  std::string prompt;
  std::string initial;
  bool hidden = false;
  std::string answer;
};

// Setup and read-out both choose the edit through this, so the text is read from the one that was
// shown.
int EditOf(const Question& question) { return question.hidden ? kHiddenEdit : kVisibleEdit; }

INT_PTR InputProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Still null for messages that arrive before WM_INITDIALOG has stored the pointer; the check
  // further down turns those away.
  auto* question = reinterpret_cast<Question*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
  if (msg == WM_INITDIALOG) {
    question = reinterpret_cast<Question*>(lparam);
    SetWindowLongPtr(dialog, GWLP_USERDATA, lparam);
    SetWindowText(dialog, question->title.c_str());
    SetDlgItemText(dialog, kPromptLabel, question->prompt.c_str());
    SetDlgItemText(dialog, IDOK, Text("ok").c_str());
    SetDlgItemText(dialog, IDCANCEL, Text("cancel").c_str());
    ShowWindow(GetDlgItem(dialog, kVisibleEdit), question->hidden ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dialog, kHiddenEdit), question->hidden ? SW_SHOW : SW_HIDE);
    const HWND edit = GetDlgItem(dialog, EditOf(*question));
    SendMessage(edit, EM_LIMITTEXT, kInputChars, 0);
    // The initial text is cut to the same 80 that limits the edit; substr counts bytes, not
    // characters.
    SetWindowText(edit, question->initial.substr(0, kInputChars).c_str());
    SetFocus(edit);
    // FALSE tells the dialog code to keep the focus set just above instead of choosing a control
    // itself.
    return FALSE;
  }
  if (msg != WM_COMMAND || !question) return FALSE;
  if (LOWORD(wparam) == IDOK) {
    // Room for 80 bytes and the terminator.
    char text[kInputChars + 1] = "";
    GetDlgItemText(dialog, EditOf(*question), text, sizeof text);
    question->answer = text;
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (LOWORD(wparam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::optional<std::string> InputDialog(const std::string& title, const std::string& prompt, const std::string& initial,
                                       const std::string& style) {
  std::string lower = style;
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 127 can be as plain char. "HIDE" and "Hide" both match the search below.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  Question question{title, prompt, initial, lower.find("hide") != std::string::npos, {}};
  const INT_PTR result = DialogBoxParam(ThisModule(), kInputDialog, GetForegroundWindow(), &InputProc,
                                        reinterpret_cast<LPARAM>(&question));
  // An empty text confirmed with OK comes back as an empty string, so callers can tell it from a
  // cancel.
  if (result != IDOK) return std::nullopt;
  return question.answer;
}

}  // namespace kovpr
