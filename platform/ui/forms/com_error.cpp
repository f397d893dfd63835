/*
 * Turns a failed HRESULT into a runtime error, with the texts of the thread's COM error object
 * when there is one.
 */
#include "platform/ui/forms/com_error.h"

#include <string>

#include "platform/com/ansi.h"
#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/ui/forms/err.h"

namespace zt::ui {
namespace {

// Frees the string it is given, so the caller must not use it again; null gives an empty result.
std::string Take(BSTR text) {
  if (!text) return {};
  std::string utf8 = zt::com::WideToUtf8(std::u16string_view(text, SysStringLen(text)));
  SysFreeString(text);
  return utf8;
}

}  // namespace

void CheckHresult(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  std::string description, source;
  IErrorInfo* info = nullptr;
  // With no error object the answer is S_FALSE, which SUCCEEDED would accept, hence the test for
  // S_OK.
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR text = nullptr;
    if (SUCCEEDED(info->GetDescription(&text))) description = Take(text);
    text = nullptr;
    if (SUCCEEDED(info->GetSource(&text))) source = Take(text);
    info->Release();
  }
  Err().Raise(static_cast<long>(hr), source, description.empty() ? "Automation error" : description);
}

}  // namespace zt::ui
