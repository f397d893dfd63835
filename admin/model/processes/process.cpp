/*
 * Shows one entry of a process list and passes start and stop on to the collection it came from.
 * Load copies the entry, so the getters answer from that moment's state until another Load.
 */
#include "admin/model/processes/process.h"

#include <string>

#include "admin/model/pattern/member_trace.h"

namespace zt::admin {

HRESULT Process::Load(IAdministrator* pAdm, IProcesses* pProcs, LONG* pData) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  processes_ = pProcs;
  // The LONG stands for an entry that ProcessEntries looks up; a null pointer and a value it
  // cannot resolve are refused alike.
  const l_process* entry = pData ? ProcessEntries::Resolve(*pData) : nullptr;
  if (!entry) return hr = Fail(Class(), E_INVALIDARG, "No process entry was handed over");
  entry_ = *entry;
  return hr;
}

HRESULT Process::get_Slot(SHORT* pVal) { return GetValue("get_Slot", static_cast<SHORT>(entry_.slot), pVal); }

HRESULT Process::get_ID(LONG* pVal) { return GetValue("get_ID", static_cast<LONG>(entry_.pid), pVal); }

// A process without an operating system process has no status.
HRESULT Process::get_Status(LONG* pVal) {
  // With pid 0 and status 3 the answer is 0; with pid 41 and status 3 it is 3.
  return GetValue("get_Status", static_cast<LONG>(entry_.pid < 1 ? 0 : entry_.status), pVal);
}

HRESULT Process::get_Directory(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Directory", hr);
  return hr = GetText(entry_.directory, pVal);
}

HRESULT Process::get_Command(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Command", hr);
  return hr = GetText(entry_.command, pVal);
}

// This entry's own command and directory, which may fill their fields
// without a terminator.
HRESULT Process::StartStop(const char* member, LONG stop) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(member, hr);
  if (FAILED(hr = Check())) return hr;
  if (!processes_) return hr = Fail(Class(), E_ACCESSDENIED, "%s", RefusalMessage(Class()).c_str());
  // The strings give the call terminated, writable buffers that last until it returns.
  std::string command = FieldText(entry_.command);
  std::string directory = FieldText(entry_.directory);
  return hr = processes_->StartStop(command.data(), directory.data(), stop);
}

HRESULT Process::Start() { return StartStop("Start", 0); }
HRESULT Process::Stop() { return StartStop("Stop", 1); }

}  // namespace zt::admin
