#include "admin/gui/shell/errors.h"

#include <exception>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using zt::ui::VbError;

// Thrown by Step when the administrator ends the operation; caught by the
// RunTrapped around it. Not a std::exception, so no error trap of the forms
// runtime mistakes it for an error.
struct OperationEnded {};

thread_local int trapped_depth = 0;

constexpr long kInternalError = 51;

// Reports the error in flight (inside a catch); the answer.
int ReportCurrent() {
  try {
    throw;
  } catch (const VbError& error) {
    return ReportError(error.Number(), error.Description(), error.Source());
  } catch (const std::exception& error) {
    return ReportError(kInternalError, std::string("Internal error: ") + error.what(), zt::ui::App().Title);
  }
}

}  // namespace

std::string AppendErrorCode(const std::string& text, long number) {
  return text + " (" + zt::ui::Hex(static_cast<std::int32_t>(number)) + ").";
}

int ReportError(long number, const std::string& description, const std::string& source) {
  try {
    if (zt::ui::Screen().MousePointer() != zt::ui::vbDefault) zt::ui::Screen().MousePointer(zt::ui::vbDefault);
    const std::string hex = zt::ui::Hex(static_cast<std::int32_t>(number));
    const std::string error_class = hex.size() == 8 ? hex.substr(0, 4) : std::string();
    const int buttons = error_class == "8100" ? zt::ui::vbRetryCancel : zt::ui::vbOKOnly;
    return zt::ui::MsgBox(AppendErrorCode(description, number), buttons + zt::ui::vbCritical, source);
  } catch (...) {
    try {
      zt::ui::MsgBox("Internal application error.", zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::App().Title);
    } catch (...) {
      // Nothing is left to tell the administrator with.
    }
    return zt::ui::vbOK;
  }
}

bool RunTrapped(const std::function<void()>& body) {
  ++trapped_depth;
  bool completed = false;
  try {
    body();
    completed = true;
  } catch (const OperationEnded&) {
  } catch (const std::exception&) {
    // An error outside any step: there is no step to repeat.
    ReportCurrent();
  }
  --trapped_depth;
  return completed;
}

void Step(const std::function<void()>& step) {
  if (trapped_depth == 0) {
    // A step with no operation around it is an operation of its own.
    RunTrapped([&] { Step(step); });
    return;
  }
  for (;;) {
    int answer = zt::ui::vbOK;
    try {
      step();
      return;
    } catch (const OperationEnded&) {
      throw;
    } catch (const std::exception&) {
      answer = ReportCurrent();
    }
    if (answer != zt::ui::vbRetry) throw OperationEnded{};
  }
}

void InstallErrorReporter() {
  zt::ui::SetErrorReporter(
      [](const zt::ui::ErrObject& error) { ReportError(error.Number, error.Description, error.Source); });
}

}  // namespace zt::admin::gui
