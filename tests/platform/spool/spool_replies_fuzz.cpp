// Any bytes as a reply body the spooler could send a printing program: each
// decoder either refuses them or gives what encodes back to a body that
// decodes to the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/spool/driver_info.h"
#include "platform/spool/job_info.h"
#include "platform/spool/port_info.h"
#include "platform/spool/printer_info.h"
#include "platform/spool/processor_info.h"

namespace {

// decode(body) and, when it takes it, decode(encode(that)) agree.
template <class T, class Decode, class Encode>
void Steady(const std::string& body, Decode decode, Encode encode) {
  T first{};
  if (!decode(body, &first)) return;
  const std::string again = encode(first);
  T second{};
  if (!decode(again, &second) || encode(second) != again) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 8) {
    case 0:
      Steady<zt_spool::JobDescription>(body, zt_spool::JobDescriptionDecode, zt_spool::JobDescriptionEncode);
      break;
    case 1:
      Steady<JobState>(body, zt_spool::JobStateDecode, zt_spool::JobStateEncode);
      break;
    case 2:
      Steady<std::vector<zt_spool::PortEntry>>(body, zt_spool::PortsDecode, zt_spool::PortsEncode);
      break;
    case 3:
      Steady<zt_spool::PrinterRecord>(body, zt_spool::PrinterRecordDecode, zt_spool::PrinterRecordEncode);
      break;
    case 4:
      Steady<std::vector<zt_spool::PrinterDescription>>(body, zt_spool::PrintersDecode, zt_spool::PrintersEncode);
      break;
    case 5:
      Steady<zt_spool::DriverRecord>(body, zt_spool::DriverRecordDecode, zt_spool::DriverRecordEncode);
      break;
    case 6:
      Steady<std::vector<zt_spool::DriverRecord>>(body, zt_spool::DriversDecode, zt_spool::DriversEncode);
      break;
    default:
      Steady<std::vector<std::string>>(body, zt_spool::NamesDecode, zt_spool::NamesEncode);
      break;
  }
  return 0;
}
