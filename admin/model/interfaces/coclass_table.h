// The classes of the in-process server: class name, CLSID, interface and
// IID, whether an outer object may aggregate it, and the refusal message a
// class gives before its parent has handed it over. One table (coclasses.def)
// feeds the constants, the registration and the class factories.
#ifndef ZT_ADMIN_MODEL_INTERFACES_COCLASS_TABLE_H
#define ZT_ADMIN_MODEL_INTERFACES_COCLASS_TABLE_H

#include <span>
#include <string>
#include <string_view>

#include "admin/model/interfaces/guid_literal.h"
#include "platform/com/guid.h"

namespace zt::admin {

struct CoClassInfo {
  const char* name;            // "Groups"
  CLSID clsid;
  const char* interface_name;  // "IGroups"
  IID iid;
  bool aggregatable;
  const char* refusal_subject;  // null: the class name followed by " object"
  const char* refusal_member;   // null: the class has no refusal message
  const char* refusal_ending;   // "property" or "method"
};

// Every class, in registration order.
std::span<const CoClassInfo> CoClasses();

// The classes by name, in the table's order: CoClassOf(CoClassId::Groups).
enum class CoClassId : unsigned {
#define COCLASS(cls, clsid, itf, iid, agg, subject, member, ending) cls,
#include "admin/model/interfaces/coclasses.def"
#undef COCLASS
};
const CoClassInfo& CoClassOf(CoClassId id);
// Null when the CLSID (or name) is not one of ours.
const CoClassInfo* FindCoClass(REFCLSID clsid);
const CoClassInfo* FindCoClassByName(std::string_view name);

// "The only way to get a Group object is the\r\nAdministrator.Groups property";
// empty for a class without one (Administrator, LCR).
std::string RefusalMessage(const CoClassInfo& info);

// The versioned ProgID ("ZentraAX.Servers.1", for the root "Zentra.Administrator.1")
// and the version-independent one ("ZentraAX.Servers").
std::string VersionedProgId(const CoClassInfo& info);
std::string IndependentProgId(const CoClassInfo& info);

// The type library of the classes.
inline constexpr GUID LIBID_ZENTRAAXLib = GuidLiteral("{08A88451-E4B4-11D1-9275-00609786487D}");
inline constexpr const char* kTypeLibName = "ZENTRAAXLib";
inline constexpr const char* kTypeLibHelp = "Zentra ActiveX 1.0 Type Library";
inline constexpr unsigned short kTypeLibMajor = 1;
inline constexpr unsigned short kTypeLibMinor = 0;

}  // namespace zt::admin

// CLSID_<class> and IID_<interface> for every row of the table.
#define COCLASS(cls, clsid, itf, iid, agg, subject, member, ending)     \
  inline constexpr CLSID CLSID_##cls = zt::admin::GuidLiteral(clsid); \
  inline constexpr IID IID_##itf = zt::admin::GuidLiteral(iid);
#include "admin/model/interfaces/coclasses.def"
#undef COCLASS

#endif
