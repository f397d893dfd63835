/*
 * Keeps the zone table in memory and translates it to and from the text values the master stores
 * under numbered keys. Load builds a complete second set of entries through the parse functions
 * and moves its content into the live ones at the end; Save checks the limits and then SaveAll
 * rewrites the values through the matching format functions. Destination and rate lists carry no
 * stored count: the first empty value ends a list, so saving numbers entries without gaps and
 * deletes the key after the last. Tables, zone entries and records are reachable through integer
 * handles, and zone entries share the table's reference count.
 */
#include "admin/model/lcr/lcr_table.h"

#include <strings.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "admin/model/pattern/handle_table.h"
#include "admin/model/pattern/report.h"
#include "admin/model/support/config_values.h"
#include "common/xdr/fixed_fields.h"
#include "platform/base/debug_output.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

// Character i stands for days[i], so days[0] is written as 1; ParseRate applies the reverse
// mapping.
constexpr const char* kDayDigits = "1234567";

template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
  ztxdr::SetFieldText(field, text.c_str());
}

std::string Key(const char* format, int a) {
  // The longest key comes from "RATE%da%d": two ints of at most 11 characters each plus 5 letters
  // make 27, which fits with its terminator.
  char key[32];
  std::snprintf(key, sizeof key, format, a);
  return key;
}
std::string Key(const char* format, int a, int b) {
  char key[32];
  std::snprintf(key, sizeof key, format, a, b);
  return key;
}

// The master's value of key as ANSI text ("" when it has none).
HRESULT Read(RpcClient* master, const std::string& key, std::string* value) {
  // Starts as null so that the SysFreeString below is harmless when GetConfig fails without
  // setting it; value then keeps its old content.
  BSTR text = nullptr;
  HRESULT hr = GetConfig(master, key.c_str(), &text);
  if (SUCCEEDED(hr)) *value = zt::com::BstrToAnsi(text);
  SysFreeString(text);
  return hr;
}

bool InRange(char c, char low, char high) { return c >= low && c <= high; }

// Two hour and two minute digits, tested one character at a time.
bool ParseTime(const char*& p, uint16_t* hour, uint16_t* minute) {
  // The tests short-circuit, so a text that ends early fails at its terminator and nothing behind
  // it is read.
  if (!InRange(p[0], '0', '2') || !InRange(p[1], '0', '9') || !InRange(p[2], '0', '5') ||
      !InRange(p[3], '0', '9'))
    return false;
  const int h = (p[0] - '0') * 10 + (p[1] - '0');
  // The first digit may be 2 with any second digit, so 25 to 29 have to be refused here; 24
  // passes.
  if (h > 24) return false;
  *hour = static_cast<uint16_t>(h);
  *minute = static_cast<uint16_t>((p[2] - '0') * 10 + (p[3] - '0'));
  // The caller's position moves only on success: "0800-1800" gives 8 and 0 and leaves p on the
  // dash.
  p += 4;
  return true;
}

