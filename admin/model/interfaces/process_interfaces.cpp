/*
 * Builds the interface tables of the three process interfaces from the same member lists that
 * declare their methods.
 */
#include "admin/model/interfaces/process_interfaces.h"

#include "admin/model/interfaces/server_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IProcesses, "IProcesses Interface", ZT_IPROCESSES_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IProcess, "IProcess Interface", ZT_IPROCESS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IProcessesView, "IProcessesView Interface", ZT_IPROCESSESVIEW_MEMBERS)
