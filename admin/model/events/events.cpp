/*
 * Reads a host's event log through an RPC client that the collection owns. Create aims the client
 * at the server's host; get_Count and GetClient each ask lambda_ for it anew. get_Item passes the
 * collection to Event::Load, which calls back into GetClient for the key. EventsView moves by
 * position and lets Recount decide when the host must be asked for the count again.
 */
#include "admin/model/events/events.h"

#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/lambda_stubs.h"
#include "common/stubs/program_numbers.h"
#include "platform/com/ansi.h"

namespace zt::admin {

HRESULT Events::Create(IAdministrator* pAdm, IServer* pServer) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  if (!pServer) return hr = E_POINTER;
  BSTR host = nullptr;
  if (FAILED(hr = pServer->get_HostName(&host))) return hr;
  lambda_.Aim(zt::com::BstrToAnsi(host), LAMBDA_PROGRAM);
  // The host name was returned to this method as its own string, and Aim has been given a
  // converted copy.
  SysFreeString(host);
  RpcClient* client;
  // The client is requested right away so that a failure shows up in Create; the pointer itself is
  // not kept.
  return hr = lambda_.Get(Class(), pAdm, &client);
}

HRESULT Events::get_Count(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Count", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = 0;
  if (FAILED(hr = Check())) return hr;
  RpcClient* client;
  if (FAILED(hr = lambda_.Get(Class(), adm_.Get(), &client))) return hr;
  const int32_t* count = l_get_nr_recs_1(nullptr, client);
  if (!count) {
    hr = FailRpcCall(Class(), client, "l_get_nr_recs_1");
    // Only after FailRpcCall, which still uses the client. The next call then has to obtain one
    // afresh.
    lambda_.Drop();
    return hr;
  }
  *pVal = *count;
  return hr;
}

HRESULT Events::get_Item(LONG Index, IEvent** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  LONG count = 0;
  // Asks the host, so the range check uses the log's present length. Record numbers start at 1; an
  // empty log gives 0 and refuses every index.
  if (FAILED(hr = get_Count(&count))) return hr;
  if (Index < 1 || Index > count)
    return hr = Fail(Class(), E_INVALIDARG, "The valid range for the Event index is 1..%ld",
                     static_cast<long>(count));
  zt::com::ComPtr<IEvent> event;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Event), &event))) return hr;
  // On failure the smart pointer releases the event and the caller's pointer stays null.
  if (FAILED(hr = event->Load(Index, adm_.Get(), this))) return hr;
  *pVal = event.Detach();
  return hr;
}

HRESULT Events::get_CreateView(IEventsView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::EventsView,
                      [this](IEventsView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT Events::GetClient(LONG* pClnt) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("GetClient", hr);
  if (!pClnt) return hr = E_POINTER;
  *pClnt = 0;
  if (FAILED(hr = Check())) return hr;
  RpcClient* client;
  // The pointer is not used here. The call comes first so that a key is handed out only once a
  // client has been obtained; on failure the caller gets 0.
  if (FAILED(hr = lambda_.Get(Class(), adm_.Get(), &client))) return hr;
  *pClnt = lambda_.key();
  return hr;
}

HRESULT Events::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Events::get_CreateView, pVal);
}

// ------------------------------------------------------------------ view

HRESULT EventsView::Recount(CursorMove move) {
  HRESULT hr = S_OK;
  switch (move) {
    case CursorMove::kPrevious:
      return hr;
    case CursorMove::kNext:
      // With a count of 5, steps from cursors 0 to 3 rely on the count already held. At cursor 4
      // the test 4 + 1 < 5 fails and the host is asked, so records added meanwhile are found. The
      // addition is done in 64 bits so that it cannot wrap in a narrower type.
      if (static_cast<uint64_t>(cursor_.cursor) + 1 < cursor_.count) return hr;
      break;
    default:
      break;
  }
  // If the count falls from 5 to 3 while the cursor is 4, the cursor becomes 2.
  if (FAILED(hr = EntryCount(&cursor_.count))) return hr;
  // A log that shrank leaves the cursor on its last record (0 when empty).
  if (cursor_.count == 0 || cursor_.cursor >= cursor_.count)
    cursor_.cursor = cursor_.count ? cursor_.count - 1 : 0;
  return hr;
}

}  // namespace zt::admin
