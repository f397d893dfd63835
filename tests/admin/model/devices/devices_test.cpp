// Devices, Device and DevicesView over real RPC: the record in the form of
// each level, secondary lines, control of the driver on the device server's
// host, and the removal of a server's device role.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/admin/model/devices/device_seeds.h"
#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::testing {
namespace {

// Drives the device objects through their COM interfaces and checks the outcome in several places:
// the HRESULT with its error text, the record the master holds, and the log and call counters of
// the hosts. A typical test seeds device lines into the master's state, gets the collection from
// the server's item, edits a device and hands it to Add or Remove. It then reads the stored
// record, or loads a second object under the same name, since the first one would only show its
// own memory. Seeds have to be in place before the load that should see them. A test that changes
// the master's level logs on again and fetches root_, servers_ and the collection anew.
constexpr const char* kDeviceHost = zttest::kSecondHost;

// The static helpers work on server() or on the collection passed in. DevicesOf and Type go
// through the current logon, so a test that replaces root_ and servers_ has to do so before it
// calls them again.
class DevicesTest : public ServersTest {
 protected:
  void SetUp() override {
    // The base setup goes first, so that the roles and types below are added to the state it
    // leaves behind.
    ServersTest::SetUp();
    // The flags stand for the user, device and printer role, in that order. The host is a user
    // server as well because a new device takes it as its UserServer, and a server without the
    // user role is refused there.
    SeedRoles(kDeviceHost, Roles{true, true, false});
    SeedType("fax1", 1, 1, 0x1d3, 0x1b);
    SeedType("box4", 1, 4, 0x1d3, 0x1b);
    SeedType("isdn", 1, 30, 0x403, 0x8);
  }

  static void SeedType(const std::string& name, short min_lines, short max_lines, int device_caps, int line_caps) {
    SeedDeviceType(server(), name, min_lines, max_lines, device_caps, line_caps);
  }
  // A primary has its own name as box, a secondary line has the name of its primary. The meaning
  // of line follows from that: on a secondary it is the slot, on a primary the number of lines
  // including itself (3 for a primary with two lines), and for a type that controls all lines the
  // negated number of configured lines (-30).
  static void SeedDevice(const std::string& name, const std::string& box, short line, const std::string& type,
                         const std::string& host = kDeviceHost) {
    SeedDeviceLine(server(), name, box, line, type, host);
  }
  // A master whose device list answers in the oldest versioned form, whatever
  // its level: no entry of it stands in for a device's own read.
  static void LagTheList() {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.device_list_version = 0u; });
  }
  // Looks straight into the master's state, past the objects under test, so it shows what really
  // arrived there. Without out it only answers whether the record exists.
  static bool Stored(const std::string& name, ts_a_faxl_v1* out = nullptr) {
    return StoredDeviceLine(server(), name, out);
  }
  // A running driver of the device in its host's process table.
  static void SeedDriver(const std::string& name, int pid) { SeedDeviceDriver(server(), kDeviceHost, name, pid); }

  // EXPECT is used because gtest's ASSERT macros need a function that returns void. After a
  // failure the helper still returns its pointer, so the first failure reported is the one to look
  // at.
  ComPtr<IDevices> DevicesOf(const std::string& host = kDeviceHost) {
    ComPtr<IServer> item = Item(host);
    ComPtr<IDevices> devices;
    // The text streamed after the macro is evaluated only when the check fails, so a passing check
    // does not take the pending error away from a later TakeError.
    EXPECT_EQ(item->get_Devices(devices.Put()), S_OK) << TakeError().description;
    return devices;
  }
  // Succeeds for unknown names too, because the collection answers those with a new device. A test
  // that needs a stored one has to check get_IsNew or the record itself.
  static ComPtr<IDevice> Device(IDevices* devices, const std::string& name) {
    ComPtr<IDevice> device;
    EXPECT_EQ(devices->get_Item(Bstr(name), device.Put()), S_OK) << TakeError().description;
    return device;
  }
  // Reads through root_. As with devices, an unknown name gives a new type object and no error,
  // which one test uses to get a type that does not exist.
  ComPtr<IDeviceType> Type(const std::string& name) {
    ComPtr<IDeviceTypes> types;
    EXPECT_EQ(root_->get_DeviceTypes(types.Put()), S_OK);
    ComPtr<IDeviceType> type;
    EXPECT_EQ(types->get_Item(Bstr(name), type.Put()), S_OK);
    return type;
  }
  // Takes the getter as a member pointer, so one helper serves the string properties of a device.
  // Bstr owns the returned string and frees it.
  static std::string Text(IDevice* device, HRESULT (IDevice::*get)(BSTR*)) {
    Bstr value;
    EXPECT_EQ((device->*get)(value.Out()), S_OK) << TakeError().description;
    return value.Text();
  }
  // A missing server becomes a readable text, so a comparison fails with a message where HostOf
  // would be handed a null pointer.
  static std::string NameOf(IServer* server) {
    if (!server) return "<null>";
    return HostOf(server);
  }
};

