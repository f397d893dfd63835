#include "admin/model/devices/device_reads.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "admin/model/devices/device.h"
#include "admin/model/devices/device_record.h"
#include "admin/model/pattern/servers_pass.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

struct UserId {
  a_userid text;
};

// A fixed field's text through a BSTR into a key field, as a load given that
// text as its key makes its key.
template <size_t N>
void KeyThroughBstr(const char (&text)[N], UserId* key) {
  BSTR wide = zt::com::AnsiToBstr(ztxdr::FieldText(text));
  SetKeyField(key->text, wide);
  SysFreeString(wide);
}

// The type key a device of this record looks its type up under.
std::string TypeKey(const a_faxl_v1& record, UserId* key) {
  o_faxg type{};
  BSTR wide = zt::com::AnsiToBstr(ztxdr::FieldText(record.typ_id));
  SetKeyField(type.type_name, wide);
  SysFreeString(wide);
  std::memcpy(key->text, type.type_name, sizeof key->text);
  return ReadKey(key->text);
}

// The record a primary loads with: the master's, or a new one under its key.
a_faxl_v1 LoadedRecord(const a_faxl_v1& answer, const a_userid& key) {
  if (answer.line_id[0] != '\0') return answer;
  a_faxl_v1 record{};
  std::memcpy(record.line_id, key, sizeof record.line_id);
  return record;
}

// True when entry is a secondary line of primary's box, as its lines load.
bool InBoxOf(const a_faxl_v1& entry, const a_faxl_v1& primary) {
  return std::strcmp(entry.box_id, primary.line_id) == 0 && std::strcmp(entry.line_id, primary.line_id) != 0;
}

// The key a line's load reads its record under.
UserId LineKey(const a_faxl_v1& entry) {
  a_userid line_id;
  std::memcpy(line_id, entry.line_id, sizeof line_id);
  UserId key;
  ztxdr::SetFieldText(key.text, line_id);
  return key;
}

// The device types read during a pass over the servers (servers_pass.h),
// by key; a pass reads each type once. (The model writes no types.)
struct PassTypes {
  mutable std::unordered_map<std::string, o_faxg> answers;
};
thread_local PassValue<PassTypes> pass_types;

// True when a device of this type loads its secondary lines.
bool LoadsLines(const o_faxg& type) {
  constexpr int kControlsAllLines = 0x400;
  return type.type_name[0] != '\0' && !(type.device_caps & kControlsAllLines) && type.max_lines >= 2;
}

}  // namespace

a_get_faxl_new_i DeviceRecordRequest(LONG level, const a_userid& key) {
  a_get_faxl_new_i request{};
  if (level >= kFirstVersion1Level) {
    request.version = 1;
    ztxdr::SetFieldText(request.u.v1.line_id, key);
    request.u.v1.selection = 1;
  } else {
    request.version = 0;
    ztxdr::SetFieldText(request.u.v0, key);
  }
  return request;
}

std::string DeviceRecordKey(const a_userid& key) {
  a_userid text;
  ztxdr::SetFieldText(text, key);
  return ReadKey(text);
}

a_faxl_v1 DeviceFromAnswer(const a_get_faxl_new_o& answer) {
  return answer.device.version == 0 ? DeviceFromV0(answer.device.u.v0) : answer.device.u.v1;
}

