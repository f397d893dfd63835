// Server: one host of the installation with the roles the master holds for
// it (user, device and printer server), the user server's comment and net
// type, the four dispatch settings kept on its user server, the start and
// stop of its programs through the host's lambda, and its child
// collections.
#ifndef ZT_ADMIN_MODEL_SERVERS_SERVER_H
#define ZT_ADMIN_MODEL_SERVERS_SERVER_H

#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/records/vovor_records.h"
#include "admin/model/servers/step_log.h"
#include "common/rpc/rpc_client.h"
#include "common/xdr/install_records.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Server final : public ItemBase<Server, IServer> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Server;

  // The roles, in the order Save starts them.
  enum Role { kUser, kDevice, kPrinter, kRoles };

  Server() = default;
  ~Server() override;

  HRESULT get_IsUserServer(LONG* pVal) override;
  HRESULT put_IsUserServer(LONG newVal) override;
  HRESULT get_IsDeviceServer(LONG* pVal) override;
  HRESULT put_IsDeviceServer(LONG newVal) override;
  HRESULT get_IsPrinterServer(LONG* pVal) override;
  HRESULT put_IsPrinterServer(LONG newVal) override;
  HRESULT get_HostName(BSTR* pVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT get_NetType(BSTR* pVal) override;
  HRESULT put_NetType(BSTR newVal) override;
  HRESULT Load(BSTR Key, IAdministrator* pAdm, IServers* pServs) override;
  HRESULT Save(IAdministrator* pAdm, IServers* pServs) override;
  HRESULT Delete(IAdministrator* pAdm, IServers* pServs) override;
  HRESULT get_Printers(IPrinters** pVal) override;
  HRESULT get_Users(IUsers** pVal) override;
  HRESULT get_IsRemote(LONG* pVal) override;
  HRESULT get_Devices(IDevices** pVal) override;
  HRESULT get_Events(IEvents** pVal) override;
  HRESULT get_DebugLevel(SHORT* pVal) override;
  HRESULT put_DebugLevel(SHORT newVal) override;
  HRESULT get_DispatchCount(LONG* pVal) override;
  HRESULT put_DispatchCount(LONG newVal) override;
  HRESULT get_DispatchOff(LONG* pVal) override;
  HRESULT put_DispatchOff(LONG newVal) override;
  HRESULT get_SerializeSameNumber(LONG* pVal) override;
  HRESULT put_SerializeSameNumber(LONG newVal) override;
  HRESULT get_Processes(IProcesses** pVal) override;
  HRESULT get_IsOffline(LONG* pVal) override;
  HRESULT get_CompatLow(LONG* pVal) override;
  HRESULT get_CompatHigh(LONG* pVal) override;
  HRESULT Start() override;
  HRESULT Stop() override;
  HRESULT ReloadRouting() override;

  // The check needs the Servers collection besides the root.
  bool ParentPresent() const { return servers_.Get() != nullptr; }

 private:
  // The child collections that a role's removal and the device control walk.
  struct RoleChildren {
    zt::com::ComPtr<IUsers> users;
    zt::com::ComPtr<IDevices> devices;
    zt::com::ComPtr<IPrinters> printers;
  };

  // Guards (server.cpp).
  HRESULT UserRoleGuard();
  HRESULT OnlineGuard();
  HRESULT OwnerCheck(IAdministrator* adm, IServers* servers);
  HRESULT NetTypeCheck(const char* value);
  bool Remote() const;
  template <class T>
  HRESULT GetSetting(const char* name, const T& field, T* pVal);
  template <class T>
  HRESULT PutSetting(const char* name, T* field, T value);
  HRESULT GetFlag(const char* name, Role role, LONG* pVal);
  HRESULT PutFlag(const char* name, Role role, LONG newVal);

  // Save and Delete steps (server.cpp).
  HRESULT PutRole(Role role, RpcClient* master, StepLog* log);
  HRESULT ClearRole(Role role, RpcClient* master, RoleChildren* children, StepLog* log);
  HRESULT DeleteRoleRecord(Role role, RpcClient* master, StepLog* log);

  // Child collections (server_children.cpp).
  template <class I>
  HRESULT ChildCollection(const char* member, const char* role_refusal, bool role, bool saved,
                          const char* alloc_name, CoClassId id, I** cache, I** out);
  // The collection of a role's children, with the role flag set for the
  // duration so that it is handed out.
  HRESULT ChildrenOf(Role role, RoleChildren* children);
  // Removes every child of the role through its collection's Remove.
  HRESULT RemoveChildren(Role role, RoleChildren* children, StepLog* log);

  // One role record of the host: the answer a servers view read ahead for
  // it when one is held, else read now.
  template <class Record>
  HRESULT ReadRole(RpcClient* client, a_str36& key, Record* (*read)(a_str36*, RpcClient*), const char* name,
                   Record* out);

  // Settings (server_settings.cpp). A loaded user server's settings are
  // read when first needed, so that loading many servers waits on none.
  void ReadSettings();
  void ReadPendingSettings();
  HRESULT WriteSettings(StepLog* log);

  // Process control (server_control.cpp).
  HRESULT LambdaClient(RpcClient** client);
  void DropLambdaClient();
  HRESULT CallProcess(bool start, const char* program);
  HRESULT StartOrStop(const char* member, bool start);
  // Starts or stops a role's programs; failures are passed to the log.
  void ControlRole(Role role, bool start, RoleChildren* children, StepLog* log);
  // A new client of the host's user server, after the root's online check;
  // a failure is reported.
  HRESULT UserServerClient(RpcClient** client);

  zt::com::ComPtr<IServers> servers_;

  a_str36 host_{};
  a_str31 comment_{};
  a_userid net_type_{'r', 'p', 'c'};
  BOOL role_[kRoles] = {FALSE, FALSE, FALSE};
  BOOL saved_[kRoles] = {FALSE, FALSE, FALSE};
  o_alpha alpha_{};
  o_theta theta_{};
  o_pi pi_{};
  BOOL is_offline_ = FALSE;
  bool settings_pending_ = false;
  // A setting was put since the load: a user role given now stores them too.
  bool settings_put_ = false;
  RpcClient* lambda_ = nullptr;

  SHORT debug_level_ = 1;
  LONG dispatch_count_ = 50;
  BOOL dispatch_off_ = FALSE;
  BOOL serialize_same_number_ = FALSE;
  LONG compat_low_ = 0;
  LONG compat_high_ = 0;

  IUsers* users_ = nullptr;
  IPrinters* printers_ = nullptr;
  IDevices* devices_ = nullptr;
  IEvents* events_ = nullptr;
  IProcesses* processes_ = nullptr;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
