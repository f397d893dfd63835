// Administrator: the root of the object model. It holds the connection to
// the installation's master server (vovor), checks the administrator
// password at LogOn, serves the master's client to its children, caches the
// collections it hands out, and exposes the installation-wide settings.
#ifndef ZT_ADMIN_MODEL_ROOT_ADMINISTRATOR_H
#define ZT_ADMIN_MODEL_ROOT_ADMINISTRATOR_H

#include <cstdint>
#include <string>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/device_type_interfaces.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/number_mapping_interfaces.h"
#include "admin/model/interfaces/route_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/root_link.h"
#include "admin/model/pattern/root_secret.h"
#include "common/rpc/rpc_client.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

struct BoundedNumber;

class Administrator final
    : public zt::com::ComObject<Administrator, zt::com::DispatchImpl<IAdministrator>,
                                zt::com::SupportErrorInfoImpl<IAdministrator>, IAdministratorLink,
                                IAdministratorSecret> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Administrator;
  // The longest password the wire carries.
  static constexpr size_t kPasswordChars = 20;

  Administrator();
  ~Administrator() override;

  // Logged-on state and credentials.
  HRESULT get_HostName(BSTR* pVal) override;
  HRESULT put_HostName(BSTR newVal) override;
  HRESULT get_Password(BSTR* pVal) override;
  HRESULT put_Password(BSTR newVal) override;
  HRESULT LogOn() override;
  HRESULT LogOff() override;
  HRESULT ChangePassword(BSTR NewVal) override;
  HRESULT CheckValid() override;
  HRESULT GetClient(LONG* pClient) override;
  HRESULT get_GetUniqueID(BSTR* pVal) override;
  HRESULT CheckOnline(BSTR Host, ULONG Program, ULONG Version) override;
  HRESULT get_Version(LONG* pVal) override;
  HRESULT get_CompatLow(LONG* pVal) override;
  HRESULT get_CompatHigh(LONG* pVal) override;

  // Cached children.
  HRESULT get_Servers(IServers** pVal) override;
  HRESULT get_DeviceTypes(IDeviceTypes** pVal) override;
  HRESULT get_Groups(IGroups** pVal) override;
  HRESULT get_Routes(IRoutes** pVal) override;
  HRESULT get_NumberMappings(INumberMappings** pVal) override;
  HRESULT get_GatewayAddresses(IGatewayAddresses** pVal) override;
  HRESULT get_LCR(ILCR** pVal) override;

  // Installation settings (configuration values of the master).
  HRESULT get_LockUser(LONG* pVal) override;
  HRESULT put_LockUser(LONG newVal) override;
  HRESULT get_MapErrorToBusy(LONG* pVal) override;
  HRESULT put_MapErrorToBusy(LONG newVal) override;
  HRESULT get_JournalBlockSize(LONG* pVal) override;
  HRESULT put_JournalBlockSize(LONG newVal) override;
  HRESULT get_LogoID(BSTR* pVal) override;
  HRESULT get_LogoString(BSTR* pVal) override;
  HRESULT get_LoginIdleTimeout(LONG* pVal) override;
  HRESULT put_LoginIdleTimeout(LONG newVal) override;
  HRESULT get_MailLanguageIdentifier(BSTR* pVal) override;
  HRESULT put_MailLanguageIdentifier(BSTR newVal) override;
  HRESULT get_AddressbookBlockSize(LONG* pVal) override;
  HRESULT put_AddressbookBlockSize(LONG newVal) override;
  HRESULT get_ReceiveCopyUser(IUser** pVal) override;
  HRESULT putref_ReceiveCopyUser(IUser* newVal) override;
  HRESULT get_SendCopyUser(IUser** pVal) override;
  HRESULT putref_SendCopyUser(IUser* newVal) override;
  HRESULT get_DisableLeastCostRouting(LONG* pVal) override;
  HRESULT put_DisableLeastCostRouting(LONG newVal) override;
  HRESULT get_Config(BSTR Name, BSTR* pVal) override;
  HRESULT put_Config(BSTR Name, BSTR newVal) override;

  // Process-level helpers that need no logon.
  HRESULT get_Label(BSTR Label, BSTR* pVal) override;
  HRESULT get_RpcOffset(LONG* pVal) override;
  HRESULT put_RpcOffset(LONG newVal) override;
  HRESULT get_ServerTimeout(SHORT* pVal) override;
  HRESULT put_ServerTimeout(SHORT newVal) override;
  HRESULT put_RegExpPattern(BSTR newVal) override;
  HRESULT get_RegExpCompare(BSTR Value, LONG* pVal) override;

  RootLink* GetRootLink() override { return link_; }
  HRESULT CopyPassword(char* field, size_t width) override;

  // Fails when the root's link could not be made.
  HRESULT FinalConstruct() override;


  // Live root objects of this library (the RPC runtime runs while any lives).
  static long LiveRoots();

 private:
  // LogOff without forgetting the credentials: the client is destroyed and
  // the cached children are released (LogOn, a reconnection, a failure).
  void DropConnection();
  void ReleaseChildren();
  // Steps 3 to 5 of LogOn: the master's client, the password, the
  // compatibility range.
  HRESULT Connect();
  // The master answers, or its lambda is asked to start it.
  HRESULT ReachMaster();
  // GetClient's health check of the master's client.
  HRESULT HealthCheck();
  // The root's own connection check without reports, for the settings.
  HRESULT MasterForSettings(RpcClient** client);
  // A child property: check, then the cached collection (made on first use).
  template <class I>
  HRESULT CachedChild(CoClassId id, const char* name, I** cache, I** out);
  // Reads and stores integer and text settings.
  HRESULT ReadSetting(const char* name, std::string* value);
  HRESULT WriteSetting(const char* name, const char* value);
  HRESULT DeleteSetting(const char* name);
  HRESULT ReadNumber(const char* name, long* value);
  HRESULT ReadText(const char* name, BSTR* pVal);
  HRESULT ReadBounded(const BoundedNumber& setting, LONG* pVal);
  HRESULT WriteBounded(const BoundedNumber& setting, LONG newVal);
  // The copy users, kept as "user@host" under name.
  HRESULT GetCopyUser(const char* name, IUser** pVal);
  HRESULT PutCopyUser(const char* name, IUser* user, const char* refusal);

  std::string HostAnsi() const;

  RpcClient* master_ = nullptr;
  // The reachability test's connection to the master, which Connect takes
  // instead of connecting again.
  RpcClient* reached_ = nullptr;
  int32_t master_key_ = 0;  // the master's client in the handle table
  BSTR password_ = nullptr;
  BSTR host_ = nullptr;
  LONG compat_low_ = 0;
  LONG compat_high_ = 0;
  SHORT server_timeout_ = 10;

  IServers* servers_ = nullptr;
  IDeviceTypes* device_types_ = nullptr;
  IGroups* groups_ = nullptr;
  IRoutes* routes_ = nullptr;
  INumberMappings* number_mappings_ = nullptr;
  IGatewayAddresses* gateway_addresses_ = nullptr;
  ILCR* lcr_ = nullptr;

  RootLink* link_ = nullptr;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
