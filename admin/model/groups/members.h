// Members: the members of one group, cached by the group (which it keeps
// without a count, forwarding its references instead); each member names a
// user server host and a user. MembersView: an object-array view of the
// members as User objects, leaving out those whose server or user is gone.
#ifndef ZT_ADMIN_MODEL_GROUPS_MEMBERS_H
#define ZT_ADMIN_MODEL_GROUPS_MEMBERS_H

#include "admin/model/interfaces/member_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/object_array_view.h"
#include "admin/model/pattern/parent_forwarding.h"
#include "common/xdr/install_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Members final : public ParentForwarding<CollectionBase<Members, IMembers>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Members;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Add(IUser* User) override;
  HRESULT Remove(IUser* User) override;
  HRESULT get_CreateView(IMembersView** pVal) override;
  HRESULT Create(IAdministrator* pAdm, IGroup* pGroup) override;

 private:
  // The member record of the user, after the checks both members share.
  HRESULT Record(IUser* user, o_groupl* record);

  IGroup* group_ = nullptr;  // not counted: see ParentForwarding
};

class MembersView final : public ObjectArrayView<MembersView, IMembersView, IUser, IGroup> {
 public:
  static constexpr CoClassId kClassId = CoClassId::MembersView;

  HRESULT Create(IAdministrator* pAdm, IGroup* pGroup) override;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
