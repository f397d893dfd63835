// The printing programs' side of the spooler program: the printer and job
// functions of winspool.h that a program calls, over the spooler's socket.
// A program links this library instead of the spooler itself. GetJobW and
// SetJobW work on the jobs of the handle's printer; SetJobW changes only
// the program's own jobs unless it runs as root or as the spooler's
// account (ERROR_ACCESS_DENIED). EnumPrinters, GetPrinter,
// EnumPrintProcessors, EnumPrinterDrivers, EnumPortsW and EnumPorts list
// what the spooler has, for anyone; the spooler's folders are read here.
// What changes its configuration (AddPrinter, DeletePrinter, SetPrinter,
// AddPrintProcessor, DeletePrintProcessor, AddMonitor, DeleteMonitor,
// AddPrinterDriver, DeletePrinterDriver(Ex)) is
// done only for root or the spooler's account, as the spooler sees the
// connection (ERROR_ACCESS_DENIED for others); a library registered this
// way is loaded by the spooler from its absolute path and checked before
// it is saved. The socket must be served by root, the spooler's account
// ($ZT_SPOOLER_USER) or the program's own user: a program hands no document
// or output file to anyone else (ERROR_ACCESS_DENIED).
#ifndef ZT_PLATFORM_SPOOL_SPOOL_CLIENT_H
#define ZT_PLATFORM_SPOOL_SPOOL_CLIENT_H
#pragma GCC visibility push(default)

#include "platform/spool/winspool.h"

#pragma GCC visibility pop
#endif
