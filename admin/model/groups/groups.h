// Groups: the collection of all groups, cached by the root (which it holds
// without a count), and GroupsView, its object-array view.
#ifndef ZT_ADMIN_MODEL_GROUPS_GROUPS_H
#define ZT_ADMIN_MODEL_GROUPS_GROUPS_H

#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/object_array_view.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Groups final : public CollectionBase<Groups, IGroups> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Groups;

  HRESULT Add(IGroup* Group) override;
  HRESULT Remove(IGroup* Group) override;
  HRESULT get_Item(BSTR Key, IGroup** pVal) override;
  HRESULT get_CreateView(IGroupsView** pVal) override;
  HRESULT Create(IAdministrator* pAdm) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;
};

class GroupsView final : public ObjectArrayView<GroupsView, IGroupsView, IGroup, IGroups> {
 public:
  static constexpr CoClassId kClassId = CoClassId::GroupsView;

  HRESULT Create(IAdministrator* pAdm, IGroups* pGroups) override;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