TEST_F(DevicesTest, AnUnknownKeyIsANewDeviceOfTheCollectionsServer) {
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-new");
  // Preset to a value that is neither TRUE nor FALSE, so a getter that returns S_OK without
  // writing its result is noticed.
  LONG is_new = -1;
  SHORT line = 0;
  EXPECT_EQ(device->get_IsNew(&is_new), S_OK);
  EXPECT_EQ(is_new, TRUE);
  EXPECT_EQ(device->get_LineNumber(&line), S_OK);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(Text(device.Get(), &IDevice::get_DeviceName), "fax-new");
  ComPtr<IServer> server, user_server;
  ASSERT_EQ(device->get_Server(server.Put()), S_OK);
  ASSERT_EQ(device->get_UserServer(user_server.Put()), S_OK);
  EXPECT_EQ(NameOf(server.Get()), kDeviceHost);
  EXPECT_EQ(NameOf(user_server.Get()), kDeviceHost);
  // Without a type a device answers what needs none.
  LONG can = 0;
  // The capabilities belong to the type, so this getter has nothing to answer from until a type is
  // set, while name, line number and servers need none.
  EXPECT_EQ(device->get_CanFAX(&can), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You must specify a device type");
  // A text that is too long is cut without an error: 25 characters are put and 20 are read back.
  ASSERT_EQ(device->put_TSI(Bstr(std::string(25, 't'))), S_OK);
  EXPECT_EQ(Text(device.Get(), &IDevice::get_TSI), std::string(20, 't'));

  ComPtr<IDevice> none;
  // An empty key is an error of its own. It must not fall through to the rule that unknown keys
  // give new devices.
  EXPECT_EQ(devices->get_Item(Bstr(""), none.Put()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Key is too short");
}

// Covers both ways to have no type: a new device that was never given one, and a stored one whose
// type cannot be resolved. In both cases Add has to fail before it sends the record.
TEST_F(DevicesTest, ADeviceWithoutATypeIsRefusedBeforeAnythingIsWritten) {
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-untyped");
  EXPECT_EQ(devices->Add(device.Get()), E_FAIL);
  EXPECT_EQ(TakeError().description, "You must specify a type");
  EXPECT_FALSE(Stored("fax-untyped"));
  // A stored device whose type the master does not know keeps its type's name.
  SeedDevice("fax-lost", "fax-lost", 1, "vanished");
  // No type named vanished was seeded, so the record loads but the object ends up without a type
  // object.
  ComPtr<IDevice> lost = Device(devices.Get(), "fax-lost");
  ts_a_faxl_v1 before{};
  ASSERT_TRUE(Stored("fax-lost", &before));
  EXPECT_EQ(devices->Add(lost.Get()), E_FAIL);
  EXPECT_EQ(TakeError().description, "You must specify a type");
  ts_a_faxl_v1 after{};
  ASSERT_TRUE(Stored("fax-lost", &after));
  // Had the refused save gone out, the record could have lost the name of its type. The stored
  // name must still be the one seeded.
  EXPECT_EQ(zttest::Text(after.typ_id), "vanished");
}

// Sets the fields through the typed interface and checks them twice: in the master's record, which
// shows how values are coded there, and through a freshly loaded object, which shows that the
// coding is undone.
TEST_F(DevicesTest, EveryFieldRoundTripsAtLevelSeven) {
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-full");
  // The type goes first because the switches and the line access set further down are checked
  // against its capabilities. Without a type those setters refuse.
  ASSERT_EQ(device->putref_DeviceType(Type("fax1").Get()), S_OK) << TakeError().description;
  ASSERT_EQ(device->put_Comment(Bstr("front office")), S_OK);
  ASSERT_EQ(device->put_Headline(Bstr("Zentra head")), S_OK);
  ASSERT_EQ(device->put_NumberPrefix(Bstr("0049301234567")), S_OK);
  ASSERT_EQ(device->put_CsiPrefix(Bstr("+49 30")), S_OK);
  // The factor is stored in ten-thousandths, so 1.1 becomes 11000, and reading divides it back to
  // 1.1.
  ASSERT_EQ(device->put_AccountFactor(1.1), S_OK);
  ASSERT_EQ(device->put_MaxRecordTime(60000), S_OK);
  ASSERT_EQ(device->put_EnableScan(TRUE), S_OK) << TakeError().description;
  // Line access 1 keeps the two dial strings that follow. With access 2 they would be emptied at
  // save, and the check of the internal string below would fail.
  ASSERT_EQ(device->put_GetLineType(1), S_OK) << TakeError().description;
  ASSERT_EQ(device->put_GetExternalLine(Bstr("0w")), S_OK);
  ASSERT_EQ(device->put_GetInternalLine(Bstr("9")), S_OK);
  ASSERT_EQ(devices->Add(device.Get()), S_OK) << TakeError().description;

  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(Stored("fax-full", &stored));
  EXPECT_EQ(zttest::Text(stored.typ_id), "fax1");
  EXPECT_EQ(zttest::Text(stored.number_prefix), "0049301234567");
  EXPECT_EQ(zttest::Text(stored.csi_prefix), "+49 30");
  EXPECT_EQ(stored.account_factor, 11000) << "1.1 is 11000, not 11001";
  // No DialType was put here. For a type that can dial by tone the default is 1, coded as 0x8
  // within the mask 0x18, and the save has to write it out.
  EXPECT_EQ(stored.line_conf & 0x18, 0x8) << "Save stores the default dial method";
  EXPECT_EQ(stored.device_conf & 0x10, 0x10);
  EXPECT_EQ(zttest::Text(stored.get_internal_line), "9");

  // A second object is needed, because the first would answer from the values just put into it.
  ComPtr<IDevice> again = Device(devices.Get(), "fax-full");
  EXPECT_EQ(Text(again.Get(), &IDevice::get_Comment), "front office");
  EXPECT_EQ(Text(again.Get(), &IDevice::get_CsiPrefix), "+49 30");
  double factor = 0;
  EXPECT_EQ(again->get_AccountFactor(&factor), S_OK);
  EXPECT_DOUBLE_EQ(factor, 1.1);
  ComPtr<IDeviceType> type;
  ASSERT_EQ(again->get_DeviceType(type.Put()), S_OK);
  ASSERT_TRUE(type);
}

// Every settable field of the record through dispatch, by its DISPID: put,
// saved, loaded again and read back at level 7; at level 4 the members of
// the newer record refuse. (AutoRestart is the object's, not the record's.)
struct FieldCase {
  // Used only to label a failure. The call itself goes by the DISPID.
  const char* name;
  DISPID id;
  // Selects which of text and number is the value. The type read back has to match it exactly
  // before the value is compared.
  VARTYPE type;
  // Left null in the rows of numeric type, where it is not read.
  const char* text;  // VT_BSTR
  double number;     // any other type
  bool newer;        // a member of the record of level 5 and above
  // Differs from newer in one row only, CsiPrefix: its setter refuses on an older master while its
  // getter still succeeds.
  bool newer_get;    // its getter refuses below level 5 too
};

// The caller owns the result and has to clear it, because a VT_BSTR value carries a freshly
// allocated string. Types other than the three named ones are taken as a double, which in this
// table is VT_R8.
VARIANT ValueOf(const FieldCase& c) {
  VARIANT v;
  VariantInit(&v);
  v.vt = c.type;
  switch (c.type) {
    case VT_BSTR: v.bstrVal = zt::com::AnsiToBstr(c.text); break;
    case VT_I2: v.iVal = static_cast<SHORT>(c.number); break;
    case VT_I4: v.lVal = static_cast<LONG>(c.number); break;
    default: v.dblVal = c.number; break;
  }
  return v;
}

// Each value is non-zero or non-empty, so a field that gets lost between save and load does not
// pass as a blank default. The rows also have to fit together, because they are all put on one
// device: GetLineType is 1, since access 2 would empty GetExternalLine and GetInternalLine at
// save.
const FieldCase kFields[] = {
    {"TSI", 10, VT_BSTR, "+49 30 1", 0, false, false},
    {"GetExternalLine", 13, VT_BSTR, "0w", 0, false, false},
    {"ScannerResolution", 14, VT_I2, nullptr, 2, false, false},
    {"Comment", 15, VT_BSTR, "front desk", 0, false, false},
    {"ScannerTimeout", 17, VT_I2, nullptr, 30, false, false},
    {"ScannerPageWait", 18, VT_I2, nullptr, 31, false, false},
    {"PhysicalDevice", 19, VT_BSTR, "/dev/ttyS1", 0, false, false},
    {"Headline", 20, VT_BSTR, "Zentra", 0, false, false},
    {"GetInternalLine", 23, VT_BSTR, "9", 0, true, true},
    {"MinDigits", 24, VT_I2, nullptr, 3, true, true},
    {"MaxDigits", 25, VT_I2, nullptr, 12, true, true},
    {"WaitDigitTimeout", 26, VT_I2, nullptr, 5, true, true},
    {"SkipDigits", 27, VT_I2, nullptr, 2, true, true},
    {"NumberPrefix", 28, VT_BSTR, "0049", 0, true, true},
    {"ExtraParameters", 29, VT_BSTR, "-x 1", 0, true, true},
    {"AccountFactor", 30, VT_R8, nullptr, 2.5, true, true},
    {"AccountUnit", 31, VT_BSTR, "EUR", 0, true, true},
    {"CallingPartyNumber", 32, VT_BSTR, "301", 0, true, true},
    {"CallingPartySubaddress", 33, VT_BSTR, "302", 0, true, true},
    {"EnableScan", 36, VT_I4, nullptr, TRUE, false, false},
    {"EnablePrint", 38, VT_I4, nullptr, TRUE, false, false},
    {"EnableReceive", 40, VT_I4, nullptr, TRUE, false, false},
    {"EnableSend", 42, VT_I4, nullptr, TRUE, false, false},
    {"DialType", 45, VT_I2, nullptr, 2, false, false},
    {"GetLineType", 48, VT_I2, nullptr, 1, false, false},
    {"EnableSpeaker", 53, VT_I4, nullptr, TRUE, false, false},
    {"EnableJournalPrint", 55, VT_I4, nullptr, TRUE, false, false},
    {"EnableDebugFeature1", 56, VT_I4, nullptr, TRUE, false, false},
    {"EnableDebugFeature2", 57, VT_I4, nullptr, TRUE, false, false},
    {"EnableSendHardcopy", 59, VT_I4, nullptr, TRUE, false, false},
    {"EnableReceiveHardcopy", 61, VT_I4, nullptr, TRUE, false, false},
    {"EnableDID", 63, VT_I4, nullptr, TRUE, false, false},
    {"CalledPartyNumber", 67, VT_BSTR, "303", 0, true, true},
    {"CalledPartySubaddress", 68, VT_BSTR, "304", 0, true, true},
    {"EnableVOICE", 73, VT_I4, nullptr, TRUE, false, false},
    {"EnableSilenceCompression", 75, VT_I4, nullptr, TRUE, false, false},
    {"MaxRecordTime", 76, VT_I4, nullptr, 60000, false, false},
    {"SilenceTimeout", 77, VT_I4, nullptr, 4000, false, false},
    {"EnableSMS", 83, VT_I4, nullptr, TRUE, false, false},
    {"CsiPrefix", 84, VT_BSTR, "+49 30", 0, true, false},
    {"EnableFax", 85, VT_I4, nullptr, TRUE, false, false},
};

// Puts one row through IDispatch and returns the bare HRESULT. No EXCEPINFO is passed, so a
// refusal comes back as its own code, such as E_ACCESSDENIED, and not as DISP_E_EXCEPTION.
HRESULT PutField(IDevice* device, const FieldCase& c) {
  VARIANT value = ValueOf(c);
  // Copying a VARIANT into the argument list copies the string pointer and not the string. The
  // value must therefore stay alive during the call and be cleared exactly once, after it.
  const HRESULT hr = Invoke(device, c.id, DISPATCH_PROPERTYPUT, {value});
  VariantClear(&value);
  return hr;
}

// The first half saves all rows on one device and reads them from another object. The second half
// only puts and gets on an unsaved device of a level 4 master, because the refusals come from the
// members themselves and need no save.
TEST_F(DevicesTest, EveryFieldRoundTripsByDispatchAtLevelSevenAndTheNewerOnesRefuseAtLevelFour) {
  // With all 31 lower bits set in both masks, no capability check can get in the way of a row.
  SeedType("every", 1, 1, 0x7FFFFFFF, 0x7FFFFFFF);
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-every");
  ASSERT_EQ(device->putref_DeviceType(Type("every").Get()), S_OK) << TakeError().description;
  for (const FieldCase& c : kFields) EXPECT_EQ(PutField(device.Get(), c), S_OK) << c.name;
  ASSERT_EQ(devices->Add(device.Get()), S_OK) << TakeError().description;
  ComPtr<IDevice> again = Device(devices.Get(), "fax-every");
  for (const FieldCase& c : kFields) {
    SCOPED_TRACE(c.name);
    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(Invoke(again.Get(), c.id, DISPATCH_PROPERTYGET, {}, &read), S_OK);
    // This has to stop the test on a mismatch, since the switch below picks the member of the
    // VARIANT union by the expected type.
    ASSERT_EQ(read.vt, c.type);
    switch (c.type) {
      case VT_BSTR: EXPECT_EQ(zt::com::BstrToAnsi(read.bstrVal), c.text); break;
      case VT_I2: EXPECT_EQ(read.iVal, c.number); break;
      case VT_I4: EXPECT_EQ(read.lVal, c.number); break;
      default: EXPECT_DOUBLE_EQ(read.dblVal, c.number); break;
    }
    VariantClear(&read);
  }

  // The root, the servers and the collection fetched so far belong to a logon at the higher level.
  // They are all replaced after the change, so that the device below is one of a level 4 master.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.compat_highest = 4; });
  root_ = LoggedOnRoot();
  ASSERT_EQ(root_->get_Servers(servers_.Put()), S_OK);
  devices = DevicesOf();
  ComPtr<IDevice> old = Device(devices.Get(), "fax-old");
  ASSERT_EQ(old->putref_DeviceType(Type("every").Get()), S_OK) << TakeError().description;
  for (const FieldCase& c : kFields) {
    SCOPED_TRACE(c.name);
    VARIANT read;
    VariantInit(&read);
    EXCEPINFO excep{};
    const HRESULT put = PutField(old.Get(), c);
    // This call passes an EXCEPINFO, so a refusing getter returns DISP_E_EXCEPTION and the real
    // code is found in scode. That is why put and get are compared with different codes although
    // both refuse for the same reason.
    const HRESULT get = Invoke(old.Get(), c.id, DISPATCH_PROPERTYGET, {}, &read, &excep);
    VariantClear(&read);
    EXPECT_EQ(put, c.newer ? E_ACCESSDENIED : S_OK);
    EXPECT_EQ(get, c.newer_get ? DISP_E_EXCEPTION : S_OK);
    if (c.newer_get) {
      EXPECT_EQ(excep.scode, E_ACCESSDENIED);
      EXPECT_EQ(zt::com::BstrToAnsi(excep.bstrDescription),
                "This method/property is not supported on your server version");
    }
    // The strings of an EXCEPINFO belong to the caller. Rows that succeed leave them null, which
    // SysFreeString accepts, so they are freed without a test.
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrHelpFile);
  }
}

// The setters accept both strings and keep them. Only the save drops them, because line access 2
// does not use dial strings, so the stored record is where to look.
TEST_F(DevicesTest, AnotherLineAccessEmptiesBothDialStringsAtSave) {
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-ground");
  ASSERT_EQ(device->putref_DeviceType(Type("fax1").Get()), S_OK);
  ASSERT_EQ(device->put_GetExternalLine(Bstr("0w")), S_OK);
  ASSERT_EQ(device->put_GetInternalLine(Bstr("9")), S_OK);
  ASSERT_EQ(device->put_GetLineType(2), S_OK) << TakeError().description;
  ASSERT_EQ(devices->Add(device.Get()), S_OK) << TakeError().description;
  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(Stored("fax-ground", &stored));
  EXPECT_EQ(zttest::Text(stored.get_external_line), "");
  EXPECT_EQ(zttest::Text(stored.get_internal_line), "");
}

// One round of the test below: the highest level the master offers, the prefix to put, and the
// result of Add with its error text. The text is compared only when hr is a failure.
struct LevelCase {
  int level;
  const char* prefix;
  HRESULT hr;
  const char* text;
};

// At level 6 the record holds a receive prefix of 10 characters: 10 are stored and 11 fail the
// save. At level 4 there is no such field, so the setter refuses, the prefix stays blank, and the
// save succeeds even with the long value of the third case.
TEST_F(DevicesTest, OlderMastersGetTheirFormAndRefuseWhatItCannotHold) {
  const LevelCase cases[] = {
      {6, "01234567890", E_FAIL, "Cannot store long receive prefix (max 10 chars, old vovor).\r\n"},
      {6, "0123456789", S_OK, ""},
      {4, "01234567890", S_OK, ""},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      h.compat_highest = c.level;
      // The rounds share the name fax-old. Without clearing, the record stored in the second round
      // would be loaded in the third, which has to start with a new device.
      h.admin.master.devices.clear();
    });
    root_ = LoggedOnRoot();
    ASSERT_EQ(root_->get_Servers(servers_.Put()), S_OK);
    ComPtr<IDevices> devices = DevicesOf();
    ComPtr<IDevice> device = Device(devices.Get(), "fax-old");
    ASSERT_EQ(device->putref_DeviceType(Type("fax1").Get()), S_OK);
    ASSERT_EQ(device->put_GetLineType(1), S_OK);
    // Sixteen characters, more than the level 4 form holds. There the string is cut to its first
    // 10 characters without an error, unlike the receive prefix at level 6, which fails the save.
    ASSERT_EQ(device->put_GetExternalLine(Bstr("0123456789abcdef")), S_OK);
    // The result is kept and checked only below level 5. At level 6 the length is a matter for
    // Add, whose result is checked further down.
    const HRESULT prefix = device->put_NumberPrefix(Bstr(c.prefix));
    if (c.level < 5) {
      EXPECT_EQ(prefix, E_ACCESSDENIED);
      EXPECT_EQ(TakeError().description, "This method/property is not supported on your server version");
      EXPECT_EQ(device->put_CsiPrefix(Bstr("x")), E_ACCESSDENIED);
      Bstr csi;
      EXPECT_EQ(device->get_CsiPrefix(csi.Out()), S_OK) << "read, but not set";
      // The refused put_CsiPrefix has left an error behind. Taking it here keeps it from being
      // mistaken for the error of a later call.
      TakeError();
    }
    EXPECT_EQ(devices->Add(device.Get()), c.hr);
    if (FAILED(c.hr)) {
      EXPECT_EQ(TakeError().description, c.text);
      // The prefix must be checked before the record is sent, so no shortened version of it may
      // turn up at the master.
      EXPECT_FALSE(Stored("fax-old")) << "nothing is sent";
      continue;
    }
    ts_a_faxl_v1 stored{};
    ASSERT_TRUE(Stored("fax-old", &stored));
    EXPECT_EQ(zttest::Text(stored.get_external_line), c.level < 5 ? "0123456789" : "0123456789abcdef");
    EXPECT_EQ(zttest::Text(stored.number_prefix), c.level < 5 ? "" : c.prefix);
    ComPtr<IDevice> again = Device(devices.Get(), "fax-old");
    EXPECT_EQ(Text(again.Get(), &IDevice::get_CsiPrefix), "");
  }
}

