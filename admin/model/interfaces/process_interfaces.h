// IProcess, IProcesses and IProcessesView: one entry of a host's process
// table, the table of one server and its view, in slot order with their
// DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_PROCESS_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_PROCESS_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

struct IServer;
// Besides the hidden Load, only Start and Stop act. The five properties have no put row, so a
// client can read a process entry but not edit it.
struct IProcess;
struct IProcesses;
struct IProcessesView;

// clang-format off
#define ZT_IPROCESSES_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServer* pServer)) \
  X(propget, 2, Count, 0, "The number of processes", (LONG* pVal)) \
  X(propget, 3, Item, 0, "Gets a process by index", (LONG Index, IProcess** pVal)) \
  X(propget, 4, CreateView, 0, "Gets a view of all processes", (IProcessesView** pVal)) \
  X(method, 5, Refresh, 0, "Reload the process table", ()) \
  X(method, 6, StartStop, zt::com::kMemberHidden, nullptr, (LPSTR pCmd, LPSTR pDir, LONG bStop))

// Row order is the slot order for callers bound to the vtable, while late-bound callers go by
// DISPID. A new member therefore goes at the end with an unused number; inserting or renumbering a
// row breaks existing clients. The declaration and the interface table expand this same list, so
// they cannot drift apart.
#define ZT_IPROCESS_MEMBERS(X) \
  X(method, 1, Load, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IProcesses* pProcs, LONG* pData)) \
  X(propget, 2, Slot, 0, "The process slot", (SHORT* pVal)) \
  X(propget, 3, ID, 0, "The (opertaing system) process id", (LONG* pVal)) \
  X(propget, 4, Status, 0, "The process status", (LONG* pVal)) \
  X(propget, 5, Directory, 0, "The directory where the process runs", (BSTR* pVal)) \
  X(propget, 6, Command, 0, "The process command", (BSTR* pVal)) \
  X(method, 7, Start, 0, "Start the process", ()) \
  X(method, 8, Stop, 0, "Stops the process", ())

// GetNext and GetPrevious take no position, so the position has to live in the view object; two
// independent walks need two views.
#define ZT_IPROCESSESVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IProcesses* pProcs)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (IProcessesView** ppNew)) \
  X(propget, 3, GetFirst, 0, "Gets the first process", (IProcess** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last process", (IProcess** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next process", (IProcess** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous process", (IProcess** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IProcesses, IDispatch, ZT_IPROCESSES_MEMBERS)
ZT_COM_DUAL_INTERFACE(IProcess, IDispatch, ZT_IPROCESS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IProcessesView, IDispatch, ZT_IPROCESSESVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IProcesses, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IProcess, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IProcessesView, IDispatch)

#endif
