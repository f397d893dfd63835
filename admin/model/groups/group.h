// Group: one group of users that the master keeps across all servers; its
// record is the group name (the key) and a comment.
#ifndef ZT_ADMIN_MODEL_GROUPS_GROUP_H
#define ZT_ADMIN_MODEL_GROUPS_GROUP_H

#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/pattern/item_base.h"
#include "common/xdr/install_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Group final : public ItemBase<Group, IGroup> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Group;

  Group() = default;
  ~Group() override;

  HRESULT get_GroupName(BSTR* pVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT Load(BSTR Key, IAdministrator* pAdm) override;
  HRESULT Save(IAdministrator* pAdm) override;
  HRESULT Delete(IAdministrator* pAdm) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT get_Members(IMembers** pVal) override;

 private:
  o_group record_{};
  IMembers* members_ = nullptr;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