// Follows one secondary line through its life: asking for a free slot creates it, saving the
// primary stores it, loading finds it again, and putting null into the slot deletes it.
TEST_F(DevicesTest, SecondaryLinesAreAddedSavedLoadedAndRemoved) {
  SeedDevice("box", "box", 1, "box4");
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> box = Device(devices.Get(), "box");
  ComPtr<IDevice> line;
  for (SHORT bad : {1, 5}) {
    EXPECT_EQ(box->get_Devices(bad, line.Put()), E_INVALIDARG);
    EXPECT_EQ(TakeError().description, "The valid range is 2..4");
  }
  LONG has = -1;
  EXPECT_EQ(box->get_HasDevices(&has), S_OK);
  EXPECT_EQ(has, FALSE);
  // Asking for a free slot already attaches a new line to the box. No separate add is needed, and
  // HasDevices turns TRUE before anything is saved.
  ASSERT_EQ(box->get_Devices(3, line.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(line);
  SHORT number = 0;
  EXPECT_EQ(line->get_LineNumber(&number), S_OK);
  EXPECT_EQ(number, 3);
  // The model chooses the name of a new line. The test remembers it and makes no assumption about
  // its form.
  const std::string line_name = Text(line.Get(), &IDevice::get_DeviceName);
  EXPECT_EQ(box->get_HasDevices(&has), S_OK);
  EXPECT_EQ(has, TRUE);
  // A primary with lines keeps its type.
  EXPECT_EQ(box->putref_DeviceType(Type("fax1").Get()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You must delete the secondary devices");
  // Adding the primary stores its attached lines too. The new line is never passed to Add by
  // itself.
  ASSERT_EQ(devices->Add(box.Get()), S_OK) << TakeError().description;
  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(Stored(line_name, &stored));
  EXPECT_EQ(zttest::Text(stored.box_id), "box");
  EXPECT_EQ(stored.line_number, 3);
  ASSERT_TRUE(Stored("box", &stored));
  EXPECT_EQ(stored.line_number, 2) << "a primary counts its lines";

  ComPtr<IDevice> again = Device(devices.Get(), "box");
  ComPtr<IDevice> loaded;
  ASSERT_EQ(again->get_Devices(3, loaded.Put()), S_OK);
  EXPECT_EQ(Text(loaded.Get(), &IDevice::get_DeviceName), line_name);
  // The slot of again holds its own object, loaded from the record. The object from the first box
  // describes the same line but is a different one, so it may not be put in its place.
  EXPECT_EQ(again->putref_Devices(3, line.Get()), E_ACCESSDENIED) << "another object of the same line";
  // Null takes effect at once: the record of the line is gone from the master without another Add.
  EXPECT_EQ(again->putref_Devices(3, nullptr), S_OK) << TakeError().description;
  EXPECT_FALSE(Stored(line_name));
  EXPECT_EQ(again->get_HasDevices(&has), S_OK);
  EXPECT_EQ(has, FALSE);
}

TEST_F(DevicesTest, LinesOutsideTheTypesRangeAreLeftOut) {
  SeedDevice("box", "box", 3, "box4");
  SeedDevice("box-l2", "box", 2, "box4");
  SeedDevice("box-l9", "box", 9, "box4");
  SeedDevice("box-l0", "box", 0, "box4");
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> box = Device(devices.Get(), "box");
  ComPtr<IDevice> line;
  ASSERT_EQ(box->get_Devices(2, line.Put()), S_OK);
  EXPECT_EQ(Text(line.Get(), &IDevice::get_DeviceName), "box-l2");
  ASSERT_EQ(devices->Add(box.Get()), S_OK) << TakeError().description;
  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(Stored("box", &stored));
  EXPECT_EQ(stored.line_number, 2) << "only the line with a slot counts";
}

// The seeded line number -30 is read as 30 configured lines. Such a device has no slots at all, so
// even a number within the type's range is refused, with an error about access and not about the
// argument.
TEST_F(DevicesTest, ATypeThatControlsAllLinesHasNoSecondaryDevices) {
  SeedDevice("s2m", "s2m", -30, "isdn");
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "s2m");
  ComPtr<IDevice> line;
  EXPECT_EQ(device->get_Devices(2, line.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "A device of this type controls all lines");
  SHORT configured = 0;
  EXPECT_EQ(device->get_ConfiguredLines(&configured), S_OK);
  EXPECT_EQ(configured, 30);
  LONG isdn = 0, all = 0;
  EXPECT_EQ(device->get_CanISDN(&isdn), S_OK);
  EXPECT_EQ(device->get_ControlsAllLines(&all), S_OK);
  EXPECT_EQ(isdn, TRUE);
  EXPECT_EQ(all, TRUE);
}

// Tries the lowest and the highest slot of box4, where an error by one in the range check or in
// the slot index would show, and then loads the last line back into its slot.
TEST_F(DevicesTest, TheFirstAndTheLastLineOfTheTypeAreValidLines) {
  SeedDevice("box", "box", 1, "box4");
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> box = Device(devices.Get(), "box");
  // Kept in the order of the loop, so names[1] is the line in slot 4.
  std::vector<std::string> names;
  for (SHORT n : {2, 4}) {
    SCOPED_TRACE("line " + std::to_string(n));
    ComPtr<IDevice> line;
    ASSERT_EQ(box->get_Devices(n, line.Put()), S_OK) << TakeError().description;
    SHORT number = 0;
    EXPECT_EQ(line->get_LineNumber(&number), S_OK);
    EXPECT_EQ(number, n);
    names.push_back(Text(line.Get(), &IDevice::get_DeviceName));
  }
  ASSERT_EQ(devices->Add(box.Get()), S_OK) << TakeError().description;
  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(Stored(names[1], &stored));
  EXPECT_EQ(stored.line_number, 4);
  EXPECT_EQ(zttest::Text(stored.box_id), "box");
  ASSERT_TRUE(Stored("box", &stored));
  // The count is 3 although the highest slot in use is 4, because the gap at slot 3 is not
  // counted.
  EXPECT_EQ(stored.line_number, 3) << "the primary and two lines";

  ComPtr<IDevice> again = Device(devices.Get(), "box");
  ComPtr<IDevice> last;
  ASSERT_EQ(again->get_Devices(4, last.Put()), S_OK) << TakeError().description;
  EXPECT_EQ(Text(last.Get(), &IDevice::get_DeviceName), names[1]) << "the stored line is loaded into its slot";
}

// The property is positive on both sides of the save and only the record has the sign: 4 is put,
// -4 is stored, and a new object reads 4 again. The sign is what sets it apart from the line count
// of an ordinary primary.
TEST_F(DevicesTest, ConfiguredLinesReachTheMasterAsANegatedLineNumber) {
  SeedDevice("s2m", "s2m", -30, "isdn");
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "s2m");
  ASSERT_EQ(device->put_ConfiguredLines(4), S_OK) << TakeError().description;
  ASSERT_EQ(devices->Add(device.Get()), S_OK) << TakeError().description;
  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(Stored("s2m", &stored));
  EXPECT_EQ(stored.line_number, -4);
  SHORT configured = 0;
  EXPECT_EQ(Device(devices.Get(), "s2m")->get_ConfiguredLines(&configured), S_OK);
  EXPECT_EQ(configured, 4);
}

// A device is primary when its box equals its name, regardless of letter case, so upper with box
// UPPER is listed while the two lines of p2 are not. The device called other is left out because
// it belongs to another host.
TEST_F(DevicesTest, TheViewHoldsThePrimaryDevicesOfItsServerOnly) {
  SeedDevice("p1", "p1", 1, "fax1");
  SeedDevice("p2", "p2", 3, "box4");
  SeedDevice("p2-2", "p2", 2, "box4");
  SeedDevice("p2-3", "p2", 3, "box4");
  SeedDevice("p3", "p3", 1, "fax1", "127.0.0.2");
  SeedDevice("other", "other", 1, "fax1", "127.0.0.1");
  SeedDevice("upper", "UPPER", 1, "fax1");  // a primary in other letters
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevicesView> view;
  ASSERT_EQ(devices->get_CreateView(view.Put()), S_OK) << TakeError().description;
  std::vector<std::string> names;
  ComPtr<IDevice> device;
  ASSERT_EQ(view->get_GetFirst(device.Put()), S_OK);
  // The end of the view is a null device returned with S_OK, not an error code. The ASSERT on
  // GetNext leaves the test on a failure, so the loop does not go on with a device that was not
  // advanced.
  while (device) {
    names.push_back(Text(device.Get(), &IDevice::get_DeviceName));
    ASSERT_EQ(view->get_GetNext(device.Put()), S_OK);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"p1", "p2", "p3", "upper"}));
  ComPtr<IServer> server;
  ASSERT_EQ(view->get_Server(server.Put()), S_OK);
  EXPECT_EQ(NameOf(server.Get()), kDeviceHost);
}

// The view hands the device list it fetched to its devices' line loads.
TEST_F(DevicesTest, AViewFetchesTheDeviceListOnceAndItsDevicesKeepTheirLines) {
  SeedDevice("p1", "p1", 3, "box4");
  SeedDevice("p1-2", "p1", 2, "box4");
  SeedDevice("p1-3", "p1", 3, "box4");
  SeedDevice("p2", "p2", 2, "box4");
  SeedDevice("p2-4", "p2", 4, "box4");
  SeedDevice("p3", "p3", 1, "box4");
  ComPtr<IDevices> devices = DevicesOf();
  // The counter has been running since earlier calls, so only the difference from this point says
  // anything about the view.
  const int before = Calls("vovor", 104);
  ComPtr<IDevicesView> view;
  ASSERT_EQ(devices->get_CreateView(view.Put()), S_OK) << TakeError().description;
  EXPECT_EQ(Calls("vovor", 104) - before, 1);
  std::vector<std::string> rows;
  ComPtr<IDevice> device;
  ASSERT_EQ(view->get_GetFirst(device.Put()), S_OK);
  while (device) {
    std::string row = Text(device.Get(), &IDevice::get_DeviceName) + ":";
    // Asking for an empty slot gives a new line, so the call succeeds for each of the three. Only
    // lines that are not new go into the row: for p2 slots 2 and 3 are new and slot 4 is stored,
    // which gives "p2: p2-4".
    for (SHORT n = 2; n <= 4; ++n) {
      ComPtr<IDevice> line;
      ASSERT_EQ(device->get_Devices(n, line.Put()), S_OK) << TakeError().description;
      SHORT number = 0;
      ASSERT_EQ(line->get_LineNumber(&number), S_OK);
      EXPECT_EQ(number, n);
      LONG is_new = FALSE;
      ASSERT_EQ(line->get_IsNew(&is_new), S_OK);
      if (!is_new) row += " " + Text(line.Get(), &IDevice::get_DeviceName);
    }
    rows.push_back(row);
    ASSERT_EQ(view->get_GetNext(device.Put()), S_OK);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"p1: p1-2 p1-3", "p2: p2-4", "p3:"}));
  // Still one fetch after all the slots were visited, so the lines came from the view's list and
  // no device fetched one of its own.
  EXPECT_EQ(Calls("vovor", 104) - before, 1);
}

