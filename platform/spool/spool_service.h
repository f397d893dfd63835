// The spooler as a program: its socket, through which printing programs of
// any process submit jobs (spool_client.h is their side).
#ifndef ZT_PLATFORM_SPOOL_SPOOL_SERVICE_H
#define ZT_PLATFORM_SPOOL_SPOOL_SERVICE_H
#pragma GCC visibility push(default)

// Opens the spooler's socket in the runtime folder's "pipe/" (with that
// folder's modes) and serves it on threads of its own, a bounded number of
// connections per user; false with the last error when it cannot
// (ERROR_SERVICE_ALREADY_RUNNING while another spooler serves it).
bool SpoolerStartServing();

// Closes the socket and removes it, unless another spooler's has replaced
// it; connections being served finish their requests.
void SpoolerStopServing();

#pragma GCC visibility pop
#endif
