/*
 * Loads the zones from the master into one shared table, lets clients edit them there and saves
 * them back. LCR::Create has to run first: it makes and fills the table, which Zones and ZonesView
 * then find through the handle that GetZones returns. Zones hands out zone objects and adds or
 * removes them by flagging or clearing table entries, and ZonesView walks the entries in use with
 * a cursor. Only LCR::Save writes the table to the master; UpdateServers then asks the servers to
 * reload.
 */
#include "admin/model/lcr/lcr.h"

#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/lcr/lcr_pattern.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/view_enum.h"

namespace zt::admin {
namespace {

// The zones a view visits: the two special zones and the ordinary ones
// (Zones.Item hands out no other number).
bool Visitable(int zone) { return zone == kZoneIllegal || zone == kZoneReject || zone >= 0; }

}  // namespace

// ------------------------------------------------------------------ LCR

LCR::~LCR() {
  if (zones_) zones_->Release();
}

HRESULT LCR::CheckConnected() {
  if (!adm_.HandedOver() || !table_) return FailNotConnected(CoClassOf(kClassId));
  return S_OK;
}

HRESULT LCR::Create(IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  const CoClassInfo& cls = CoClassOf(kClassId);
  adm_.HoldUncounted(pAdm);
  // A second Create loads into the same table instead of replacing it, so Zones objects that
  // already share it stay on the current one.
  if (!table_) {
    table_.Adopt(LcrTable::Create());
    if (!table_) return hr = FailOutOfMemory();
  }
  RpcClient* client;
  if (FAILED(hr = MasterClient(cls, adm_.Get(), &client))) return hr;
  return hr = table_->Load(client);
}

HRESULT LCR::GetZones(LONG* plZones) {
  if (!plZones) return E_POINTER;
  *plZones = table_ ? table_->handle() : 0;
  return S_OK;
}

HRESULT LCR::get_Zones(IZones** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Zones", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = CheckConnected())) return hr;
  // The collection is made once and kept. zones_ owns one reference, given back in the destructor,
  // and each caller gets another. It is stored only after Create succeeded, so a failure leaves it
  // null and the next call tries again.
  if (!zones_) {
    zt::com::ComPtr<IZones> zones;
    if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Zones), &zones))) return hr;
    if (FAILED(hr = zones->Create(adm_.Get(), this))) return hr;
    zones_ = zones.Detach();
  }
  zones_->AddRef();
  *pVal = zones_;
  return hr;
}

HRESULT LCR::Save() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  const CoClassInfo& cls = CoClassOf(kClassId);
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(cls, adm_.Get(), &client))) return hr;
  return hr = table_->Save(cls, client);
}

// This does not save first, so edits not yet passed to Save stay in this table. A failing view
// call ends the walk and its code is returned.
HRESULT LCR::UpdateServers() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("UpdateServers", hr);
  if (FAILED(hr = CheckConnected())) return hr;
  IAdministrator* root = adm_.Get();
  if (!root) return hr = FailNotLoggedOn(CoClassOf(kClassId));
  zt::com::ComPtr<IServers> servers;
  if (FAILED(hr = root->get_Servers(servers.Put()))) return hr;
  zt::com::ComPtr<IServersView> view;
  if (FAILED(hr = servers->get_CreateView(view.Put()))) return hr;
  zt::com::ComPtr<IServer> server;
  for (hr = view->get_GetFirst(server.Put()); SUCCEEDED(hr) && server; hr = view->get_GetNext(server.Put()))
    server->ReloadRouting();  // a server that cannot reload does not stop the others
  return hr;
}

// ---------------------------------------------------------------- Zones

HRESULT Zones::Check() { return CheckLcrHandOver(CoClassOf(kClassId), static_cast<bool>(table_)); }

HRESULT Zones::Create(IAdministrator* pAdm, ILCR* pLCR) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.HoldUncounted(pAdm);
  if (!pLCR) return hr = E_INVALIDARG;
  LONG handle = 0;
  if (FAILED(hr = pLCR->GetZones(&handle))) return hr;
  table_.Adopt(LcrTable::FromHandle(handle));
  if (!table_) return hr = E_INVALIDARG;
  return hr;
}

HRESULT Zones::GetZones(LONG* plZones) {
  if (!plZones) return E_POINTER;
  *plZones = table_ ? table_->handle() : 0;
  return S_OK;
}

HRESULT Zones::get_Item(SHORT idx, IZone** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  int zone = idx;
  // -1 asks for a new zone. With 0 and 1 in use and 2 held by a zone not yet added, the result is
  // 3; with 0 to 99 all taken the call fails.
  if (idx == -1) {
    // A free entry that a new, not yet added zone holds is not free: two
    // new zones asked for before Add get two entries.
    zone = 0;
    while (zone <= kLastZone && (table_->Entry(zone).in_use || table_->Entry(zone).holders > 0)) ++zone;
    if (zone > kLastZone) return hr = E_FAIL;
  } else if (idx != kZoneIllegal && idx != kZoneReject && (idx < 0 || idx > kLastZone)) {
    return hr = E_INVALIDARG;
  }
  // A number given outright is accepted even if its entry is not in use, so a client can fetch
  // zone 7 and then Add it.
  zt::com::ComPtr<IZone> item;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Zone), &item))) return hr;
  LONG handle = table_->Entry(zone).handle;
  if (FAILED(hr = item->Create(adm_.Get(), &handle, static_cast<SHORT>(zone)))) return hr;
  *pVal = item.Detach();
  return hr;
}

