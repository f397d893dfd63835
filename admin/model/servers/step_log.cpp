/*
 * Gathers what happened during a multi-step operation and folds it into the final error report.
 * Passed and Ended both take the thread's pending error information, which clears it, so they must
 * be called right after the failure, before another call replaces that report.
 */
#include "admin/model/servers/step_log.h"

#include "admin/model/errors/report_com_error.h"
#include "common/trace/trace.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

struct TakenReport {
  std::string text;
  std::u16string source;
  GUID guid = GUID_NULL;
};

// The report the failure being returned left (taken, so it is cleared).
TakenReport TakeReport() {
  TakenReport report;
  IErrorInfo* info = nullptr;
  // With no pending report the result is an empty text and source and a null GUID.
  if (GetErrorInfo(0, &info) != S_OK || !info) return report;
  BSTR text = nullptr;
  BSTR source = nullptr;
  info->GetDescription(&text);
  info->GetSource(&source);
  info->GetGUID(&report.guid);
  info->Release();
  report.text = zt::com::BstrToAnsi(text);
  if (source) report.source.assign(source, SysStringLen(source));
  SysFreeString(text);
  SysFreeString(source);
  return report;
}

}  // namespace

void StepLog::Passed(HRESULT hr) {
  Failure failure{hr, TakeReport().text};
  TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "gone on past: %s (hResult = %lx)\n", failure.text.c_str(),
              static_cast<unsigned long>(static_cast<ULONG>(hr)));
  passed_.push_back(std::move(failure));
}

// If the steps "a" and "b" were done, the message ends with "Done before this: a; b." after the
// texts of the failures passed.
HRESULT StepLog::Ended(HRESULT hr) const {
  TakenReport report = TakeReport();
  std::string message = report.text;
  for (const Failure& passed : passed_) message += "\r\n" + passed.text;
  if (!done_.empty()) {
    message += "\r\nDone before this: ";
    for (size_t i = 0; i < done_.size(); ++i) message += (i ? "; " : "") + done_[i];
    message += '.';
  }
  // The message goes in as an argument to "%s", so percent signs in it are not taken as
  // formatting.
  ReportComError(report.source.empty() ? nullptr : report.source.c_str(), report.guid, hr, "%s", message.c_str());
  return hr;
}

}  // namespace zt::admin
