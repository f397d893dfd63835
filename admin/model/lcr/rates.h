// Rates: the cheap weekly time ranges of one zone, cached by the zone;
// Rate: a private copy of one of them; RatesView: an index view over them.
#ifndef ZT_ADMIN_MODEL_LCR_RATES_H
#define ZT_ADMIN_MODEL_LCR_RATES_H

#include "admin/model/lcr/lcr_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Rate final : public LcrRecordItem<Rate, IRate, LcrRate> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Rate;
  static void Clear(LcrRate*) {}

  HRESULT get_Index(INT* pVal) override;
  HRESULT put_Index(INT newVal) override;
  HRESULT get_Mon(LONG* pVal) override { return GetDay(0, pVal); }
  HRESULT put_Mon(LONG newVal) override { return PutDay(0, newVal); }
  HRESULT get_Tue(LONG* pVal) override { return GetDay(1, pVal); }
  HRESULT put_Tue(LONG newVal) override { return PutDay(1, newVal); }
  HRESULT get_Wed(LONG* pVal) override { return GetDay(2, pVal); }
  HRESULT put_Wed(LONG newVal) override { return PutDay(2, newVal); }
  HRESULT get_Thu(LONG* pVal) override { return GetDay(3, pVal); }
  HRESULT put_Thu(LONG newVal) override { return PutDay(3, newVal); }
  HRESULT get_Fri(LONG* pVal) override { return GetDay(4, pVal); }
  HRESULT put_Fri(LONG newVal) override { return PutDay(4, newVal); }
  HRESULT get_Sat(LONG* pVal) override { return GetDay(5, pVal); }
  HRESULT put_Sat(LONG newVal) override { return PutDay(5, newVal); }
  HRESULT get_Sun(LONG* pVal) override { return GetDay(6, pVal); }
  HRESULT put_Sun(LONG newVal) override { return PutDay(6, newVal); }
  HRESULT get_StartHour(SHORT* pVal) override { return GetTime(record_.start_hour, pVal); }
  HRESULT put_StartHour(SHORT newVal) override;
  HRESULT get_StartMinute(SHORT* pVal) override { return GetTime(record_.start_minute, pVal); }
  HRESULT put_StartMinute(SHORT newVal) override;
  HRESULT get_StopHour(SHORT* pVal) override { return GetTime(record_.stop_hour, pVal); }
  HRESULT put_StopHour(SHORT newVal) override;
  HRESULT get_StopMinute(SHORT* pVal) override { return GetTime(record_.stop_minute, pVal); }
  HRESULT put_StopMinute(SHORT newVal) override;
  HRESULT GetRate(LONG* plRate) override { return RecordHandle(plRate); }

 private:
  HRESULT GetDay(int day, LONG* pVal);
  HRESULT PutDay(int day, LONG newVal);
  HRESULT GetTime(uint16_t value, SHORT* pVal);
  // Stores value when ok, else E_INVALIDARG and the value stays.
  HRESULT PutTime(uint16_t* field, SHORT value, bool ok);
};

class Rates final : public LcrRecords<Rates, IRates, IRate, IRatesView, LcrRate> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Rates;
  static constexpr CoClassId kItemClass = CoClassId::Rate;
  static constexpr CoClassId kViewClass = CoClassId::RatesView;
  static std::vector<LcrRate>& Array(ZoneEntry& entry) { return entry.rates; }
  static HRESULT ItemRecord(IRate* item, LONG* handle) { return item->GetRate(handle); }
  // Every key of the zone's rates must fit the store.
  HRESULT CheckAppend();
};

class RatesView final : public LcrIndexView<RatesView, IRatesView, IRate, IRates> {
 public:
  static constexpr CoClassId kClassId = CoClassId::RatesView;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
