/*
 * Defines Info() for the three printer interfaces; server_interfaces.h supplies IServer, which the
 * printer header only forward-declares.
 */
#include "admin/model/interfaces/printer_interfaces.h"

#include "admin/model/interfaces/server_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IPrinters, "IPrinters Interface", ZT_IPRINTERS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IPrinter, "IPrinter Interface", ZT_IPRINTER_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IPrintersView, "IPrintersView Interface", ZT_IPRINTERSVIEW_MEMBERS)
