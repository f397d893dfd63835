// Values the providers ask of the session: the transfer block size and
// numbers unique on the server.
#include <strings.h>

#include <cstdio>

#include "common/rpc/rpc_program.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/nue_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/trace/trace.h"
#include "mapi/providers/session.h"

LONG CSession::UDPBlock() {
  if (m_lBlockSize == 0) {
    const char* name = strcasecmp(GetRPCTransport(m_lTransport), "udp") != 0 ? "TCPBLKSIZE" : "UDPBLKSIZE";
    const a_str81* value = ConfigValue(name, false);
    long size = 0;
    // Transfers advance by this size: anything but a positive number is
    // taken as the largest size.
    if (value == nullptr || std::sscanf(*value, "%ld", &size) != 1 || size <= 0) size = kMaxBlockSize;
    m_lBlockSize = size > kMaxBlockSize ? kMaxBlockSize : static_cast<LONG>(size);
  }
  if (m_lBlockSize > kMaxBlockSize) m_lBlockSize = kMaxBlockSize;
  return m_lBlockSize;
}

LONG CSession::GetNUE() {
  if (m_lAlphaVersion >= 10) {
    const a_get_nue_nr_o* number = a_get_nue_nr_1(nullptr, m_pClient);
    if (number == nullptr) {
      TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcClntErrorText(m_pClient, "a_get_nue_nr_1").c_str());
      return 0;
    }
    return number->number;
  }
  RpcClient* client =
      RpcClntCreate(m_szServer, RpcProgramNumber(NUE_PROGRAM), SERVER_PROGRAM_VERSION, GetRPCTransport(m_lTransport));
  if (client == nullptr) {
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcCreateErrorText(m_szServer).c_str());
    return 0;
  }
  const int32_t* number = n_get_nr_1(nullptr, client);
  LONG result = 0;
  if (number == nullptr) {
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcClntErrorText(client, "n_get_nr_1").c_str());
  } else {
    result = *number;
  }
  RpcClntDestroy(client);
  return result;
}