void ReadDevicesAhead(IAdministrator* adm, RpcClient* master, LONG level, const MasterDevices& list,
                      const std::vector<const a_faxl_v1*>& primaries, DeviceReads* records,
                      DeviceTypeReads* types) {
  if (primaries.empty()) return;
  const std::vector<a_faxl_v1>& devices = list.entries;
  // Keeps the entry as the answer of key's read when it stands in for it.
  auto stood_in = [&](const a_faxl_v1& entry, const a_userid& key) {
    if (!list.names.StandsIn(list.in_read_form[static_cast<size_t>(&entry - devices.data())], key, entry.line_id))
      return false;
    records->Keep(DeviceRecordKey(key), DeviceReads::Answer{entry, std::nullopt});
    return true;
  };
  auto read_records = [&](const std::vector<std::string>& keys, std::vector<a_get_faxl_new_i>& requests) {
    records->ReadTogether<a_get_faxl_new_i, a_get_faxl_new_o>(
        master, o_get_faxl_new_1_number, "o_get_faxl_new_1", ztxdr::Proc(xdr_a_get_faxl_new_i),
        ztxdr::Proc(xdr_a_get_faxl_new_o), keys, requests, DeviceFromAnswer);
  };
  std::vector<UserId> primary_keys(primaries.size());
  std::vector<std::string> keys;
  std::vector<a_get_faxl_new_i> requests;
  for (size_t i = 0; i < primaries.size(); ++i) KeyThroughBstr(primaries[i]->line_id, &primary_keys[i]);

  // Nothing is read ahead for the old records: the entries of the primaries
  // and of their boxes stand in where they can, the rest read alone.
  if (level < kFirstNewDeviceLevel) {
    for (size_t i = 0; i < primaries.size(); ++i) {
      stood_in(*primaries[i], primary_keys[i].text);
      for (size_t box : list.Box(primaries[i]->line_id))
        if (InBoxOf(devices[box], *primaries[i])) stood_in(devices[box], LineKey(devices[box]).text);
    }
    return;
  }

  for (size_t i = 0; i < primaries.size(); ++i) {
    if (stood_in(*primaries[i], primary_keys[i].text)) continue;
    keys.push_back(DeviceRecordKey(primary_keys[i].text));
    requests.push_back(DeviceRecordRequest(level, primary_keys[i].text));
  }
  read_records(keys, requests);

  // The loads go in order and stop at the first failure: so do the reads.
  std::vector<a_faxl_v1> loaded;
  std::vector<std::string> type_keys;
  std::vector<UserId> type_args;
  for (size_t i = 0; i < primaries.size(); ++i) {
    const DeviceReads::Answer* answer = records->Peek(DeviceRecordKey(primary_keys[i].text));
    if (!answer || answer->failure) break;
    loaded.push_back(LoadedRecord(answer->record, primary_keys[i].text));
    UserId type_key;
    std::string type = TypeKey(loaded.back(), &type_key);
    if (std::find(type_keys.begin(), type_keys.end(), type) != type_keys.end()) continue;
    type_keys.push_back(type);
    type_args.push_back(type_key);
  }
  // A type read once in a pass over the servers serves the pass's later
  // views; the rest are read, and what they answer kept for the pass.
  std::shared_ptr<const PassTypes> pass = pass_types.Find(adm, level);
  if (!pass) pass_types.Keep(adm, level, pass = std::make_shared<PassTypes>());
  std::vector<std::string> unread_keys;
  std::vector<UserId> unread_args;
  for (size_t i = 0; i < type_keys.size(); ++i) {
    auto known = pass->answers.find(type_keys[i]);
    if (known != pass->answers.end()) {
      types->Keep(type_keys[i], DeviceTypeReads::Answer{known->second, std::nullopt});
      continue;
    }
    unread_keys.push_back(type_keys[i]);
    unread_args.push_back(type_args[i]);
  }
  types->ReadTogether<UserId, o_faxg>(master, o_get_faxg_1_number, "o_get_faxg_1", ztxdr::Proc(xdr_a_userid),
                                      ztxdr::Proc(xdr_o_faxg), unread_keys, unread_args,
                                      [](const o_faxg& type) { return type; });
  for (const std::string& key : unread_keys)
    if (const DeviceTypeReads::Answer* answer = types->Peek(key); answer && !answer->failure)
      pass->answers.emplace(key, answer->record);

  // The lines each primary will load, as its load picks them from the list.
  keys.clear();
  requests.clear();
  for (const a_faxl_v1& primary : loaded) {
    UserId type_key;
    const DeviceTypeReads::Answer* type = types->Peek(TypeKey(primary, &type_key));
    if (!type || type->failure) break;
    if (!LoadsLines(type->record)) continue;
    std::vector<bool> taken(static_cast<size_t>(type->record.max_lines - 1), false);
    for (size_t box : list.Box(primary.line_id)) {
      const a_faxl_v1& entry = devices[box];
      if (!InBoxOf(entry, primary)) continue;
      if (entry.line_number < 2 || entry.line_number > type->record.max_lines || taken[entry.line_number - 2])
        continue;
      taken[entry.line_number - 2] = true;
      const UserId key = LineKey(entry);
      if (stood_in(entry, key.text)) continue;
      keys.push_back(DeviceRecordKey(key.text));
      requests.push_back(DeviceRecordRequest(level, key.text));
    }
  }
  read_records(keys, requests);
}

}  // namespace zt::admin
