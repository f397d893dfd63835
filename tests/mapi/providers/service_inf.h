// The connector's service in mapisvc.inf, for tests and demos.
#ifndef ZT_TESTS_MAPI_PROVIDERS_SERVICE_INF_H
#define ZT_TESTS_MAPI_PROVIDERS_SERVICE_INF_H

#include <string>

namespace zttest {

// The service as the setup writes it: the service with its address-book
// and transport providers, all in "ztmapi.dll".
inline constexpr const char* kServiceInf =
    "[Services]\r\n"
    "ZTFAX=Fax Server\r\n"
    "[ZTFAX]\r\n"
    "PR_DISPLAY_NAME=Fax Server\r\n"
    "Providers=ZTFAX_AB, ZTFAX_XP\r\n"
    "PR_SERVICE_DLL_NAME=ztmapi.dll\r\n"
    "PR_SERVICE_ENTRY_NAME=ServiceEntry\r\n"
    "[ZTFAX_AB]\r\n"
    "PR_PROVIDER_DLL_NAME=ztmapi.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_AB_PROVIDER\r\n"
    "PR_DISPLAY_NAME=Fax Server Address Book\r\n"
    "PR_PROVIDER_DISPLAY=Fax Server Address Book\r\n"
    "[ZTFAX_XP]\r\n"
    "PR_PROVIDER_DLL_NAME=ztmapi.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_TRANSPORT_PROVIDER\r\n"
    "PR_PROVIDER_DISPLAY=Fax Server Transport\r\n";

// The service with its transport only: what is tested here needs no address book.
inline constexpr const char* kTransportServiceInf =
    "[Services]\r\n"
    "ZTFAX=Fax Server\r\n"
    "[ZTFAX]\r\n"
    "PR_DISPLAY_NAME=Fax Server\r\n"
    "Providers=ZTFAX_XP\r\n"
    "PR_SERVICE_DLL_NAME=ztmapi.dll\r\n"
    "PR_SERVICE_ENTRY_NAME=ServiceEntry\r\n"
    "[ZTFAX_XP]\r\n"
    "PR_PROVIDER_DLL_NAME=ztmapi.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_TRANSPORT_PROVIDER\r\n"
    "PR_PROVIDER_DISPLAY=Fax Server Transport\r\n";

// The service with its address book only: the transport is no part of
// what uses it.
inline std::string BookServiceInf() {
  std::string inf = kServiceInf;
  const std::string both = "Providers=ZTFAX_AB, ZTFAX_XP";
  inf.replace(inf.find(both), both.size(), "Providers=ZTFAX_AB");
  return inf;
}

}  // namespace zttest

#endif
