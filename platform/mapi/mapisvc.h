// The message services installed on the machine, as mapisvc.inf in the
// Windows directory describes them: "[Services]" names each service; a
// service's section gives its providers ("Providers", a comma-separated
// list of section names) and its properties, a provider's section its own.
// Properties are named (PR_DISPLAY_NAME, PR_SERVICE_DLL_NAME, ...) or given
// by hexadecimal tag ("6601001E=text"); PR_RESOURCE_TYPE and
// PR_RESOURCE_FLAGS take their symbolic values.
#ifndef ZT_PLATFORM_MAPI_MAPISVC_H
#define ZT_PLATFORM_MAPI_MAPISVC_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"

// PR_RESOURCE_TYPE values.
inline constexpr ULONG MAPI_STORE_PROVIDER = 33;
inline constexpr ULONG MAPI_AB = 34;
inline constexpr ULONG MAPI_AB_PROVIDER = 35;
inline constexpr ULONG MAPI_TRANSPORT_PROVIDER = 36;
inline constexpr ULONG MAPI_SPOOLER = 37;
inline constexpr ULONG MAPI_PROFILE_PROVIDER = 38;
inline constexpr ULONG MAPI_SUBSYSTEM = 39;
inline constexpr ULONG MAPI_HOOK_PROVIDER = 40;

// PR_RESOURCE_FLAGS of services and of providers.
inline constexpr ULONG SERVICE_DEFAULT_STORE = 0x00000001;
inline constexpr ULONG SERVICE_SINGLE_COPY = 0x00000002;
inline constexpr ULONG SERVICE_CREATE_WITH_STORE = 0x00000004;
inline constexpr ULONG SERVICE_PRIMARY_IDENTITY = 0x00000008;
inline constexpr ULONG SERVICE_NO_PRIMARY_IDENTITY = 0x00000020;
inline constexpr ULONG STATUS_DEFAULT_OUTBOUND = 0x00000001;
inline constexpr ULONG STATUS_DEFAULT_STORE = 0x00000002;
inline constexpr ULONG STATUS_PRIMARY_IDENTITY = 0x00000004;
inline constexpr ULONG STATUS_SIMPLE_STORE = 0x00000008;
inline constexpr ULONG STATUS_XP_PREFER_LAST = 0x00000010;
inline constexpr ULONG STATUS_NO_PRIMARY_IDENTITY = 0x00000020;
inline constexpr ULONG STATUS_NO_DEFAULT_STORE = 0x00000040;
inline constexpr ULONG STATUS_TEMP_SECTION = 0x00000080;
inline constexpr ULONG STATUS_OWN_STORE = 0x00000100;
inline constexpr ULONG STATUS_NEED_IPM_TREE = 0x00000800;
inline constexpr ULONG STATUS_PRIMARY_STORE = 0x00001000;
inline constexpr ULONG STATUS_SECONDARY_STORE = 0x00002000;

namespace zt::mapi {

// Property values that own their memory (one MAPI block).
class PropList {
 public:
  PropList() = default;
  explicit PropList(std::vector<SPropValue> values);  // copies
  ~PropList();
  PropList(PropList&& other) noexcept;
  PropList& operator=(PropList&& other) noexcept;
  PropList(const PropList&) = delete;
  PropList& operator=(const PropList&) = delete;
  ULONG Count() const { return count_; }
  LPSPropValue Values() const { return values_; }
  // The value of tag (PT_UNSPECIFIED: any type), or null.
  const SPropValue* Find(ULONG tag) const;

 private:
  LPSPropValue values_ = nullptr;
  ULONG count_ = 0;
};

struct ProviderDefinition {
  std::string section;
  PropList props;
};

struct ServiceDefinition {
  std::string name;  // the key in [Services]
  PropList props;
  std::vector<ProviderDefinition> providers;
};

// The names in [Services] of the file (default: "mapisvc.inf" in the
// Windows directory), in file order.
std::vector<std::string> InstalledServices(const char* file = "mapisvc.inf");

// The definition of the service. MAPI_E_NOT_FOUND when [Services] does not
// name it or its section is missing; MAPI_E_INVALID_PARAMETER naming the
// line when a property line cannot be read (an unknown name or type, a
// value that does not fit its type); a provider named in "Providers" whose
// section is missing also gives MAPI_E_NOT_FOUND.
HRESULT ReadServiceDefinition(const std::string& service, ServiceDefinition* out,
                              std::string* problem = nullptr, const char* file = "mapisvc.inf");

// One property line as the file gives it: name or hexadecimal tag, and
// value. False when it cannot be read.
bool ParsePropertyLine(const std::string& key, const std::string& value, SPropValue* out,
                       std::string* storage, std::vector<BYTE>* bytes);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
