// The user program's procedures on documents, pages, telebooks, groups,
// events, mail-user lines, gateway users, the notice board, printers and the
// installation records, one table per family (alpha_<family>.cpp), joined
// into the user program's table.
#ifndef ZT_TESTS_SERVER_ALPHA_FAMILIES_H
#define ZT_TESTS_SERVER_ALPHA_FAMILIES_H

#include <cstddef>
#include <span>
#include <string>

#include "tests/server/program_table.h"
#include "tests/server/server_state.h"
#include "tests/server/user_program_store.h"

namespace zttest {

std::span<const Procedure> AlphaDocumentProcedures();
std::span<const Procedure> AlphaTelebookProcedures();
std::span<const Procedure> AlphaEventProcedures();
std::span<const Procedure> AlphaInstallationProcedures();
std::span<const Procedure> AlphaValueProcedures();
std::span<const Procedure> AlphaDeviceProcedures();

// Every family's rows, in the order above.
std::span<const Procedure> AlphaFamilyProcedures();

// Sends the event as one datagram to each subscription whose filter takes
// it (a filter of kind AEST_NULL takes every event; pot and fax id filters
// must match) from the host's own address, and returns how many were sent.
int SendEvent(const HostState& host, const ts_a_event& event);

// Sends bytes as one datagram from the loopback address `from` (any free
// port) to the IPv4 address and port in network order, as a subscription
// holds them; false when it could not be sent.
bool SendDatagram(const std::string& from, uint32_t ip, uint16_t port, const void* bytes,
                  std::size_t size);

}  // namespace zttest

#endif