// The primary devices a new view of the host's devices holds, in its order;
// "<failed>" when the view could not be made.
std::vector<std::string> ViewNames(IServers* servers, const std::string& host) {
  // Starts from the host's name and gets a server and a collection of its own, so the callers pass
  // in no device objects and get a new view with each call.
  ComPtr<IServer> server;
  ComPtr<IDevices> devices;
  ComPtr<IDevicesView> view;
  EXPECT_EQ(servers->get_Item(Bstr(host), server.Put()), S_OK);
  EXPECT_EQ(server->get_Devices(devices.Put()), S_OK);
  if (FAILED(devices->get_CreateView(view.Put()))) {
    // Takes the error of the failed view, so it does not linger for the next check. The marker
    // returned cannot be confused with an empty list, which would mean a server without devices.
    TakeError();
    return {"<failed>"};
  }
  std::vector<std::string> names;
  ComPtr<IDevice> device;
  for (view->get_GetFirst(device.Put()); device; view->get_GetNext(device.Put())) {
    Bstr name;
    EXPECT_EQ(device->get_DeviceName(name.Out()), S_OK);
    names.push_back(name.Text());
  }
  return names;
}

// While a servers view is walked from its first server past its last (the
// tree's build), the device servers' views share one fetch of the master's
// device list; a device the model saves or deletes meanwhile is seen by the
// views after it, a failed fetch is not kept, and after the pass every view
// fetches afresh.
TEST_F(DevicesTest, AWalkOverTheServersFetchesTheDeviceListOnceForAllItsDeviceServers) {
  // Makes the master's host a second device server, so the walk has two servers whose views can
  // share a list.
  SeedRoles(zttest::kHost, Roles{true, true, false});
  SeedDevice("a1", "a1", 1, "fax1");
  SeedDevice("b1", "b1", 1, "fax1", zttest::kHost);
  using Names = std::vector<std::string>;
  const Names a{"a1"}, b{"b1"};
  // The expected values below are running totals from here on, so an additional fetch anywhere
  // also shifts the later ones.
  const int before = Calls("vovor", 104);
  auto fetches = [&] { return Calls("vovor", 104) - before; };
  ComPtr<IServer> walked;
  ComPtr<IServersView> walk = BeginWalk(&walked);
  ASSERT_TRUE(walk);
  std::vector<std::string> hosts;
  while (walked) {
    hosts.push_back(HostOf(walked.Get()));
    // The shared list holds the devices of all servers. Each view still has to pick out those of
    // its own host: a1 for one and b1 for the other.
    EXPECT_EQ(ViewNames(servers_.Get(), hosts.back()), hosts.back() == kDeviceHost ? a : b) << hosts.back();
    ASSERT_EQ(walk->get_GetNext(walked.Put()), S_OK);
  }
  EXPECT_EQ(hosts.size(), 2u);
  EXPECT_EQ(fetches(), 1);
  // Past the last server the walk is over.
  SeedDevice("b2", "b2", 1, "fax1", zttest::kHost);
  const Names b12{"b1", "b2"};
  EXPECT_EQ(ViewNames(servers_.Get(), zttest::kHost), b12);
  EXPECT_EQ(fetches(), 2);

  // Going back to the first server begins a new walk on the same view object, so the list of the
  // earlier pass must not be used again.
  ASSERT_EQ(walk->get_GetFirst(walked.Put()), S_OK);
  EXPECT_EQ(ViewNames(servers_.Get(), kDeviceHost), a);
  EXPECT_EQ(fetches(), 3) << "a new walk fetches afresh";
  // Seeding writes to the master's state directly and the model cannot notice it. During the walk
  // b3 therefore stays hidden, until something done through the model drops the list.
  SeedDevice("b3", "b3", 1, "fax1", zttest::kHost);
  EXPECT_EQ(ViewNames(servers_.Get(), zttest::kHost), b12) << "the walk's list, as fetched";
  EXPECT_EQ(fetches(), 3);
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> added = Device(devices.Get(), "a2");
  ASSERT_EQ(added->putref_DeviceType(Type("fax1").Get()), S_OK) << TakeError().description;
  ASSERT_EQ(devices->Add(added.Get()), S_OK) << TakeError().description;
  // The first view after the save fetches the list again and the second one shares it. That is why
  // the total rises by one only, to 4, and why b3 now appears.
  EXPECT_EQ(ViewNames(servers_.Get(), kDeviceHost), (Names{"a1", "a2"})) << "a save drops the walk's list";
  EXPECT_EQ(ViewNames(servers_.Get(), zttest::kHost), (Names{"b1", "b2", "b3"}));
  EXPECT_EQ(fetches(), 4);
  ASSERT_EQ(devices->Remove(added.Get()), S_OK) << TakeError().description;
  // The deletion has dropped the list, so the next view has to fetch and meets this fault, which
  // applies once. The failed call counts as the fifth fetch and the repeated one as the sixth.
  server().SetFault("vovor", 104, zttest::Fault::ProcUnavailable().Times(1));
  EXPECT_EQ(ViewNames(servers_.Get(), kDeviceHost), (Names{"<failed>"})) << "a deletion drops it too";
  EXPECT_EQ(ViewNames(servers_.Get(), kDeviceHost), a) << "a failed fetch is not kept";
  EXPECT_EQ(fetches(), 6);
  // The good list from the repeated fetch is shared again, so this view adds no call.
  EXPECT_EQ(ViewNames(servers_.Get(), zttest::kHost), (Names{"b1", "b2", "b3"}));
  EXPECT_EQ(fetches(), 6);
  // Releasing the view ends the walk as well, even though it was not taken past its last server.
  walk.Reset();
  EXPECT_EQ(ViewNames(servers_.Get(), zttest::kHost), (Names{"b1", "b2", "b3"}));
  EXPECT_EQ(fetches(), 7) << "the walk ended with its view";
}

