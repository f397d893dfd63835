#include "admin/model/servers/step_log.h"

#include "admin/model/errors/report_com_error.h"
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

void StepLog::Passed(HRESULT hr) { passed_.push_back(Failure{hr, TakeReport().text}); }

HRESULT StepLog::Ended(HRESULT hr) const {
  TakenReport report = TakeReport();
  return Report(hr, report.text, report.source, report.guid, 0);
}

HRESULT StepLog::Finished() const {
  if (passed_.empty()) return S_OK;
  return Report(passed_.front().hr, passed_.front().text, u"Server", CoClassOf(CoClassId::Server).iid, 1);
}

HRESULT StepLog::Report(HRESULT hr, const std::string& text, const std::u16string& source, const GUID& guid,
                        size_t first_passed) const {
  std::string message = text;
  for (size_t i = first_passed; i < passed_.size(); ++i) message += "\r\n" + passed_[i].text;
  if (!done_.empty()) {
    message += "\r\nDone before this: ";
    for (size_t i = 0; i < done_.size(); ++i) message += (i ? "; " : "") + done_[i];
    message += '.';
  }
  ReportComError(source.empty() ? nullptr : source.c_str(), guid, hr, "%s", message.c_str());
  return hr;
}

}  // namespace zt::admin
