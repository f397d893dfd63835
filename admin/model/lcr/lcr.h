// LCR: the installation's least-cost routing table, handed out and cached by
// the root; it loads the table when handed over and writes it on Save.
// Zones: its zones by number; ZonesView walks the zones in use in number
// order. Zone: one zone entry of the table, read and written in place.
#ifndef ZT_ADMIN_MODEL_LCR_LCR_H
#define ZT_ADMIN_MODEL_LCR_LCR_H

#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/lcr/lcr_table.h"
#include "admin/model/pattern/root_link.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class LCR final : public zt::com::ComObject<LCR, zt::com::DispatchImpl<ILCR>,
                                            zt::com::SupportErrorInfoImpl<ILCR>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::LCR;

  ~LCR() override;

  // Keeps the root (uncounted: it caches this object) and loads the table;
  // called again, it loads the table afresh, dropping unsaved edits.
  HRESULT Create(IAdministrator* pAdm) override;
  HRESULT GetZones(LONG* plZones) override;
  HRESULT get_Zones(IZones** pVal) override;
  HRESULT Save() override;
  HRESULT UpdateServers() override;

 private:
  HRESULT CheckConnected();

  AdminRef adm_;
  TableRef table_;
  IZones* zones_ = nullptr;
};

class Zones final : public zt::com::ComObject<Zones, zt::com::DispatchImpl<IZones>,
                                              zt::com::SupportErrorInfoImpl<IZones>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Zones;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Create(IAdministrator* pAdm, ILCR* pLCR) override;
  HRESULT GetZones(LONG* plZones) override;
  HRESULT get_Item(SHORT idx, IZone** pVal) override;
  HRESULT Add(IZone* Zone) override;
  HRESULT Remove(IZone* Zone) override;
  HRESULT get_CreateView(IZonesView** pVal) override;

 private:
  HRESULT Check();
  // The entry of a zone object of this table; E_INVALIDARG for another's.
  HRESULT EntryOf(IZone* zone, ZoneEntry** entry, SHORT* number);

  AdminRef adm_;  // uncounted: the LCR caches this collection, the root the LCR
  TableRef table_;
};

class ZonesView final : public zt::com::ComObject<ZonesView, zt::com::DispatchImpl<IZonesView>,
                                                  zt::com::SupportErrorInfoImpl<IZonesView>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::ZonesView;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Create(IZones* pZones) override;
  HRESULT Clone(IZonesView** ppNew) override;
  HRESULT get_GetFirst(IZone** pVal) override;
  HRESULT get_GetLast(IZone** pVal) override;
  HRESULT get_GetNext(IZone** pVal) override;
  HRESULT get_GetPrevious(IZone** pVal) override;

 private:
  HRESULT Move(const char* name, SHORT start, int step, IZone** out);

  zt::com::ComPtr<IZones> zones_;
  TableRef table_;
  SHORT cursor_ = 0;
};

class Zone final : public zt::com::ComObject<Zone, zt::com::DispatchImpl<IZone>,
                                             zt::com::SupportErrorInfoImpl<IZone>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Zone;

  ~Zone() override;

  HRESULT Create(IAdministrator* pAdm, LONG* plZone, SHORT Index) override;
  HRESULT GetZone(LONG* plZone) override;
  HRESULT get_Index(SHORT* pVal) override;
  HRESULT get_IsLocal(LONG* pVal) override;
  HRESULT put_IsLocal(LONG newVal) override;
  HRESULT get_PrimaryServer(IServer** pVal) override;
  HRESULT putref_PrimaryServer(IServer* newVal) override;
  HRESULT get_SecondaryServer(IServer** pVal) override;
  HRESULT putref_SecondaryServer(IServer* newVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT get_Destinations(IDestinations** pVal) override;
  HRESULT get_Rates(IRates** pVal) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT get_IsDaemon(LONG* pVal) override;
  HRESULT put_IsDaemon(LONG newVal) override;
  HRESULT get_Daemon(IUser** pVal) override;
  HRESULT putref_Daemon(IUser* newVal) override;

 private:
  HRESULT Check();
  void Unbind();
  template <size_t N>
  HRESULT GetServer(const char (&field)[N], IServer** out);
  template <size_t N>
  HRESULT PutServer(char (&field)[N], IServer* server);

  AdminRef adm_;
  SHORT index_ = -99;
  ZoneEntry* entry_ = nullptr;
  TableRef table_;
  IDestinations* destinations_ = nullptr;
  IRates* rates_ = nullptr;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