// During a walk over the servers a device type is read once for all the
// device servers' views; outside a walk each view reads its types.
TEST_F(DevicesTest, AWalkOverTheServersReadsEachDeviceTypeOnce) {
  SeedRoles(zttest::kHost, Roles{true, true, false});
  SeedDevice("a1", "a1", 1, "fax1");
  SeedDevice("a2", "a2", 3, "box4");
  SeedDevice("b1", "b1", 1, "fax1", zttest::kHost);
  // Counts the reads of device types. The seeds give fax1 to a device on each host, so a type read
  // per view would raise the total for the walk to 3.
  const int before = Calls("vovor", 8);
  auto reads = [&] { return Calls("vovor", 8) - before; };
  ComPtr<IServer> walked;
  ComPtr<IServersView> walk = BeginWalk(&walked);
  ASSERT_TRUE(walk);
  int views = 0;
  while (walked) {
    // Only the number of reads matters here, but a failed view could keep it low for the wrong
    // reason, so each one has to succeed.
    EXPECT_NE(ViewNames(servers_.Get(), HostOf(walked.Get())), (std::vector<std::string>{"<failed>"}));
    ++views;
    ASSERT_EQ(walk->get_GetNext(walked.Put()), S_OK);
  }
  EXPECT_EQ(views, 2);
  EXPECT_EQ(reads(), 2) << "fax1 and box4, once each";
  EXPECT_EQ(ViewNames(servers_.Get(), zttest::kHost), (std::vector<std::string>{"b1"}));
  // The view of this host holds b1 alone, so its only type, fax1, is read once more: 2 and 1 make
  // 3.
  EXPECT_EQ(reads(), 3) << "past the walk a view reads its own";
}

// What a test can see of a loaded device: its name, whether it is new, its
// type's name (or none), and its lines 2 to 4 (or why it has none).
std::string Describe(IDevice* device) {
  // Builds one line of text, such as "e type box4 e-4", so that two loads can be compared as a
  // whole. It is not a pure read: asking for the slots attaches new lines to the device where none
  // are stored.
  Bstr name, type_name;
  LONG is_new = -1;
  EXPECT_EQ(device->get_DeviceName(name.Out()), S_OK);
  EXPECT_EQ(device->get_IsNew(&is_new), S_OK);
  std::string text = name.Text() + (is_new ? " new" : "") + " type ";
  ComPtr<IDeviceType> type;
  EXPECT_EQ(device->get_DeviceType(type.Put()), S_OK);
  if (type) {
    EXPECT_EQ(type->get_TypeName(type_name.Out()), S_OK);
  }
  text += type ? type_name.Text() : "<none>";
  for (SHORT n = 2; n <= 4; ++n) {
    ComPtr<IDevice> line;
    // A refusal concerns the device or its type and not the single slot, so its text is added once
    // and the loop ends.
    if (FAILED(device->get_Devices(n, line.Put()))) {
      text += " | " + TakeError().description;
      break;
    }
    LONG line_new = FALSE;
    EXPECT_EQ(line->get_IsNew(&line_new), S_OK);
    Bstr line_name;
    EXPECT_EQ(line->get_DeviceName(line_name.Out()), S_OK);
    // New lines are left out, because they were created only by asking and say nothing about what
    // was loaded.
    if (!line_new) text += " " + line_name.Text();
  }
  return text;
}

// A view reads ahead, together, what its devices read as they load: their
// records, their types, the records of the lines they load. Every device
// is as it is when loaded alone; each record is read once, as before, and
// each type once for the whole view. (The master's list lags its reads
// here, so that no entry stands in for a read.)
TEST_F(DevicesTest, AViewReadsAheadWhatItsDevicesLoadAndEachIsAsWhenLoadedAlone) {
  LagTheList();
  SeedDevice("a", "a", 3, "box4");
  SeedDevice("a-2", "a", 2, "box4");
  SeedDevice("a-3", "a", 3, "box4");
  SeedDevice("a-9", "a", 9, "box4");  // no slot
  SeedDevice("b", "b", 1, "fax1");
  SeedDevice("c", "c", -30, "isdn");  // controls all its lines
  SeedDevice("c-2", "c", 2, "isdn");
  SeedDevice("d", "d", 1, "gone");  // a type the master does not know
  SeedDevice("e", "e", 2, "box4");
  SeedDevice("e-4", "e", 4, "box4");
  SeedDevice("e-4b", "e", 4, "box4");  // its slot is taken
  SeedDevice("f", "f", 1, "fax1", zttest::kHost);  // another server's
  ComPtr<IDevices> devices = DevicesOf();
  const int records = Calls("vovor", 103), types = Calls("vovor", 8);
  ComPtr<IDevicesView> view;
  ASSERT_EQ(devices->get_CreateView(view.Put()), S_OK) << TakeError().description;
  // Five primaries and three lines make 8. Four records need no read: a-9 lies outside the slots,
  // c-2 belongs to a device that controls all its lines, e-4b finds slot 4 taken by e-4, and f is
  // another server's.
  EXPECT_EQ(Calls("vovor", 103) - records, 8) << "a b c d e, and the lines a-2 a-3 e-4";
  // Several devices share box4, which is still read once. The unknown type costs one read too,
  // since only the master can tell that it does not exist.
  EXPECT_EQ(Calls("vovor", 8) - types, 4) << "box4 fax1 isdn gone";
  std::vector<std::string> listed, alone;
  ComPtr<IDevice> device;
  ASSERT_EQ(view->get_GetFirst(device.Put()), S_OK);
  while (device) {
    listed.push_back(Describe(device.Get()));
    Bstr name;
    ASSERT_EQ(device->get_DeviceName(name.Out()), S_OK);
    // Loads the same device by its key, apart from the view, as the measure for the one listed.
    alone.push_back(Describe(Device(devices.Get(), name.Text()).Get()));
    ASSERT_EQ(view->get_GetNext(device.Put()), S_OK);
  }
  EXPECT_EQ(listed, alone);
  // Equal lists could still be wrong in the same way, so the expected texts are spelled out as
  // well. The device with the unknown type loads without one and then refuses its slots with the
  // text for types that control all lines.
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "a type box4 a-2 a-3",
                        "b type fax1 | A device of this type has not more than one line",
                        "c type isdn | A device of this type controls all lines",
                        "d type <none> | A device of this type controls all lines",
                        "e type box4 e-4",
                    }));
}

// A read made ahead that fails fails the view as the device's own read
// fails alone: the same HRESULT, text and source; afterwards all is well.
TEST_F(DevicesTest, AReadAheadThatFailsFailsTheViewAsTheDevicesOwnReadWould) {
  LagTheList();
  SeedDevice("a", "a", 2, "box4");
  SeedDevice("a-2", "a", 2, "box4");
  SeedDevice("b", "b", 1, "fax1");
  SeedDevice("c", "c", 1, "box4");
  ComPtr<IDevices> devices = DevicesOf();
  // The place of the fault: the procedure and the number of its calls that go before it. The view
  // reads four records (a, a-2, b, c) and two types (box4, fax1), so 3 is the last record read and
  // 1 the last type read.
  const struct {
    uint32_t procedure;
    int after;
  } cases[] = {{103, 0}, {103, 2}, {103, 3}, {8, 0}, {8, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.procedure << " after " << c.after);
    ComPtr<IDevice> lone;
    ComPtr<IDevicesView> view;
    ExpectViewFailsAsLoneLoad(
        c.procedure, c.after, [&] { return devices->get_Item(Bstr("b"), lone.Put()); },
        [&] { return devices->get_CreateView(view.Put()); });
    // The same collection must work again straight after the failure, so nothing of the failed
    // read may be kept.
    ASSERT_EQ(devices->get_CreateView(view.Put()), S_OK) << TakeError().description;
  }
}

// A view loads its devices and their lines from the list it fetched where
// an entry came in the form the device's own read answers in at the master's
// level; it reads by key where the list lags or leads that form, and where
// two names differ only in letter case. Either way each device is byte for
// byte what it is when loaded alone: saved, it stores the same record.
TEST_F(DevicesTest, AViewLoadsFromItsListWhatTheDevicesOwnReadsWouldGiveAndReadsTheRest) {
  // One round: the master's level, the form its list answers in, the procedure that reads a single
  // record at that level, and how often the view should call it.
  const struct {
    int32_t level;
    std::optional<unsigned int> list_version;  // the master's level's, when not set
    uint32_t read_procedure;
    int reads;
  } cases[] = {
      {8, std::nullopt, 103, 2},  // the twins tw and TW
      {8, 0u, 103, 6},            // a a-2 a-3 b tw TW
      {7, std::nullopt, 103, 2},
      {6, std::nullopt, 103, 2},
      {6, 1u, 103, 6},
      {4, std::nullopt, 12, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " list " << c.list_version.value_or(9));
    // Runs twice in a round. The saves through the view change the store, and the devices loaded
    // alone have to start from the very same records.
    auto seed = [&] {
      server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
        h.compat_highest = c.level;
        h.admin.master.device_list_version = c.list_version;
        h.admin.master.devices.clear();
      });
      for (const char* name : {"a", "a-2", "a-3", "b", "tw", "TW"}) {
        const std::string text = name;
        const bool in_a = text.rfind("a", 0) == 0;
        SeedDevice(text, in_a ? "a" : text, in_a ? static_cast<short>(text == "a" ? 3 : text.back() - '0') : 1,
                   in_a ? "box4" : "fax1");
        // Fields wider than the older forms hold, and bytes after a NUL.
        server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
          ts_a_faxl_v1& d = h.admin.master.devices[text];
          zttest::SetText(d.get_external_line, "0123456789abc");
          zttest::SetText(d.number_prefix, "0123456789abcde");
          zttest::SetText(d.csi_prefix, "+49 30");
          zttest::SetText(d.comment, "front");
          // The text front ends at byte 5, so this byte lies behind its terminator. It shows
          // whether both ways of loading treat such leftovers alike.
          d.comment[20] = 'z';
          d.max_record_time = 60000;
        });
      }
    };
    seed();
    root_ = LoggedOnRoot();
    ASSERT_EQ(root_->get_Servers(servers_.Put()), S_OK);
    ComPtr<IDevices> devices = DevicesOf();
    const int before = Calls("vovor", c.read_procedure);
    ComPtr<IDevicesView> view;
    ASSERT_EQ(devices->get_CreateView(view.Put()), S_OK) << TakeError().description;
    // With a list in the right form only tw and TW are read, because names that differ in letter
    // case alone are not taken from the list. With another form all six records are read.
    EXPECT_EQ(Calls("vovor", c.read_procedure) - before, c.reads);
    std::vector<std::string> names;
    ComPtr<IDevice> device;
    for (view->get_GetFirst(device.Put()); device; view->get_GetNext(device.Put())) {
      names.push_back(Text(device.Get(), &IDevice::get_DeviceName));
      // Saving writes what the view loaded back to the master, where it can be compared byte by
      // byte. The lines of a are stored along with a itself.
      EXPECT_EQ(devices->Add(device.Get()), S_OK) << TakeError().description;
    }
    // The order is by byte value, so the capital TW comes first and tw last.
    EXPECT_EQ(names, (std::vector<std::string>{"TW", "a", "b", "tw"}));
    const auto from_view = StoredWireBytes(&zttest::MasterStore::devices, xdr_ts_a_faxl_v1);
    seed();
    // Repeats the saves from the restored records, this time with each device loaded by its key,
    // and with the same names in the same order.
    for (const std::string& name : names)
      EXPECT_EQ(devices->Add(Device(devices.Get(), name).Get()), S_OK) << TakeError().description;
    ExpectSameWireBytes(StoredWireBytes(&zttest::MasterStore::devices, xdr_ts_a_faxl_v1), from_view);
  }
}

