/*
 * Turns codes and keys into the texts shown to the administrator. The functions for types, states
 * and flags pick a key, mostly from a table indexed by the code, and pass it to Label, which asks
 * the root object for the translation. Label reaches that object through Root, so these lookups
 * need the root to exist and raise an error before that. PositiveNumberText needs no root.
 */
#include "admin/gui/shell/labels.h"

#include <iterator>

#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/com/bstr.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

// The position in the table is the code itself, so entries must keep their order and a new one
// goes at the end. Severity 2 picks "SeverityWarning"; 6 or -1 falls outside the six entries and
// looks up "<Unknown>" as a key.
template <size_t N>
std::string TableLabel(const char* const (&keys)[N], long value) {
  return Label(value >= 0 && value < static_cast<long>(N) ? keys[value] : "<Unknown>");
}

}  // namespace

std::string Label(const std::string& key) {
  IAdministrator& root = Root();
  OwnedBstr in{BstrFromUtf8(key)}, out;
  // A failed call raises here, before the output string is read.
  zt::ui::CheckHresult(root.get_Label(in.b, &out.b));
  return Utf8FromBstr(out.b);
}

std::string PrinterTypeLabel(std::int16_t type) {
  static const char* const kKeys[] = {"PRN_ASCII", "PRN_FAX",    "PRN_HP_LJ", "PRN_HP_LJ_COMP",
                                      "PRN_HP_LJ_IIP", "PRN_HP_LJ_III", "PRN_HP_DJ", "PRN_HP_DJ500",
                                      "PRN_PS",    "PRN_PS_COMP", "PRN_HP_LJ_FAST", "PRN_WINDOWS"};
  return TableLabel(kKeys, type);
}

std::string SeverityLabel(std::int16_t severity) {
  static const char* const kKeys[] = {"SeverityNone",  "SeverityNote",  "SeverityWarning",
                                      "SeverityError", "SeverityFatal", "SeverityPanic"};
  return TableLabel(kKeys, severity);
}

void SeverityComboFill(zt::ui::ListControl& list) {
  list.Clear();
  for (std::int16_t severity = 0; severity <= kSeverityPanic; ++severity) {
    list.AddItem(SeverityLabel(severity));
    // NewIndex is the row AddItem has just filled, so the severity stays with its text even if the
    // list sorts its rows.
    list.ItemData(list.NewIndex(), severity);
  }
}

std::string OriginatorLabel(std::int16_t originator) {
  static const char* const kKeys[] = {
      "OriginatorAlpha",     "OriginatorGammaS",      "OriginatorGammaE", "OriginatorTheta",  "OriginatorNue",
      "OriginatorVovor",     "OriginatorFilter",      "OriginatorDriverFax", "OriginatorDriverTelex",
      "OriginatorFaxAsc",    "OriginatorFaxAdm",      "OriginatorFaxX",   "OriginatorFaxWin", "OriginatorBiffX",
      "OriginatorBiffWin",   "OriginatorFaxPR",       "OriginatorFaxPSPR", "OriginatorGateway", "OriginatorSigma",
      "OriginatorPi"};
  return TableLabel(kKeys, originator);
}

std::string ProcessStatusLabel(std::int32_t status, std::int32_t id) {
  // The id is tested before the status: with 0 or -1 the status is ignored, whatever it holds. A
  // status outside -2 to 0 is shown in hexadecimal, so 16 ends in "(0x10)".
  if (id == 0) return Label("ProcessStarting");
  if (id == -1) return Label("ProcessFailed");
  switch (status) {
    case -2: return Label("ProcessInit");
    case -1: return Label("ProcessRun");
    case 0: return Label("ProcessTerminated");
    default: return Label("ProcessExit") + " (0x" + zt::ui::Hex(status) + ")";
  }
}

std::string MessageClassLabel(std::int32_t message_class) {
  static const struct {
    std::int32_t bit;
    const char* key;
  } kBits[] = {{0x40, "MsgClassAppl"},   {0x80, "MsgClassAsync"},   {0x10, "MsgClassDriver"},
               {0x20, "MsgClassFilter"}, {0x04, "MsgClassNet"},     {0x02, "MsgClassRpc"},
               {0x08, "MsgClassServer"}, {0x100, "MsgClassSetup"},  {0x200, "MsgClassSignal"},
               {0x01, "MsgClassUnix"}};
  std::string text;
  // Table order, not bit value, decides the order of the texts: 0x41 gives the text of
  // "MsgClassAppl", then that of "MsgClassUnix". Bits without an entry add nothing, and 0 gives an
  // empty text.
  for (const auto& bit : kBits)
    if (message_class & bit.bit) text += Label(bit.key) + " ";
  return text;
}

std::string YesNoLabel(long value) { return Label(value == 0 ? "No" : "Yes"); }

std::string PositiveNumberText(std::int32_t number) {
  return number > 0 ? " " + std::to_string(number) : std::string("---");
}

std::string ProductTitle() {
  const std::string id = TextProperty(&Root(), &IAdministrator::get_LogoID);
  // The lower-case copy serves the comparison alone; the last line shows the identifier in its own
  // spelling.
  const std::string lower = zt::ui::LCase(id);
  if (lower == "zentra") return "MORVELIN Administrator";
  if (lower == "vendrin") return "Vendrin Administrator";
  return id + " Administrator";
}

}  // namespace zt::admin::gui
