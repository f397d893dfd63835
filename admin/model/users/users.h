// Users: the fax users of one server, cached by its Server (which it keeps
// without a count, forwarding its references instead); it owns the client
// of the server's user program that every local user borrows. UsersView:
// its paging view over the master's user list, 16 names at a time.
#ifndef ZT_ADMIN_MODEL_USERS_USERS_H
#define ZT_ADMIN_MODEL_USERS_USERS_H

#include <array>
#include <cstdint>

#include "admin/model/interfaces/user_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/paging_view.h"
#include "admin/model/pattern/parent_forwarding.h"
#include "common/rpc/rpc_client.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Users final : public ParentForwarding<CollectionBase<Users, IUsers>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Users;

  Users() = default;
  ~Users() override;

  HRESULT Add(IUser* User) override;
  HRESULT Remove(IUser* User) override;
  HRESULT get_Item(BSTR Key, IUser** pVal) override;
  HRESULT get_CreateView(IUsersView** pVal) override;
  HRESULT Create(IAdministrator* pAdm, IServer* pServer) override;
  HRESULT get_Server(IServer** pVal) override;
  HRESULT GetClient(LONG* pClnt) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;

 private:
  IServer* server_ = nullptr;  // not counted: see ParentForwarding
  RpcClient* client_ = nullptr;
  int32_t client_key_ = 0;
};

// A page entry: a user name of 10 characters and its NUL.
using UserKey = std::array<char, 11>;

class UsersView final : public PagingView<UsersView, IUsersView, IUser, UserKey, 16> {
 public:
  static constexpr CoClassId kClassId = CoClassId::UsersView;

  HRESULT Create(IAdministrator* pAdm, IUsers* pUsers) override;
  HRESULT get_Server(IServer** pVal) override;

  // The paging view's hooks.
  HRESULT Check();
  static UserKey FirstKey();
  static UserKey LastKey();
  HRESULT FetchBlock(const UserKey& from, bool forward, Page* page);
  HRESULT ItemOf(const UserKey& entry, IUser** item);
  void ShareReferences(UsersView* copy);

 private:
  AdminRef adm_;
  zt::com::ComPtr<IUsers> users_;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