// Three calls reach two programs on the device's own host. Comparing the whole log also shows that
// nothing else was asked of that host.
TEST_F(DevicesTest, TerminateEndsTheDriverAndStartStopReachTheDeviceServersLambda) {
  SeedDevice("fax-run", "fax-run", 1, "fax1");
  SeedDriver("fax-run", 4711);
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-run");
  EXPECT_EQ(device->Terminate(), S_OK) << TakeError().description;
  EXPECT_EQ(device->Start(), S_OK) << TakeError().description;
  EXPECT_EQ(device->Stop(), S_OK) << TakeError().description;
  EXPECT_EQ(Log(kDeviceHost), (std::vector<std::string>{"theta put_trstat fax-run=0", "lambda start_dev fax-run",
                                                         "lambda stop_dev fax-run"}));
}

// A driver the process list does not show has ended: one poll, then S_OK.
TEST_F(DevicesTest, TerminateOfADriverNotInTheProcessListEndsAfterOnePoll) {
  SeedDevice("fax-idle", "fax-idle", 1, "fax1");
  // The process list is not empty but shows a driver of another name, so the device has to be
  // looked up by name.
  SeedDriver("other", 4713);
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-idle");
  EXPECT_EQ(device->Terminate(), S_OK) << TakeError().description;
  EXPECT_EQ(Calls("lambda", 6, kDeviceHost), 1);
  EXPECT_EQ(Log(kDeviceHost), std::vector<std::string>{"theta put_trstat fax-idle=0"});
}

TEST_F(DevicesTest, ADriverThatNeverEndsGivesTheTimeOut) {
  SeedDevice("fax-hung", "fax-hung", 1, "fax1");
  SeedDriver("fax-hung", 4712);
  server().WithHost(kDeviceHost, [](zttest::HostState& h) { h.admin.theta.hung_drivers.push_back("fax-hung"); });
  // Cuts the wait to one second, which also appears in the error text. It has to be set before
  // Terminate is called.
  setenv("ZT_TERMINATE_SECONDS", "1", 1);
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-hung");
  EXPECT_EQ(device->Terminate(), E_FAIL);
  EXPECT_EQ(TakeError().description, "The driver of the device fax-hung did not end within 1 seconds");
  // The environment belongs to the whole process, so the value would carry over to later tests.
  // The checks above are EXPECTs, which do not leave the test, so this is reached even when one of
  // them fails.
  unsetenv("ZT_TERMINATE_SECONDS");
}

// Clearing the device role deletes data: every device is terminated, the
// device program stopped, every device deleted, then the role.
TEST_F(DevicesTest, ClearingTheDeviceRoleTerminatesAndDeletesEveryDeviceFirst) {
  SeedDevice("d1", "d1", 1, "fax1");
  SeedDevice("d2", "d2", 1, "fax1");
  SeedDevice("elsewhere", "elsewhere", 1, "fax1", "127.0.0.1");
  SeedDriver("d1", 100);
  SeedDriver("d2", 101);
  ComPtr<IServer> item = Item(kDeviceHost);
  // Changes only the object. The devices are terminated and deleted when the server is saved by
  // the Add that follows.
  ASSERT_EQ(item->put_IsDeviceServer(FALSE), S_OK);
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_FALSE(Stored("d1"));
  EXPECT_FALSE(Stored("d2"));
  EXPECT_TRUE(Stored("elsewhere"));
  EXPECT_EQ(StoredRoles(kDeviceHost), (Roles{true, false, false}));
  // The order matters: both drivers are told to end before the device program is stopped, the
  // devices are stopped while they are deleted, and the configuration is reloaded when all else is
  // done.
  EXPECT_EQ(Log(kDeviceHost), (std::vector<std::string>{"theta put_trstat d1=0", "theta put_trstat d2=0",
                                                         "lambda stop_proc theta", "lambda stop_dev d1",
                                                         "lambda stop_dev d2", "alpha reload_config"}));
  // On the master the devices go before the role. The last call writes the user role, which the
  // server keeps.
  EXPECT_EQ(Log(zttest::kHost, "vovor"),
            (std::vector<std::string>{"vovor del_faxl_new d1", "vovor del_faxl_new d2", "vovor del_theta 127.0.0.2",
                                      "vovor put_alpha 127.0.0.2"}));
}

// The master's refusal of a record, in the form of each level, with its text;
// the device stays new and nothing is stored.
TEST_F(DevicesTest, ARefusedRecordFailsTheSaveWithTheMastersReason) {
  // One round per form of the save call. The older one answers only yes or no, so the text can
  // merely suggest a reason. The newer one answers with a code, here 17, which is added to the
  // text.
  const struct {
    int level;
    uint32_t procedure;
    int32_t answer;
    std::string text;
  } cases[] = {
      {4, 11, 0, "Can not store the device.\r\nMaybe there are too many lines already configured"},
      {7, 102, 17, std::string("Can not store the device.\r\n") + "EC_17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = c.level; });
    root_ = LoggedOnRoot();
    ASSERT_EQ(root_->get_Servers(servers_.Put()), S_OK);
    ComPtr<IDevices> devices = DevicesOf();
    ComPtr<IDevice> device = Device(devices.Get(), "fax-refused");
    ASSERT_EQ(device->putref_DeviceType(Type("fax1").Get()), S_OK);
    // Refuses a single call, so the fault does not reach into the next round.
    server().SetFault("vovor", c.procedure, zttest::Fault::Refuse(c.answer).Times(1));
    EXPECT_EQ(devices->Add(device.Get()), E_FAIL);
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, c.text);
    EXPECT_EQ(error.source, "Device");
    // The object must not count itself as stored after a refusal, or a second attempt would treat
    // it as an existing device.
    LONG is_new = -1;
    EXPECT_EQ(device->get_IsNew(&is_new), S_OK);
    EXPECT_EQ(is_new, TRUE);
    EXPECT_FALSE(Stored("fax-refused"));
    EXPECT_EQ(Log(kDeviceHost), std::vector<std::string>{}) << "no restart after a refusal";
  }
}

