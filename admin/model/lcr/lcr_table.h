// The least-cost routing table: 105 zone entries (zones -5 to 99) with their
// routing, destinations and rates, shared by every object of one LCR and
// kept alive by counted references, so that no object works on a freed
// table after the root lets the LCR object go. The master keeps the table
// as configuration values; Load reads them all, Save writes them all.
#ifndef ZT_ADMIN_MODEL_LCR_LCR_TABLE_H
#define ZT_ADMIN_MODEL_LCR_LCR_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "admin/model/interfaces/coclass_table.h"
#include "common/rpc/rpc_client.h"
#include "platform/base/win_types.h"
#include "platform/com/hresult.h"

namespace zt::admin {

inline constexpr int kFirstZone = -5;
inline constexpr int kLastZone = 99;
inline constexpr int kZoneIllegal = -4;
inline constexpr int kZoneReject = -3;
inline constexpr int kZoneEntries = kLastZone - kFirstZone + 1;
// The loader reads DEST0 to DEST999: more would not come back.
inline constexpr int kMaxDestinations = 1000;
// The store keeps key names of at most this many characters.
inline constexpr size_t kMaxKeyChars = 10;

// Every record copied out of the table carries the serial of the stored one,
// so that a copy whose position moved on (or that belongs to another zone,
// or to a table loaded since) is refused instead of overwriting a neighbour.
using RecordSerial = uint64_t;
RecordSerial NewRecordSerial();

struct LcrDestination {
  char type[11];
  char prefix[31];
  char comment[81];
  int32_t external;
  int32_t zone;  // as found in storage; read only while loading
  RecordSerial serial;
};

struct LcrRate {
  BOOL days[7];  // Monday first
  uint16_t start_hour;
  uint16_t start_minute;
  uint16_t stop_hour;
  uint16_t stop_minute;
  RecordSerial serial;
};

class LcrTable;

struct ZoneEntry {
  BOOL in_use = FALSE;
  char comment[81]{};
  char primary[36]{};
  char secondary[36]{};
  char daemon[81]{};
  std::vector<LcrDestination> destinations;
  std::vector<LcrRate> rates;

  // Live Zone objects on this entry: a free entry that one of them holds is
  // not handed out as a new zone again, and is cleared when the last goes.
  int holders = 0;
  LcrTable* table = nullptr;
  int32_t handle = 0;

  // All zero again (the table link and handle stay).
  void Clear();
  // The zone's content taken from another entry (the links stay).
  void TakeContent(ZoneEntry&& from);
};

// Counted; the first reference belongs to its creator.
class LcrTable {
 public:
  static LcrTable* Create();
  void AddRef() { ++refs_; }
  void Release();

  // The table and entries of registered handles (null for unknown ones),
  // each with an added reference on the table for the caller.
  static LcrTable* FromHandle(int32_t handle);
  static ZoneEntry* EntryFromHandle(int32_t handle);

  int32_t handle() const { return handle_; }
  ZoneEntry& Entry(int zone) { return entries_[zone - kFirstZone]; }
  static int ZoneOf(const ZoneEntry& entry, const LcrTable& table) {
    return static_cast<int>(&entry - table.entries_) + kFirstZone;
  }
  int DestinationCount() const;

  // Fills the table from the master's values (see lcr_table.cpp); a load
  // that fails leaves the table as it was.
  HRESULT Load(RpcClient* master);
  // Writes the whole table; refuses a table never loaded and one that could
  // not all be written back or read again. The table in memory stays as it is, also when the
  // save fails part-way.
  HRESULT Save(const CoClassInfo& cls, RpcClient* master);
  // The readable listing written to the debugger output after loading.
  std::string Listing() const;

 private:
  LcrTable();
  ~LcrTable();
  // Marks zones -4 and -3 in use with their names.
  static void NameSpecialZones(ZoneEntry* entries);
  HRESULT SaveAll(RpcClient* master);

  long refs_ = 1;
  int32_t handle_ = 0;
  bool loaded_ = false;  // a load succeeded once
  ZoneEntry entries_[kZoneEntries];
};

// A counted reference to a table.
class TableRef {
 public:
  TableRef() = default;
  ~TableRef() { Reset(); }
  TableRef(const TableRef&) = delete;
  TableRef& operator=(const TableRef&) = delete;
  // Takes over a reference the caller already holds.
  void Adopt(LcrTable* table) {
    Reset();
    table_ = table;
  }
  void Reset() {
    if (table_) table_->Release();
    table_ = nullptr;
  }
  // Hands the reference over to the caller.
  LcrTable* Detach() {
    LcrTable* table = table_;
    table_ = nullptr;
    return table;
  }
  LcrTable* get() const { return table_; }
  LcrTable* operator->() const { return table_; }
  explicit operator bool() const { return table_ != nullptr; }

 private:
  LcrTable* table_ = nullptr;
};

// The value formats of the store.
// A "DEST%d" value into a zeroed record; false when it is malformed.
bool ParseDestination(const char* text, LcrDestination* out);
std::string FormatDestination(const LcrDestination& dest, int zone);
// A "RATE%da%d" value into a zeroed record; false when it is malformed.
bool ParseRate(const char* text, LcrRate* out);
std::string FormatRate(const LcrRate& rate);
// The most rates a zone may hold so that every key Save writes or deletes
// for it fits the store.
int MaxRates(int zone);

// Handles of single records, for the hidden members of rates and
// destinations (valid while registered).
int32_t RegisterRate(LcrRate* rate);
LcrRate* ResolveRate(int32_t handle);
int32_t RegisterDestination(LcrDestination* dest);
LcrDestination* ResolveDestination(int32_t handle);
void WithdrawRecord(int32_t handle);

}  // namespace zt::admin

#endif
