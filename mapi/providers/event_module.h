// The event socket of a session: a UDP socket on the local address that
// reaches the session's server, the subscriptions that ask the server to send
// its events there, and the reception and decoding of those datagrams.
#ifndef ZT_MAPI_PROVIDERS_EVENT_MODULE_H
#define ZT_MAPI_PROVIDERS_EVENT_MODULE_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/xdr/event_records.h"
#include "platform/com/hresult.h"

static_assert(sizeof(a_event) == 16 && sizeof(a_event_filter) == 16);

struct ZTEVHANDLE {
  uint32_t ulAddress = 0;  // the socket's own IPv4 address, host order
  uint16_t usPort = 0;     // its UDP port, host order
  int sock = -1;           // -1 when there is none
  uint32_t ulServer = 0;   // the server's IPv4 address (host order): the one source taken
};

// A new record in *ppEv with its socket towards the server host. The record
// stays in *ppEv when the socket cannot be made; ZTEVClose frees it.
HRESULT ZTEVInit(ZTEVHANDLE** ppEv, const char* szServer);
HRESULT MakeSocket(ZTEVHANDLE* pEv, const char* szServer);
int ZTEVClose(ZTEVHANDLE* pEv);

// Asks the server to send the events the filter takes to the socket (no
// filter: nothing to ask, S_OK), and to stop. MAPI_E_NETWORK_ERROR when the
// call fails.
HRESULT ZTEVSubscribe(ZTEVHANDLE* pEv, RpcClient* client, int32_t lLoginId, const a_event_filter* filter);
HRESULT ZTEVUnsubscribe(ZTEVHANDLE* pEv, RpcClient* client, int32_t lLoginId, const a_event_filter* filter);

// Waits ulTimeoutMs / 1000 whole seconds at most for one datagram from the
// server's address and decodes it. MAPI_E_NOT_FOUND when none came, when it
// came from elsewhere (dropped with a trace) or did not decode.
HRESULT ZTEVReceive(ZTEVHANDLE* pEv, a_event* event, uint32_t ulTimeoutMs);

// Traces a filter or an event (the same layout) under a title.
void ZTEVDump(const char* szTitle, const a_event_filter* filter);

#endif