// AutoRestart applies after the record is stored: an existing device is
// terminated and started, a new one only started. A driver missing from the
// process list counts as ended after one pause.
TEST_F(DevicesTest, AutoRestartOnSaveTerminatesAnExistingDeviceThenStartsIt) {
  SeedDevice("fax-old", "fax-old", 1, "fax1");
  const struct {
    const char* name;
    std::vector<std::string> log;
  } cases[] = {
      {"fax-old", {"theta put_trstat fax-old=0", "lambda start_dev fax-old"}},
      {"fax-new", {"lambda start_dev fax-new"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log of the host grows across the rounds, and each round compares the whole of it.
    server().WithHost(kDeviceHost, [](zttest::HostState& h) { h.admin.log.clear(); });
    // The poll counter is not reset with the log, so the round works with the difference.
    const int polls = Calls("lambda", 6, kDeviceHost);
    ComPtr<IDevices> devices = DevicesOf();
    ComPtr<IDevice> device = Device(devices.Get(), c.name);
    ASSERT_EQ(device->putref_DeviceType(Type("fax1").Get()), S_OK);
    ASSERT_EQ(device->put_AutoRestart(TRUE), S_OK);
    ASSERT_EQ(devices->Add(device.Get()), S_OK) << TakeError().description;
    EXPECT_TRUE(Stored(c.name));
    EXPECT_EQ(Log(kDeviceHost), c.log);
    // A log of two entries means that a termination came before the start, and this costs one
    // poll. The new device has only the start entry and must not poll at all.
    EXPECT_EQ(Calls("lambda", 6, kDeviceHost) - polls, c.log.size() == 2 ? 1 : 0) << "one poll of the process list";
  }
}

// A device that was never saved has nothing to stop or delete, so neither host may see a call. A
// stored primary is deleted first, followed by its lines in the order of their slots.
TEST_F(DevicesTest, DeletingANewDeviceSendsNothingAndAPrimaryTakesItsLinesWithIt) {
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> fresh = Device(devices.Get(), "fax-fresh");
  EXPECT_EQ(devices->Remove(fresh.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Log(zttest::kHost, "vovor"), std::vector<std::string>{});
  EXPECT_EQ(Log(kDeviceHost), std::vector<std::string>{});

  SeedDevice("box", "box", 3, "box4");
  SeedDevice("box-l2", "box", 2, "box4");
  SeedDevice("box-l3", "box", 3, "box4");
  ComPtr<IDevice> box = Device(devices.Get(), "box");
  ASSERT_EQ(devices->Remove(box.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Log(kDeviceHost), std::vector<std::string>{"lambda stop_dev box"}) << "only the primary is stopped";
  EXPECT_EQ(Log(zttest::kHost, "vovor"), (std::vector<std::string>{"vovor del_faxl_new box", "vovor del_faxl_new box-l2",
                                                                    "vovor del_faxl_new box-l3"}));
  for (const char* name : {"box", "box-l2", "box-l3"}) EXPECT_FALSE(Stored(name)) << name;
  // After the deletion the object is still usable, but as a new device, since its record no longer
  // exists.
  LONG is_new = -1;
  EXPECT_EQ(box->get_IsNew(&is_new), S_OK);
  EXPECT_EQ(is_new, TRUE);
}

// A server with every role and a child of each: Remove takes the children,
// stops the programs printer, device, user (the user role only for the exact
// "rpc"), deletes the roles and leaves an object that can be added again.
TEST_F(DevicesTest, RemovingASavedServerWithEveryRoleTakesItsChildrenAndStopsItsPrograms) {
  // The two rounds differ only in the letter case of the net type. The exact "rpc" also stops
  // alpha and sigma, the programs of the user role, while "RPC" leaves them alone.
  const struct {
    const char* net_type;
    std::vector<std::string> stops;
  } cases[] = {
      {"rpc", {"lambda stop_proc pi", "lambda stop_proc theta", "lambda stop_proc alpha", "lambda stop_proc sigma"}},
      {"RPC", {"lambda stop_proc pi", "lambda stop_proc theta"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.net_type);
    // Runs in each round, because the round before it has removed roles and children and written
    // the roles again.
    SeedRoles(kDeviceHost, Roles{true, true, true}, "every role", c.net_type);
    SeedDevice("d1", "d1", 1, "fax1");
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      ts_o_printer p{};
      zttest::SetText(p.name, "lp1");
      zttest::SetText(p.host, kDeviceHost);
      h.admin.master.printers["lp1"] = p;
      ts_o_user_rec u{};
      zttest::SetText(u.HostName, kDeviceHost);
      zttest::SetText(u.UserName, "anna");
      h.admin.master.users[{kDeviceHost, "anna"}] = u;
      // Each host has a log of its own, and both are emptied once the seeding is done, so the
      // comparisons see only the removal.
      h.admin.log.clear();
    });
    server().WithHost(kDeviceHost, [](zttest::HostState& h) {
      h.AddUser("anna", "pw-anna");
      h.admin.log.clear();
    });
    ComPtr<IServer> item = Item(kDeviceHost);
    ASSERT_EQ(servers_->Remove(item.Get()), S_OK) << TakeError().description;
    EXPECT_EQ(StoredRoles(kDeviceHost), Roles{});
    EXPECT_FALSE(Stored("d1"));
    const bool user_left = server().ReadHost<bool>(
        zttest::kHost, [](zttest::HostState& h) { return h.admin.master.users.count({kDeviceHost, "anna"}) > 0; });
    EXPECT_FALSE(user_left);
    const bool printer_left =
        server().ReadHost<bool>(zttest::kHost, [](zttest::HostState& h) { return h.admin.master.printers.count("lp1") > 0; });
    EXPECT_FALSE(printer_left);
    // The device is stopped before the programs of the roles, because children are removed first.
    std::vector<std::string> lambda = {"lambda stop_dev d1"};
    lambda.insert(lambda.end(), c.stops.begin(), c.stops.end());
    EXPECT_EQ(Log(kDeviceHost, "lambda"), lambda);
    const std::vector<std::string> deletes = {"vovor del_pi 127.0.0.2", "vovor del_theta 127.0.0.2",
                                              "vovor del_alpha 127.0.0.2"};
    std::vector<std::string> master = Log(zttest::kHost, "vovor");
    // Guards the step back by three entries below. A shorter log would put the iterator before the
    // beginning.
    ASSERT_GE(master.size(), 3u);
    // Only the end of the log is compared. What precedes it concerns the children, and the point
    // here is that the roles are deleted after them.
    EXPECT_EQ(std::vector<std::string>(master.end() - 3, master.end()), deletes) << "the roles go last";
    EXPECT_EQ(Flag(item.Get(), &IServer::get_IsNew), TRUE);
    // The roles stay set in the object although the master has none left. This is what lets the
    // same object be added again below and write all three.
    EXPECT_EQ(RolesOf(item.Get()), (Roles{true, true, true})) << "the object keeps its roles";

    // Added again, every role is new: written and started, no device yet.
    server().WithHost(kDeviceHost, [](zttest::HostState& h) { h.admin.log.clear(); });
    ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
    EXPECT_EQ(StoredRoles(kDeviceHost), (Roles{true, true, true}));
    // The programs start in another order than they were stopped: those of the user role first,
    // then the device and printer programs. For "RPC" none is started, not even those of the
    // device and printer role.
    const std::vector<std::string> starts =
        std::string(c.net_type) == "rpc"
            ? std::vector<std::string>{"lambda start_proc alpha", "lambda start_proc sigma", "lambda start_proc theta",
                                       "lambda start_proc pi"}
            : std::vector<std::string>{};
    EXPECT_EQ(Log(kDeviceHost, "lambda"), starts) << "a remote user server starts nothing here";
  }
}

// Another administrator removed a role already: its delete answers FALSE,
// the role is gone all the same, and the removal goes on with the others.
TEST_F(DevicesTest, RemovingAServerWhoseRoleWasRemovedElsewhereRemovesTheOthers) {
  SeedRoles(kDeviceHost, Roles{true, true, true});
  // The item is loaded before the roles disappear from the master, so it still believes in all
  // three and will ask for each to be deleted.
  ComPtr<IServer> item = Item(kDeviceHost);
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    h.admin.master.printer_servers.erase(kDeviceHost);
    h.admin.master.device_servers.erase(kDeviceHost);
  });
  ASSERT_EQ(servers_->Remove(item.Get()), S_OK) << TakeError().description;
  // The deletes that answered FALSE must not leave an error behind a call that reports success.
  EXPECT_FALSE(TakeError().present);
  EXPECT_EQ(StoredRoles(kDeviceHost), Roles{});
  // All three deletes are sent, although the first two find nothing. The user role, which does
  // still exist, comes last and would be missed if the removal stopped early.
  EXPECT_EQ(Log(zttest::kHost, "vovor"), (std::vector<std::string>{"vovor del_pi 127.0.0.2", "vovor del_theta 127.0.0.2",
                                                                    "vovor del_alpha 127.0.0.2"}));
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsNew), TRUE);
  // A retry removes nothing more and succeeds: the object is new.
  EXPECT_EQ(servers_->Remove(item.Get()), S_OK);
}

// Checks ownership in both directions: the collection alone keeps its server alive, and once the
// last reference is gone no object is left to hold the module.
TEST_F(DevicesTest, AClientOfTheCollectionKeepsItsServerAndReleasingAllFreesAll) {
  {
    ComPtr<IDevices> devices = DevicesOf();
    ComPtr<IServer> server;
    ASSERT_EQ(devices->get_Server(server.Put()), S_OK);
    server.Reset();
    // The fixture holds references too. They have to go, or they would keep the server alive by
    // themselves and the module from being unloadable at the end.
    root_.Reset();
    servers_.Reset();
    ComPtr<IServer> again;
    ASSERT_EQ(devices->get_Server(again.Put()), S_OK) << "the server lives";
    EXPECT_EQ(NameOf(again.Get()), kDeviceHost);
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
  }
  // The block above has ended, so its collection and its server are released. The answer turns
  // from S_FALSE to S_OK only if no object was leaked.
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace zt::admin::testing

namespace zt::admin::testing {
namespace {

// One refused call and what it should answer. The call is a plain function pointer, so a row can
// hold an instance of the templates below or a lambda without captures.
struct CheckCase {
  const char* what;
  HRESULT (*call)(IDevice*);
  HRESULT hr;
  const char* text;
};

// The setter and its value are template arguments, so each instance is an ordinary function of the
// device alone and fits CheckCase::call without capturing anything.
template <HRESULT (IDevice::*Put)(LONG), LONG Value>
HRESULT PutLong(IDevice* d) {
  return (d->*Put)(Value);
}
// The same for setters that take a SHORT. A separate template is needed because the member pointer
// type fixes the parameter type.
template <HRESULT (IDevice::*Put)(SHORT), SHORT Value>
HRESULT PutShort(IDevice* d) {
  return (d->*Put)(Value);
}
// Drops the value and returns only the HRESULT, for getters that are expected to refuse.
template <HRESULT (IDevice::*Get)(LONG*)>
HRESULT GetLong(IDevice* d) {
  LONG value = 0;
  return (d->*Get)(&value);
}

// Each check of the device properties with its text: the type "fax1" can
// fax, scan, print, receive and send (0x1d3) and take a line by dial
// strings, ground or flash and dial by tone or pulse (0x1b).
TEST_F(DevicesTest, EveryCheckGivesItsTextAndError) {
  SeedDevice("typed", "typed", 1, "fax1");
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> typed = Device(devices.Get(), "typed");
  // The rows run one after another on the same device, so a refused call must leave nothing behind
  // that disturbs the next. The numbers in the texts for VOICE and SMS are the capability bits
  // 0x800 and 0x2000, which 0x1d3 does not contain.
  const CheckCase cases[] = {
      {"EnableVOICE", &PutLong<&IDevice::put_EnableVOICE, TRUE>, E_INVALIDARG, "This feature is not available (800)"},
      {"EnableSMS", &PutLong<&IDevice::put_EnableSMS, TRUE>, E_INVALIDARG, "This feature is not available (2000)"},
      {"EnableSpeaker", &PutLong<&IDevice::put_EnableSpeaker, TRUE>, E_INVALIDARG, "This feature is not available"},
      {"EnableDID", &PutLong<&IDevice::put_EnableDID, TRUE>, E_INVALIDARG, "This feature is not available"},
      {"DialType 3", &PutShort<&IDevice::put_DialType, 3>, E_INVALIDARG, "Valid range for DialType is 0..2"},
      {"GetLineType 4", &PutShort<&IDevice::put_GetLineType, 4>, E_INVALIDARG, "Valid range for GetLineType is 0..3"},
      {"ScannerResolution 4", &PutShort<&IDevice::put_ScannerResolution, 4>, E_INVALIDARG,
       "The valid range for ScannerResolution is 0..3"},
      {"ConfiguredLines", &PutShort<&IDevice::put_ConfiguredLines, 2>, E_ACCESSDENIED,
       "This property is illegal for the selected DeviceType"},
      {"Devices of one line", [](IDevice* d) {
         ComPtr<IDevice> line;
         return d->get_Devices(2, line.Put());
       }, E_INVALIDARG, "A device of this type has not more than one line"},
      {"UserServer null", [](IDevice* d) { return d->putref_UserServer(nullptr); }, E_INVALIDARG,
       "You must specify a server as UserServer"},
      {"DeviceType null", [](IDevice* d) { return d->putref_DeviceType(nullptr); }, E_INVALIDARG,
       "You must specify a device type as DeviceType"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(typed.Get()), c.hr);
    // Taken once into a variable, because both the text and the source of the same error are
    // compared.
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, c.text);
    EXPECT_EQ(error.source, "Device");
  }
  LONG conf = -1;
  ASSERT_EQ(typed->get_DeviceConfSet(&conf), S_OK);
  // 0x2800 joins the bits 0x800 and 0x2000 of the two refused switches, so neither may have been
  // set before its check failed.
  EXPECT_EQ(conf & 0x2800, 0) << "a refused switch leaves its bits cleared";

  // A device without a type, and a switch turned off without any check.
  ComPtr<IDevice> untyped = Device(devices.Get(), "untyped");
  EXPECT_EQ(GetLong<&IDevice::get_CanScan>(untyped.Get()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You must specify a device type");
  // Turning a switch off asks for no capability and so needs no type, while reading CanScan just
  // above does.
  EXPECT_EQ(untyped->put_EnableScan(FALSE), S_OK);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"ZentraAX.Device", &clsid), S_OK);
  ComPtr<IDevice> stray;
  // Creates the object directly through COM, so no server has handed it out. It exists, but a call
  // that runs the checks finds it without its surroundings and refuses.
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDevice, stray.PutVoid()), S_OK);
  EXPECT_EQ(stray->put_EnableScan(FALSE), S_OK) << "FALSE runs no check, not even the hand-over";
  EXPECT_EQ(stray->put_EnableScan(TRUE), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "The only way to get a Device object is the\r\nServer.Devices property");
}

