// Route: one inbound route of the master, keyed by its name. Below level 5
// it lives in the old route record, from 5 in the versioned one, whose kind
// (0 below level 7, 1 from 7) sets the width of the extension; every field
// is read and written through the layout of the record's kind.
#ifndef ZT_ADMIN_MODEL_ROUTES_ROUTE_H
#define ZT_ADMIN_MODEL_ROUTES_ROUTE_H

#include "admin/model/interfaces/route_interfaces.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/routes/route_layout.h"
#include "common/xdr/route_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Route final : public ItemBase<Route, IRoute> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Route;

  HRESULT Load(BSTR Key, IAdministrator* pAdm) override;
  HRESULT Save(IAdministrator* pAdm) override;
  HRESULT Delete(IAdministrator* pAdm) override;
  HRESULT get_RouteName(BSTR* pVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT get_MatchExtension(BSTR* pVal) override;
  HRESULT put_MatchExtension(BSTR newVal) override;
  HRESULT get_MatchTSI(BSTR* pVal) override;
  HRESULT put_MatchTSI(BSTR newVal) override;
  HRESULT get_User(IUser** pVal) override;
  HRESULT putref_User(IUser* newVal) override;
  HRESULT get_Group(IGroup** pVal) override;
  HRESULT putref_Group(IGroup* newVal) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT get_PollServer(IServer** pVal) override;
  HRESULT putref_PollServer(IServer* newVal) override;
  HRESULT get_PollDocument(LONG* pVal) override;
  HRESULT put_PollDocument(LONG newVal) override;

 private:
  char* Field(RouteText field);
  std::size_t Size(RouteText field) const;
  const char* Text(RouteText field);  // the field as a C string (always terminated)
  void Clear(RouteText field);
  HRESULT GetField(const char* member, RouteText field, BSTR* pVal);
  HRESULT PutField(const char* member, RouteText field, BSTR newVal);
  void PutField(RouteText field, BSTR value);
  LONG& PollDocumentValue();
  // An empty record of kind, read through its layout.
  void Empty(int32_t kind);
  HRESULT CheckPollLevel();
  HRESULT LoadOld(RpcClient* master, const a_userid& key);
  HRESULT LoadNew(RpcClient* master, const a_userid& key);

  LONG level_ = 0;
  a_route_new record_{};
  const RouteLayout* layout_ = &RouteLayoutOf(0);
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