// Turns a failed allocation into an HRESULT, so that Load can give up without an exception
// crossing the model's interfaces.
template <class Record>
HRESULT Append(std::vector<Record>& array, const Record& record) {
  try {
    array.push_back(record);
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace

// Serials tell records apart where positions cannot: the collections compare a copy's serial with
// that of the record now at its position. Load and Add draw new ones, so a copy made before a
// reload no longer matches. The counter is atomic, so concurrent callers get different numbers.
RecordSerial NewRecordSerial() {
  static std::atomic<RecordSerial> next{1};
  return next++;
}

// Empties the content but keeps table and handle, so the entry stays registered and usable.
// Swapping with a temporary vector also gives the storage back, which clear() need not do.
void ZoneEntry::Clear() {
  in_use = FALSE;
  std::memset(comment, 0, sizeof comment);
  std::memset(primary, 0, sizeof primary);
  std::memset(secondary, 0, sizeof secondary);
  std::memset(daemon, 0, sizeof daemon);
  std::vector<LcrDestination>().swap(destinations);
  std::vector<LcrRate>().swap(rates);
}

LcrTable* LcrTable::Create() { return new (std::nothrow) LcrTable; }

// A table is never without its two special zones, not even before its
// first load.
LcrTable::LcrTable() {
  handle_ = HandleTable<LcrTable>::Register(this);
  // The back pointer lets a holder of just an entry handle reach, and keep alive, the table that
  // contains the entry.
  for (ZoneEntry& entry : entries_) {
    entry.table = this;
    entry.handle = HandleTable<ZoneEntry>::Register(&entry);
  }
  NameSpecialZones(entries_);
}

// Handles are withdrawn before the memory goes, so that none is left registered for a destroyed
// entry or table.
LcrTable::~LcrTable() {
  for (ZoneEntry& entry : entries_) HandleTable<ZoneEntry>::Withdraw(entry.handle);
  HandleTable<LcrTable>::Withdraw(handle_);
}

void LcrTable::Release() {
  if (--refs_ == 0) delete this;
}

// A table found here comes with a reference added for the caller, who must release it; on null
// there is nothing to release.
LcrTable* LcrTable::FromHandle(int32_t handle) {
  LcrTable* table = HandleTable<LcrTable>::Resolve(handle);
  if (table) table->AddRef();
  return table;
}

// The reference added is on the owning table, since an entry is a part of it and has no count of
// its own. The caller takes it over, as the record collections do with table_.Adopt(entry->table).
ZoneEntry* LcrTable::EntryFromHandle(int32_t handle) {
  ZoneEntry* entry = HandleTable<ZoneEntry>::Resolve(handle);
  if (entry) entry->table->AddRef();
  return entry;
}

// Counts zones in use only, because SaveAll writes no destinations for the others.
int LcrTable::DestinationCount() const {
  size_t count = 0;
  for (const ZoneEntry& entry : entries_)
    if (entry.in_use) count += entry.destinations.size();
  return static_cast<int>(count);
}

// Moves content but not table or handle, which belong to the place in the table: entry pointers
// and handles already given out stay good across a reload. Copying fixed arrays and moving vectors
// allocates nothing, so a load cannot fail halfway through taking over.
void ZoneEntry::TakeContent(ZoneEntry&& from) {
  in_use = from.in_use;
  std::memcpy(comment, from.comment, sizeof comment);
  std::memcpy(primary, from.primary, sizeof primary);
  std::memcpy(secondary, from.secondary, sizeof secondary);
  std::memcpy(daemon, from.daemon, sizeof daemon);
  destinations = std::move(from.destinations);
  rates = std::move(from.rates);
}

// Works on any array laid out like the table, with kFirstZone at index 0, so the constructor and
// Load can share it.
void LcrTable::NameSpecialZones(ZoneEntry* entries) {
  ZoneEntry& illegal = entries[kZoneIllegal - kFirstZone];
  illegal.in_use = TRUE;
  SetField(illegal.comment, "Illegal");
  ZoneEntry& reject = entries[kZoneReject - kFirstZone];
  reject.in_use = TRUE;
  SetField(reject.comment, "Reject");
}

// The values are read into entries of their own; the table takes them only
// when every read succeeded, so a failed load leaves it as it was.
HRESULT LcrTable::Load(RpcClient* master) {
  std::vector<ZoneEntry> fresh;
  try {
    fresh.resize(kZoneEntries);
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  auto entry_of = [&](int zone) -> ZoneEntry& { return fresh[zone - kFirstZone]; };
  HRESULT hr = S_OK;
  std::string value;
  // The first empty value ends the list, whereas an unreadable one is skipped and the reading goes
  // on. The kept destinations are renumbered without the gap at the next save.
  for (int d = 0; d < kMaxDestinations; ++d) {
    if (FAILED(hr = Read(master, Key("DEST%d", d), &value))) return hr;
    if (value.empty()) break;
    LcrDestination dest{};
    if (!ParseDestination(value.c_str(), &dest)) continue;
    if (FAILED(hr = Read(master, Key("DESTC%d", d), &value))) return hr;
    SetField(dest.comment, value.empty() ? Key("Dest%d", d) : value);
    dest.serial = NewRecordSerial();
    // A destination alone puts its zone in use, even if the zone has no stored name.
    ZoneEntry& entry = entry_of(dest.zone);
    entry.in_use = TRUE;
    if (FAILED(hr = Append(entry.destinations, dest))) return hr;
  }
  // The zones are read in rounds, each round's values asked at once: the
  // names of the zones no destination marked, the routing of every zone in
  // use, then rate r of every zone whose rates have not ended.
  std::vector<std::string> keys, values;
  std::vector<int> zones;
  for (int z = 0; z <= kLastZone; ++z) {
    if (entry_of(z).in_use) continue;
    zones.push_back(z);
    keys.push_back(Key("ROUTEC%d", z));
  }
  if (FAILED(hr = GetConfigs(master, keys, &values))) return hr;
  for (size_t i = 0; i < zones.size(); ++i) {
    ZoneEntry& entry = entry_of(zones[i]);
    SetField(entry.comment, values[i]);
    if (!values[i].empty()) entry.in_use = TRUE;
  }
  zones.clear();
  keys.clear();
  for (int z = 0; z <= kLastZone; ++z) {
    if (!entry_of(z).in_use) continue;
    zones.push_back(z);
    for (const char* format : {"ROUTE%d", "ROUTE%dA", "ROUTEC%d"}) keys.push_back(Key(format, z));
  }
  if (FAILED(hr = GetConfigs(master, keys, &values))) return hr;
  for (size_t i = 0; i < zones.size(); ++i) {
    ZoneEntry& entry = entry_of(zones[i]);
    // Three keys were asked per zone, so zone i's values start at 3 * i: route, secondary,
    // comment. One key holds either a daemon or a primary server, and an @ in the value marks the
    // daemon.
    const std::string& route = values[3 * i];
    if (route.find('@') != std::string::npos)
      SetField(entry.daemon, route);
    else
      SetField(entry.primary, route);
    SetField(entry.secondary, values[3 * i + 1]);
    const std::string& comment = values[3 * i + 2];
    SetField(entry.comment, comment.empty() ? Key("Zone%d", zones[i]) : comment);
  }
  // Round r asks for rate r of each remaining zone. An empty value drops the zone from later
  // rounds; an unreadable one loses just that rate. With rates 0 and 2 readable and 1 not, the
  // zone keeps two, which a save writes as 0 and 1 before deleting 2.
  for (int r = 0; !zones.empty(); ++r) {
    keys.clear();
    for (const int z : zones) keys.push_back(Key("RATE%da%d", z, r));
    if (FAILED(hr = GetConfigs(master, keys, &values))) return hr;
    std::vector<int> going_on;
    for (size_t i = 0; i < zones.size(); ++i) {
      if (values[i].empty()) continue;
      going_on.push_back(zones[i]);
      LcrRate rate{};
      if (!ParseRate(values[i].c_str(), &rate)) continue;
      rate.serial = NewRecordSerial();
      if (FAILED(hr = Append(entry_of(zones[i]).rates, rate))) return hr;
    }
    zones.swap(going_on);
  }
  // Comes after the reads, so the fixed names win over any stored ones.
  NameSpecialZones(fresh.data());
  for (int i = 0; i < kZoneEntries; ++i) entries_[i].TakeContent(std::move(fresh[i]));
  loaded_ = true;
  OutputDebugStringA(Listing().c_str());
  return S_OK;
}

// A failed save changes nothing in memory: every edit stays, so that a
// retry writes the whole table again (Save writes every value each time).
HRESULT LcrTable::Save(const CoClassInfo& cls, RpcClient* master) {
  // A table never read would replace the master's with an empty one.
  if (!loaded_)
    return Fail(cls, E_FAIL, "The least-cost routing table was never read from the server; load it before saving");
  // Refuse what the store could not take back before anything is written.
  if (DestinationCount() > kMaxDestinations)
    return Fail(cls, E_INVALIDARG, "The table holds more than %d destinations", kMaxDestinations);
  // The limit differs by zone, because a longer zone number leaves fewer key characters for the
  // rate number.
  for (int z = 0; z <= kLastZone; ++z) {
    const ZoneEntry& entry = Entry(z);
    if (entry.in_use && static_cast<int>(entry.rates.size()) > MaxRates(z))
      return Fail(cls, E_INVALIDARG, "Zone %d holds more than %d rates", z, MaxRates(z));
  }
  return SaveAll(master);
}

// Writes zone by zone through put and del, which do nothing once hr holds a failure; the first
// error is therefore the one returned. Values written before it stay on the master.
HRESULT LcrTable::SaveAll(RpcClient* m) {
  HRESULT hr = S_OK;
  // Runs on across all zones, as destinations share one numbering: two in zone 1 and one in zone 3
  // become DEST0 to DEST2, and DEST3 is deleted.
  int d = 0;
  auto put = [&](const std::string& key, const char* value) {
    if (SUCCEEDED(hr)) hr = PutConfig(m, key.c_str(), value);
  };
  auto del = [&](const std::string& key) {
    if (SUCCEEDED(hr)) hr = DeleteConfig(m, key.c_str());
  };
  for (int z = kFirstZone; z <= kLastZone && SUCCEEDED(hr); ++z) {
    const ZoneEntry& e = Entry(z);
    if (z >= 0 && e.in_use) {
      // A daemon wins over a primary server, since both use the same key. Its secondary is deleted
      // so that no earlier server remains beside it.
      if (e.daemon[0]) {
        put(Key("ROUTE%d", z), e.daemon);
        del(Key("ROUTE%dA", z));
      } else if (e.primary[0]) {
        put(Key("ROUTE%d", z), e.primary);
        put(Key("ROUTE%dA", z), e.secondary);
      } else {
        del(Key("ROUTE%d", z));
        del(Key("ROUTE%dA", z));
      }
      put(Key("ROUTEC%d", z), e.comment);
    } else if (z >= 0) {
      // The comment key must go too: Load takes a zone with a stored name as in use.
      del(Key("ROUTE%d", z));
      del(Key("ROUTE%dA", z));
      del(Key("ROUTEC%d", z));
    }
    if (!e.in_use) continue;
    for (const LcrDestination& dest : e.destinations) {
      // The zone written is that of the entry holding the record, whatever dest.zone says.
      put(Key("DEST%d", d), FormatDestination(dest, z).c_str());
      put(Key("DESTC%d", d), dest.comment);
      ++d;
    }
    for (size_t j = 0; j < e.rates.size(); ++j)
      put(Key("RATE%da%d", z, static_cast<int>(j)), FormatRate(e.rates[j]).c_str());
    // Removes the rate after the last, where Load stops; without this, a shortened list would run
    // on into older rates.
    if (z >= 0) del(Key("RATE%da%d", z, static_cast<int>(e.rates.size())));
  }
  del(Key("DEST%d", d));
  return hr;
}

std::string LcrTable::Listing() const {
  std::string out;
  char line[256];
  for (int z = kFirstZone; z <= kLastZone; ++z) {
    const ZoneEntry& e = entries_[z - kFirstZone];
    if (!e.in_use) continue;
    std::snprintf(line, sizeof line, "\n\nZone %d (%s)\n", z, e.comment);
    out += line;
    if (e.primary[0]) {
      std::snprintf(line, sizeof line, "Primary  : %s\n", e.primary);
      out += line;
      std::snprintf(line, sizeof line, "Secondary: %s\n\n", e.secondary);
      out += line;
    } else {
      out += "Local Destination\n\n";
    }
    std::snprintf(line, sizeof line, "  %d Destinations:\n", static_cast<int>(e.destinations.size()));
    out += line;
    for (const LcrDestination& dest : e.destinations) {
      std::snprintf(line, sizeof line, "  %s:%c%s (%s)\n", dest.type, dest.external ? 'A' : 'N',
                    dest.prefix, dest.comment);
      out += line;
    }
    std::snprintf(line, sizeof line, "\n  %d Rates:\n", static_cast<int>(e.rates.size()));
    out += line;
    for (const LcrRate& rate : e.rates) {
      out += "  ";
      for (int day = 0; day < 7; ++day)
        if (rate.days[day]) out += kDayDigits[day];
      std::snprintf(line, sizeof line, ",%02d:%02d-%02d:%02d\n", rate.start_hour, rate.start_minute,
                    rate.stop_hour, rate.stop_minute);
      out += line;
    }
  }
  return out;
}

// Reads type, A or N, prefix and zone: "PAGER:N0171,5" gives SMS, not external, 0171 and zone 5.
// It writes no terminators itself, so out must come in zeroed, and after a false return it may be
// partly filled.
bool ParseDestination(const char* text, LcrDestination* out) {
  const char* p = text;
  size_t n = 0;
  for (; *p != ':'; ++p) {
    // Leaves the last byte of the field untouched for the terminator; a longer type is refused,
    // not cut.
    if (*p == '\0' || n == sizeof out->type - 1) return false;
    out->type[n++] = *p;
  }
  ++p;
  if (*p == 'A')
    out->external = 1;
  else if (*p == 'N')
    out->external = 0;
  else
    return false;
  ++p;
  for (n = 0; *p != ','; ++p) {
    if (*p == '\0' || n == sizeof out->prefix - 1) return false;
    out->prefix[n++] = *p;
  }
  ++p;
  char* end = nullptr;
  errno = 0;
  long zone = std::strtol(p, &end, 10);
  // A missing number counts as zone -6 and goes through the same range check as a written one.
  if (end == p) zone = -6;
  if (zone < kFirstZone || zone > kLastZone) return false;
  out->zone = static_cast<int32_t>(zone);
  if (strcasecmp(out->type, "PAGER") == 0) ztxdr::SetFieldText(out->type, "SMS");
  return true;
}

// Reverses ParseDestination, including the type name: SMS in memory is PAGER in the store.
std::string FormatDestination(const LcrDestination& dest, int zone) {
  const char* type = strcasecmp(dest.type, "SMS") == 0 ? "PAGER" : dest.type;
  char text[160];
  std::snprintf(text, sizeof text, "%s:%c%s,%d", type, dest.external ? 'A' : 'N', dest.prefix, zone);
  return text;
}

// "12345,0800-1800" sets days[0] to days[4], start 8:00 and stop 18:00. Days are only ever set, so
// out must come in zeroed. A repeated digit does no harm, and an empty day list is accepted.
bool ParseRate(const char* text, LcrRate* out) {
  const char* p = text;
  for (; *p != ','; ++p) {
    if (!InRange(*p, '1', '7')) return false;  // also the end of the value
    out->days[*p - '1'] = TRUE;
  }
  ++p;
  if (!ParseTime(p, &out->start_hour, &out->start_minute)) return false;
  if (*p != '-') return false;
  ++p;
  return ParseTime(p, &out->stop_hour, &out->stop_minute);
}

// Writes days in ascending order and pads times to two digits each, the fixed width ParseTime
// expects.
std::string FormatRate(const LcrRate& rate) {
  std::string text;
  for (int day = 0; day < 7; ++day)
    if (rate.days[day]) text += kDayDigits[day];
  char times[32];
  std::snprintf(times, sizeof times, ",%02d%02d-%02d%02d", rate.start_hour, rate.start_minute,
                rate.stop_hour, rate.stop_minute);
  return text + times;
}

int MaxRates(int zone) {
  // Save writes RATE<zone>a0 to a<count - 1> and deletes a<count>.
  const int zone_chars = std::snprintf(nullptr, 0, "RATE%da", zone);
  int max = 1;
  // Each character left in the key multiplies the numbers available by ten. With three left, max
  // reaches 1000 and the result is 999: rates 0 to 998 are written and 999 is still a valid key to
  // delete. With none left the result is 0.
  for (int digits = static_cast<int>(kMaxKeyChars) - zone_chars; digits > 0; --digits) max *= 10;
  return max - 1;
}

int32_t RegisterRate(LcrRate* rate) { return HandleTable<LcrRate>::Register(rate); }
LcrRate* ResolveRate(int32_t handle) { return HandleTable<LcrRate>::Resolve(handle); }
int32_t RegisterDestination(LcrDestination* dest) { return HandleTable<LcrDestination>::Register(dest); }
LcrDestination* ResolveDestination(int32_t handle) { return HandleTable<LcrDestination>::Resolve(handle); }
void WithdrawRecord(int32_t handle) { HandleTable<LcrRate>::Withdraw(handle); }

}  // namespace zt::admin
