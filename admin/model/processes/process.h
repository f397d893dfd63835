// Process: one entry of a host's process table as it was when the
// collection handed it out. It starts and stops that very entry's command
// in its directory through the collection, never by its position in a
// table read later.
#ifndef ZT_ADMIN_MODEL_PROCESSES_PROCESS_H
#define ZT_ADMIN_MODEL_PROCESSES_PROCESS_H

#include "admin/model/interfaces/process_interfaces.h"
#include "admin/model/pattern/handle_table.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/records/lambda_records.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Keys of the table entries that Processes hands to a new Process's Load.
using ProcessEntries = HandleTable<l_process>;

class Process final : public ItemBase<Process, IProcess> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Process;

  HRESULT Load(IAdministrator* pAdm, IProcesses* pProcs, LONG* pData) override;
  HRESULT get_Slot(SHORT* pVal) override;
  HRESULT get_ID(LONG* pVal) override;
  HRESULT get_Status(LONG* pVal) override;
  HRESULT get_Directory(BSTR* pVal) override;
  HRESULT get_Command(BSTR* pVal) override;
  HRESULT Start() override;
  HRESULT Stop() override;

 private:
  HRESULT StartStop(const char* member, LONG stop);

  zt::com::ComPtr<IProcesses> processes_;
  l_process entry_{};
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