HRESULT Zones::EntryOf(IZone* zone, ZoneEntry** entry, SHORT* number) {
  *entry = nullptr;
  if (!zone) return E_INVALIDARG;
  HRESULT hr = zone->get_Index(number);
  if (FAILED(hr)) return hr;
  LONG handle = 0;
  if (FAILED(hr = zone->GetZone(&handle))) return hr;
  // The table reference that comes with the entry is taken over here, so that each return below
  // gives it back.
  TableRef owner;
  ZoneEntry* found = LcrTable::EntryFromHandle(handle);
  if (found) owner.Adopt(found->table);
  // A zone of another table (say, of an LCR object of an earlier logon).
  if (!found || found->table != table_.get() || &table_->Entry(*number) != found) return E_INVALIDARG;
  *entry = found;
  return S_OK;
}

HRESULT Zones::Add(IZone* Zone) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  if (FAILED(hr = Check())) return hr;
  ZoneEntry* entry;
  SHORT number;
  if (FAILED(hr = EntryOf(Zone, &entry, &number))) return hr;
  // The handle already names an entry of this table, so nothing is copied. The flag makes views
  // show the zone and keeps get_Item(-1) from handing it out again.
  entry->in_use = TRUE;
  return hr;
}

HRESULT Zones::Remove(IZone* Zone) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  if (FAILED(hr = Check())) return hr;
  ZoneEntry* entry;
  SHORT number;
  if (FAILED(hr = EntryOf(Zone, &entry, &number))) return hr;
  if (number == kZoneIllegal || number == kZoneReject) return hr = E_INVALIDARG;
  // The entry is cleared in place, so the other zones keep their numbers.
  entry->Clear();
  return hr;
}

HRESULT Zones::get_CreateView(IZonesView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  zt::com::ComPtr<IZonesView> view;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::ZonesView), &view))) return hr;
  if (FAILED(hr = view->Create(this))) return hr;
  *pVal = view.Detach();
  return hr;
}

HRESULT Zones::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  zt::com::ComPtr<IZonesView> view;
  if (FAILED(hr = get_CreateView(view.Put()))) return hr;
  return hr = view->get__NewEnum(pVal);
}

// ------------------------------------------------------------ ZonesView

HRESULT ZonesView::Create(IZones* pZones) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (!pZones) return hr = E_INVALIDARG;
  LONG handle = 0;
  if (FAILED(hr = pZones->GetZones(&handle))) return hr;
  table_.Adopt(LcrTable::FromHandle(handle));
  if (!table_) return hr = E_INVALIDARG;
  // Set only once table_ is known to be valid: Move tests zones_ alone before it uses the table.
  zones_ = pZones;
  cursor_ = 0;
  return hr;
}

HRESULT ZonesView::Clone(IZonesView** ppNew) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Clone", hr);
  if (!ppNew) return hr = E_POINTER;
  *ppNew = nullptr;
  ZonesView* copy = New();
  if (!copy) return hr = FailOutOfMemory();
  copy->zones_ = zones_;
  if (table_) {
    // Adopt takes over a reference without adding one, so the copy needs its own; otherwise both
    // views would release the same one.
    table_->AddRef();
    copy->table_.Adopt(table_.get());
  }
  copy->cursor_ = cursor_;
  *ppNew = copy;
  return hr;
}

HRESULT ZonesView::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = CheckLcrHandOver(CoClassOf(kClassId), zones_.Get() != nullptr))) return hr;
  return hr = NewViewEnum<IZonesView, IZone>(this, pVal);
}

// Searches from start in the direction of step for an entry in use. With zones 0 and 7 in use and
// the cursor on 0, GetNext starts at 1 and stops at 7; the next call runs from 8 to 100 and yields
// null.
HRESULT ZonesView::Move(const char* name, SHORT start, int step, IZone** out) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!out) return hr = E_POINTER;
  *out = nullptr;
  if (FAILED(hr = CheckLcrHandOver(CoClassOf(kClassId), zones_.Get() != nullptr))) return hr;
  int zone = start;
  // The other negative numbers must be skipped, since get_Item refuses them or, for -1, picks a
  // free entry.
  while (zone >= kFirstZone && zone <= kLastZone && !(Visitable(zone) && table_->Entry(zone).in_use))
    zone += step;
  // Past the end the cursor rests just outside the range (100 or -6).
  if (zone > kLastZone) zone = kLastZone + 1;
  // Without these limits repeated calls would push the cursor further out: at 100 GetNext starts
  // at 101 and comes back to 100, so GetPrevious still starts at 99.
  if (zone < kFirstZone) zone = kFirstZone - 1;
  cursor_ = static_cast<SHORT>(zone);
  // Running off either end is a success with a null zone, not an error.
  if (zone < kFirstZone || zone > kLastZone) return hr;
  return hr = zones_->get_Item(cursor_, out);
}

HRESULT ZonesView::get_GetFirst(IZone** pVal) { return Move("GetFirst", kFirstZone, +1, pVal); }
HRESULT ZonesView::get_GetLast(IZone** pVal) { return Move("GetLast", kLastZone, -1, pVal); }
// Start a walk with GetFirst or GetLast: a fresh view has its cursor on 0, so GetNext would begin
// at 1.
HRESULT ZonesView::get_GetNext(IZone** pVal) {
  return Move("GetNext", static_cast<SHORT>(cursor_ + 1), +1, pVal);
}
HRESULT ZonesView::get_GetPrevious(IZone** pVal) {
  return Move("GetPrevious", static_cast<SHORT>(cursor_ - 1), -1, pVal);
}

}  // namespace zt::admin
