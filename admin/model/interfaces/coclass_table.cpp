/*
 * Expands the shared class list into one constant array, looked up by index, CLSID or name.
 * Lookups return references or pointers into that array, so a result stays valid for the life of
 * the module and must not be freed. The ProgIDs and the refusal text are built afresh from an
 * entry on each call.
 */
#include "admin/model/interfaces/coclass_table.h"

#include <iterator>

namespace zt::admin {
namespace {

constexpr CoClassInfo kCoClasses[] = {
#define COCLASS(cls, clsid, itf, iid, agg, subject, member, ending) \
  {#cls, CLSID_##cls, #itf, IID_##itf, agg, subject, member, ending},
#include "admin/model/interfaces/coclasses.def"
#undef COCLASS
};

}  // namespace

std::span<const CoClassInfo> CoClasses() { return kCoClasses; }

// The enum and the array expand the same rows in the same order, so the enumerator's value is the
// index; id must be a named enumerator.
const CoClassInfo& CoClassOf(CoClassId id) { return kCoClasses[static_cast<unsigned>(id)]; }

const CoClassInfo* FindCoClass(REFCLSID clsid) {
  for (const CoClassInfo& info : kCoClasses)
    if (IsEqualCLSID(info.clsid, clsid)) return &info;
  return nullptr;
}

const CoClassInfo* FindCoClassByName(std::string_view name) {
  for (const CoClassInfo& info : kCoClasses)
    if (name == info.name) return &info;
  return nullptr;
}

std::string RefusalMessage(const CoClassInfo& info) {
  // A row with a member needs an ending too: appending a null char pointer is undefined.
  if (!info.refusal_member) return {};
  std::string text = "The only way to get a ";
  if (info.refusal_subject) {
    text += info.refusal_subject;
  } else {
    text += info.name;
    text += " object";
  }
  text += " is the\r\n";
  text += info.refusal_member;
  text += ' ';
  text += info.refusal_ending;
  return text;
}

std::string IndependentProgId(const CoClassInfo& info) {
  // The root alone carries the product's name rather than the library's.
  if (IsEqualCLSID(info.clsid, CLSID_Administrator)) return "Zentra.Administrator";
  // The std::string comes first because two char pointers cannot be added.
  return std::string("ZentraAX.") + info.name;
}

std::string VersionedProgId(const CoClassInfo& info) { return IndependentProgId(info) + ".1"; }

}  // namespace zt::admin
