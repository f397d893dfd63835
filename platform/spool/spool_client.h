// The printing programs' side of the spooler program: the printer and job
// functions of winspool.h that a program calls, over the spooler's socket.
// A program links this library instead of the spooler itself.
#ifndef ZT_PLATFORM_SPOOL_SPOOL_CLIENT_H
#define ZT_PLATFORM_SPOOL_SPOOL_CLIENT_H

#include "platform/spool/winspool.h"

#endif
