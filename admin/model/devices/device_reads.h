// The reads a devices view's members make as they load, held ahead of the
// loads: the primaries' records, their types, then the records of the lines
// those primaries will load. A record comes from the view's device list where
// its entry stands in for the read; the other reads are made together. Each
// load takes its own answer (a type's answer serves every device of that
// type).
#ifndef ZT_ADMIN_MODEL_DEVICES_DEVICE_READS_H
#define ZT_ADMIN_MODEL_DEVICES_DEVICE_READS_H

#include <string>
#include <vector>

#include "admin/model/pattern/reads_in_hand.h"
#include "admin/model/records/vovor_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

using DeviceReads = ReadsInHand<a_faxl_v1>;
using DeviceTypeReads = ReadsInHand<o_faxg>;

// The request of a device's record in the form of the master's level (one
// of the levels that know the newer device records).
a_get_faxl_new_i DeviceRecordRequest(LONG level, const a_userid& key);
// The key a read of that record is held under.
std::string DeviceRecordKey(const a_userid& key);
// The record an answer holds, in the newest form.
a_faxl_v1 DeviceFromAnswer(const a_get_faxl_new_o& answer);

struct MasterDevices;

// Holds ahead what the primaries (entries of list) will read as they load:
// the list's own entries where they stand in for the reads
// (list_stand_ins.h), the rest read together. Nothing is read ahead for the
// levels of the older records. During a pass over the servers a type is read
// once for the pass.
void ReadDevicesAhead(IAdministrator* adm, RpcClient* master, LONG level, const MasterDevices& list,
                      const std::vector<const a_faxl_v1*>& primaries, DeviceReads* records,
                      DeviceTypeReads* types);

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