// The refusals of the linking setters, each with an object of the kind
// that is refused, and of a secondary device's type.
TEST_F(DevicesTest, LinksToObjectsThatDoNotFitAreRefusedWithTheirTexts) {
  // A device server without the user role, stored at the master. It shows that being an existing
  // server is not enough to serve as UserServer.
  SeedRoles("127.0.0.3", Roles{false, true, false});
  SeedDevice("box", "box", 1, "box4");
  SeedDevice("single", "single", 1, "fax1");
  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> box = Device(devices.Get(), "box");
  ComPtr<IDevice> single = Device(devices.Get(), "single");
  ComPtr<IDevice> line;
  ASSERT_EQ(box->get_Devices(2, line.Put()), S_OK) << TakeError().description;
  // A server under a host that was never seeded, so the item is a new one. It is refused with the
  // same text as a stored server without the user role.
  ComPtr<IServer> unknown = Item("127.0.0.8");
  ComPtr<IServer> device_only = Item("127.0.0.3");
  ComPtr<IDeviceType> no_type = Type("nosuch");
  const struct {
    const char* what;
    // Unlike the table of property checks, these calls need the objects of the test, so they are
    // lambdas that capture and need std::function to hold them.
    std::function<HRESULT()> call;
    HRESULT hr;
    const char* text;
  } cases[] = {
      {"a new server as UserServer", [&] { return single->putref_UserServer(unknown.Get()); }, E_INVALIDARG,
       "You must specify a existing server as UserServer"},
      {"a server without the user role", [&] { return single->putref_UserServer(device_only.Get()); }, E_INVALIDARG,
       "You must specify a existing server as UserServer"},
      {"a new type", [&] { return single->putref_DeviceType(no_type.Get()); }, E_INVALIDARG,
       "You must specify a existing device type as DeviceType"},
      {"the type of a secondary device", [&] { return line->putref_DeviceType(Type("fax1").Get()); },
       E_ACCESSDENIED, "This property is read only on a secondary device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.hr);
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, c.text);
    EXPECT_EQ(error.source, "Device");
  }
  // The refused links changed nothing.
  ComPtr<IDeviceType> type;
  // A setter that stored its link before checking it would still return the right error. Reading
  // type and user server back shows that the old links stayed in place.
  ASSERT_EQ(single->get_DeviceType(type.Put()), S_OK);
  ASSERT_TRUE(type);
  Bstr type_name;
  EXPECT_EQ(type->get_TypeName(type_name.Out()), S_OK);
  EXPECT_EQ(type_name.Text(), "fax1");
  ComPtr<IServer> user_server;
  ASSERT_EQ(single->get_UserServer(user_server.Put()), S_OK);
  EXPECT_EQ(NameOf(user_server.Get()), kDeviceHost);
}

// Reads the default dial type for two sets of line capabilities, then puts values whose stored
// form is a code and not the value itself.
TEST_F(DevicesTest, DialTypeDefaultsAndCodedNumbersReadBack) {
  // Offers only the dial method with the bit 0x10. With tone missing the default cannot be 1, so
  // the device has to report 2.
  SeedType("pulse", 1, 1, 0x3, 0x10);
  SeedDevice("tone", "tone", 1, "fax1");
  SeedDevice("pulsed", "pulsed", 1, "pulse");
  ComPtr<IDevices> devices = DevicesOf();
  const struct {
    const char* device;
    SHORT dial;
    LONG conf;
  } dials[] = {{"tone", 1, 0x8}, {"pulsed", 2, 0x10}};
  for (const auto& c : dials) {
    SCOPED_TRACE(c.device);
    // Neither device was given a dial type, yet both the number and the bits in the line
    // configuration must already show the default when the device is loaded.
    ComPtr<IDevice> device = Device(devices.Get(), c.device);
    SHORT dial = -1;
    LONG conf = -1;
    ASSERT_EQ(device->get_DialType(&dial), S_OK) << TakeError().description;
    ASSERT_EQ(device->get_LineConfSet(&conf), S_OK);
    EXPECT_EQ(dial, c.dial);
    EXPECT_EQ(conf, c.conf);
  }
  ComPtr<IDevice> device = Device(devices.Get(), "tone");
  SHORT resolution = -1;
  ASSERT_EQ(device->put_ScannerResolution(3), S_OK);
  ASSERT_EQ(device->get_ScannerResolution(&resolution), S_OK);
  EXPECT_EQ(resolution, 3);
  // The factor is kept in ten-thousandths: 0.5 is 5000 and 1.2345 is 12345. A value of 0.00001
  // would be a tenth of a unit, and it becomes one whole unit, 0.0001, and not zero. The row with
  // 1.1 shows that an even number of units is not raised by another one.
  const struct {
    double value;
    double read;
  } factors[] = {{0.5, 0.5}, {0.00001, 0.0001}, {1.2345, 1.2345}, {1.1, 1.1}};
  for (const auto& f : factors) {
    SCOPED_TRACE(f.value);
    double read = 0;
    ASSERT_EQ(device->put_AccountFactor(f.value), S_OK);
    ASSERT_EQ(device->get_AccountFactor(&read), S_OK);
    EXPECT_DOUBLE_EQ(read, f.read);
  }
  // Values that the stored number cannot take are refused by the setter: one below zero, and one
  // that would need 1e16 units.
  EXPECT_EQ(device->put_AccountFactor(-1.0), E_INVALIDARG);
  EXPECT_EQ(device->put_AccountFactor(1e12), E_INVALIDARG);
}

// The scanner user is found through the master and the user server, and a
// device that names one that is gone forgets it.
TEST_F(DevicesTest, TheScannerUserIsAnExistingUserOfAUserServer) {
  // A user has to be known in two places: the master's table, keyed by host and name, and the user
  // server itself, which is seeded next.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    ts_o_user_rec r{};
    zttest::SetText(r.HostName, kDeviceHost);
    zttest::SetText(r.UserName, "anna");
    h.admin.master.users[{kDeviceHost, "anna"}] = r;
  });
  server().WithHost(kDeviceHost, [](zttest::HostState& h) { h.AddUser("anna", "pw"); });
  ComPtr<IUsers> users;
  ASSERT_EQ(Item(kDeviceHost)->get_Users(users.Put()), S_OK) << TakeError().description;
  ComPtr<IUser> anna, nobody;
  ASSERT_EQ(users->get_Item(Bstr("anna"), anna.Put()), S_OK) << TakeError().description;
  // An unknown name gives a new user object and no error, which makes it the right candidate for
  // the refusal below.
  ASSERT_EQ(users->get_Item(Bstr("nobody"), nobody.Put()), S_OK) << TakeError().description;

  ComPtr<IDevices> devices = DevicesOf();
  ComPtr<IDevice> device = Device(devices.Get(), "fax-scan");
  ASSERT_EQ(device->putref_DeviceType(Type("fax1").Get()), S_OK) << TakeError().description;
  ComPtr<IUser> user;
  // Having no scanner user is a normal state: the getter succeeds and returns null.
  EXPECT_EQ(device->get_ScannerUser(user.Put()), S_OK);
  EXPECT_FALSE(user) << "no user named";
  EXPECT_EQ(device->putref_ScannerUser(nobody.Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "You must specify a existing user as ScannerUser");
  ASSERT_EQ(device->putref_ScannerUser(anna.Get()), S_OK) << TakeError().description;
  ASSERT_EQ(devices->Add(device.Get()), S_OK) << TakeError().description;
  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(Stored("fax-scan", &stored));
  // The record refers to the user by name and host, so both fields have to be written together.
  EXPECT_EQ(zttest::Text(stored.scanner_user_name), "anna");
  EXPECT_EQ(zttest::Text(stored.scanner_user_host), kDeviceHost);

  ComPtr<IDevice> again = Device(devices.Get(), "fax-scan");
  ASSERT_EQ(again->get_ScannerUser(user.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(user);
  Bstr name, host;
  EXPECT_EQ(user->get_UserName(name.Out()), S_OK);
  EXPECT_EQ(user->get_HostName(host.Out()), S_OK);
  EXPECT_EQ(name.Text(), "anna");
  EXPECT_EQ(host.Text(), kDeviceHost);
  // Null is allowed here and clears the link, unlike the type and the user server, where it is
  // refused. The save then has to empty both fields.
  ASSERT_EQ(again->putref_ScannerUser(nullptr), S_OK);
  ASSERT_EQ(devices->Add(again.Get()), S_OK) << TakeError().description;
  ASSERT_TRUE(Stored("fax-scan", &stored));
  EXPECT_EQ(zttest::Text(stored.scanner_user_name), "");
  EXPECT_EQ(zttest::Text(stored.scanner_user_host), "");

  // Named users that are gone: unknown to the master, or on a host that is
  // no server of the installation.
  const struct {
    const char* host;
    const char* name;
  } gone[] = {{kDeviceHost, "ghost"}, {"far-away", "anna"}};
  for (const auto& g : gone) {
    SCOPED_TRACE(std::string(g.name) + "@" + g.host);
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      // Changes the record behind the model's back, as if the user had been removed after the
      // device was saved.
      auto& d = h.admin.master.devices["fax-scan"];
      zttest::SetText(d.scanner_user_host, g.host);
      zttest::SetText(d.scanner_user_name, g.name);
    });
    ComPtr<IDevice> named = Device(devices.Get(), "fax-scan");
    // A user that cannot be found is not reported as an error. The getter returns null and also
    // clears the name in the object, which the save below then carries to the master.
    EXPECT_EQ(named->get_ScannerUser(user.Put()), S_OK) << TakeError().description;
    EXPECT_FALSE(user);
    EXPECT_FALSE(TakeError().present);
    ASSERT_EQ(devices->Add(named.Get()), S_OK) << TakeError().description;
    ASSERT_TRUE(Stored("fax-scan", &stored));
    EXPECT_EQ(zttest::Text(stored.scanner_user_name), "") << "the getter forgot the name";
    EXPECT_EQ(zttest::Text(stored.scanner_user_host), "");
  }
}

}  // namespace
}  // namespace zt::admin::testing
