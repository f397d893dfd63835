/*
 * Builds the tables that the library's COM exports hand to the class server helpers. Each row of
 * coclasses.def becomes a creation function, and the first call of ClassEntries joins these
 * functions by position with the rows of CoClasses() and their ProgIDs. Which C++ class a row
 * creates is settled at compile time through Served, so a row without a class still has an entry.
 * Both accessors return views of static data built once, which callers borrow and must not free.
 */
#include "admin/model/zentraax/class_entries.h"

#include <string>
#include <type_traits>
#include <vector>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/report.h"
#include "admin/model/zentraax/served_classes.h"

namespace zt::admin {
namespace {

// One instance exists per table row, giving every class the same plain function signature. The
// row's id is a template argument, so the function needs no lookup by CLSID when called.
template <CoClassId Id>
HRESULT CreateClass(IUnknown* outer, REFIID riid, void** ppv) {
  const CoClassInfo& info = CoClassOf(Id);
  using Class = typename Served<Id>::type;
  // The test must be if constexpr: with Class void, the other branch would not compile, so it has
  // to be discarded.
  if constexpr (std::is_void_v<Class>) {
    // COM callers expect a null out pointer on failure; a null ppv is tolerated here.
    if (ppv) *ppv = nullptr;
    return Fail(info, CLASS_E_CLASSNOTAVAILABLE, "The class %s is not available in this library yet",
                info.name);
  } else {
    return Class::CreateInstance(outer, riid, ppv, info.aggregatable);
  }
}

// The position in this array is the row's position in coclasses.def, and Entries relies on it to
// match CoClasses().
constexpr zt::com::CreateInstanceFunc kCreate[] = {
#define COCLASS(cls, clsid, itf, iid, agg, subject, member, ending) &CreateClass<CoClassId::cls>,
#include "admin/model/interfaces/coclasses.def"
#undef COCLASS
};

struct Entries {
  std::vector<std::string> prog_ids;  // versioned and independent, two per class
  std::vector<zt::com::ClassEntry> entries;

  Entries() {
    const auto classes = CoClasses();
    // Two strings per class, so the whole list fits without growing.
    prog_ids.reserve(2 * classes.size());
    for (const CoClassInfo& info : classes) {
      prog_ids.push_back(VersionedProgId(info));
      prog_ids.push_back(IndependentProgId(info));
    }
    // A second loop, because the entries keep c_str() pointers: these may be taken only once
    // prog_ids has its final contents, as a reallocation could move short strings. Row 3, for
    // example, uses prog_ids[6] for the versioned name and prog_ids[7] for the independent one.
    for (size_t i = 0; i < classes.size(); ++i) {
      entries.push_back(zt::com::ClassEntry{&classes[i].clsid, classes[i].name,
                                            prog_ids[2 * i].c_str(), prog_ids[2 * i + 1].c_str(),
                                            nullptr, "both", kCreate[i]});
    }
  }
};

const zt::com::InterfaceInfo* const kInterfaces[] = {
    &zt::com::InterfaceTraits<IAdministrator>::Info(),
    &zt::com::InterfaceTraits<IGroups>::Info(),
    &zt::com::InterfaceTraits<IGroupsView>::Info(),
    &zt::com::InterfaceTraits<IGroup>::Info(),
    &zt::com::InterfaceTraits<IMembers>::Info(),
    &zt::com::InterfaceTraits<IMembersView>::Info(),
    &zt::com::InterfaceTraits<IRoutes>::Info(),
    &zt::com::InterfaceTraits<IRoute>::Info(),
    &zt::com::InterfaceTraits<IRoutesView>::Info(),
    &zt::com::InterfaceTraits<IServers>::Info(),
    &zt::com::InterfaceTraits<IServersView>::Info(),
    &zt::com::InterfaceTraits<IServer>::Info(),
    &zt::com::InterfaceTraits<IDeviceTypes>::Info(),
    &zt::com::InterfaceTraits<IDeviceTypesView>::Info(),
    &zt::com::InterfaceTraits<IDeviceType>::Info(),
    &zt::com::InterfaceTraits<IEvents>::Info(),
    &zt::com::InterfaceTraits<IEventsView>::Info(),
    &zt::com::InterfaceTraits<IEvent>::Info(),
    &zt::com::InterfaceTraits<IProcesses>::Info(),
    &zt::com::InterfaceTraits<IProcessesView>::Info(),
    &zt::com::InterfaceTraits<IProcess>::Info(),
    &zt::com::InterfaceTraits<IPrinters>::Info(),
    &zt::com::InterfaceTraits<IPrintersView>::Info(),
    &zt::com::InterfaceTraits<IPrinter>::Info(),
    &zt::com::InterfaceTraits<IDevices>::Info(),
    &zt::com::InterfaceTraits<IDevicesView>::Info(),
    &zt::com::InterfaceTraits<IDevice>::Info(),
    &zt::com::InterfaceTraits<IUsers>::Info(),
    &zt::com::InterfaceTraits<IUser>::Info(),
    &zt::com::InterfaceTraits<IUsersView>::Info(),
    &zt::com::InterfaceTraits<IUserConfigs>::Info(),
    &zt::com::InterfaceTraits<IUserConfig>::Info(),
    &zt::com::InterfaceTraits<IUserConfigsView>::Info(),
    &zt::com::InterfaceTraits<INumberMappings>::Info(),
    &zt::com::InterfaceTraits<INumberMapping>::Info(),
    &zt::com::InterfaceTraits<INumberMappingsView>::Info(),
    &zt::com::InterfaceTraits<ILCR>::Info(),
    &zt::com::InterfaceTraits<IZones>::Info(),
    &zt::com::InterfaceTraits<IZone>::Info(),
    &zt::com::InterfaceTraits<IZonesView>::Info(),
    &zt::com::InterfaceTraits<IRates>::Info(),
    &zt::com::InterfaceTraits<IRate>::Info(),
    &zt::com::InterfaceTraits<IRatesView>::Info(),
    &zt::com::InterfaceTraits<IDestinations>::Info(),
    &zt::com::InterfaceTraits<IDestination>::Info(),
    &zt::com::InterfaceTraits<IDestinationsView>::Info(),
    &zt::com::InterfaceTraits<IGatewayAddresses>::Info(),
    &zt::com::InterfaceTraits<IGatewayAddress>::Info(),
    &zt::com::InterfaceTraits<IGatewayAddressesView>::Info(),
    &zt::com::InterfaceTraits<IGatewayUsers>::Info(),
    &zt::com::InterfaceTraits<IGatewayUser>::Info(),
    &zt::com::InterfaceTraits<IGatewayUsersView>::Info(),
};

}  // namespace

std::span<const zt::com::ClassEntry> ClassEntries() {
  static const Entries* entries = new Entries;  // lives as long as the library
  return entries->entries;
}

const zt::com::TypeLibInfo& TypeLibrary() {
  // The count is computed from the array, so an interface added to kInterfaces is passed on
  // without another edit.
  static const zt::com::TypeLibInfo info{&LIBID_ZENTRAAXLib, kTypeLibName, kTypeLibMajor,
                                         kTypeLibMinor, kTypeLibHelp, kInterfaces,
                                         sizeof kInterfaces / sizeof kInterfaces[0]};
  return info;
}

}  // namespace zt::admin
