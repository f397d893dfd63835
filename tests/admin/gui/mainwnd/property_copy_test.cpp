// What a paste carries: each property of a user, printer, device and gateway
// user given its own value on the source, pasted by keys, and read back
// from the target's records through a new logon.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <tuple>
#include <string>
#include <vector>

#include "admin/gui/shell/globals.h"
#include "platform/ui/forms/dump.h"
#include "tests/admin/gui/mainwnd/paste_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::admin::testing::Bstr;
using zt::admin::testing::TakeError;
using zt::com::ComPtr;

// Pairs the way a value is put on a source object with the way it is read back, plus the text the
// read must give. One list serves both ends of a test: Store runs each set on the source, saves it
// and fills in expected texts left empty, then after the paste ExpectCarried runs each read on the
// target and compares. Since every value is compared as text, strings, numbers and object
// references fit into one list. A test therefore builds its list first, stores it, opens the
// window, pastes, and only then compares.
template <class I>
struct Property {
  // Used in failure messages alone, to say which property was refused or came out different.
  std::string name;
  // Anything but S_OK makes Store stop before it saves the object.
  std::function<HRESULT(I*)> set;         // on the source
  std::function<std::string(I*)> read;    // on the target, as text
  // Empty is a marker and not a value: Store replaces it with what the saved source reads. A
  // property meant to arrive as empty text is therefore compared with the source and not with "".
  std::string expected;
};

// Builds a string property from the two accessors. The setter keeps the pointer value and not a
// copy of the characters, so the text must outlive the list, as the string literals passed here
// do. The expected text is a copy of its own.
template <class I>
Property<I> Text(const char* name, HRESULT (I::*get)(BSTR*), HRESULT (I::*put)(BSTR), const char* value) {
  // The temporary Bstr lives until the put call has returned, so the string stays valid for the
  // whole call.
  return {name, [put, value](I* o) { return (o->*put)(Bstr(value)); },
          [get](I* o) {
            Bstr text;
            // A failed read becomes a text of its own, so it turns up in the comparison beside the
            // property's name and the remaining properties are still checked.
            return SUCCEEDED((o->*get)(text.Out())) ? text.Text() : std::string("<failed>");
          },
          value};
}

// Callers name both template arguments, as in Number<IUser, SHORT>, because a plain literal such
// as 3 is an int and V could not be deduced both from it and from a SHORT accessor. With V named,
// the literal is converted.
template <class I, class V>
Property<I> Number(const char* name, HRESULT (I::*get)(V*), HRESULT (I::*put)(V), V value) {
  // The value is captured by copy, so the property does not depend on anything in the function
  // that built it.
  return {name, [put, value](I* o) { return (o->*put)(value); },
          [get](I* o) {
            V read{};
            // Both sides go through std::to_string for the same V, so the formats agree: an
            // AccountFactor of 3.0 is "3.000000" in the expected text and in the text read.
            return SUCCEEDED((o->*get)(&read)) ? std::to_string(read) : std::string("<failed>");
          },
          std::to_string(value)};
}

// An object-valued property, compared by the name of the object it names.
template <class I, class R>
Property<I> Reference(const char* name, HRESULT (I::*get)(R**), HRESULT (I::*putref)(R*),
                      std::function<ComPtr<R>()> object, std::function<std::string(R*)> name_of, std::string expected) {
  // The object is looked up when the setter runs, not when the list is built. Store calls the
  // setters while its logon is current, so the referenced object comes from the same logon as the
  // object that is changed. The returned ComPtr is a temporary that holds its reference until
  // putref has returned.
  return {name, [putref, object](I* o) { return (o->*putref)(object().Get()); },
          [get, name_of](I* o) {
            // Owns the reference the getter hands out and releases it when the lambda returns,
            // after name_of has taken the name as a string.
            ComPtr<R> read;
            if (FAILED((o->*get)(read.Put()))) return std::string("<failed>");
            // A read that succeeds without an object gives a text different from a failed read, so
            // the message tells a lost reference from an error.
            return read ? name_of(read.Get()) : std::string("<nothing>");
          },
          expected};
}

// Switches given TRUE.
template <class I>
void AddSetFlags(std::vector<Property<I>>& list,
                 std::initializer_list<std::tuple<const char*, HRESULT (I::*)(LONG*), HRESULT (I::*)(LONG)>> flags) {
  // Number is given its types by name so that the int literal 1 becomes a LONG; each switch is
  // then expected to read back as "1".
  for (auto [name, get, put] : flags) list.push_back(Number<I, LONG>(name, get, put, 1));
}

// Keeps the setter and the reader but drops the expected text. DeviceConfSet, for instance, is
// still set to 0x41, yet "65" is no longer expected, because switches set later in the list write
// into the same bits. Store then takes the expected text from the saved source.
template <class I>
Property<I> Derived(Property<I> p) {
  p.expected.clear();
  return p;
}

// Reads the naming property of a referenced object as text, for the name_of argument of Reference.
// A failure becomes "<failed>", as in the readers above.
template <class I>
std::string NameBy(I* object, HRESULT (I::*get)(BSTR*)) {
  Bstr text;
  return SUCCEEDED((object->*get)(text.Out())) ? text.Text() : std::string("<failed>");
}

// Holds one logon in root_ that all lookups share until it is reset; the reset is what makes the
// next lookup see the present records. The lookups are public because UserProperties and
// DeviceProperties are free functions whose lambdas call them through a reference to the test.
class PropertyCopyTest : public PasteTest {
 public:
  // A new logon's view of the installation, read from the servers.
  IAdministrator* Root() {
    // Logs on at the first use and again after each reset of root_; calls in between get the same
    // logon.
    if (!root_) root_ = LoggedOnRoot();
    return root_.Get();
  }
  // Finds a server by host name through the current logon. The checks are EXPECT and not ASSERT,
  // since gtest's ASSERT macros return without a value and cannot stand in a function that returns
  // one.
  ComPtr<IServer> ServerOf(const std::string& host) {
    // Called for its effect: it fills root_, which is used directly two lines below and may be
    // null after a reset.
    Root();
    ComPtr<IServers> servers;
    EXPECT_EQ(root_->get_Servers(servers.Put()), S_OK);
    ComPtr<IServer> found;
    EXPECT_EQ(servers->get_Item(Bstr(host), found.Put()), S_OK);
    return found;
  }
  // Fetches one object by key from a collection of a server, the collection being chosen by its
  // getter. Item occurs only in the return type and cannot be deduced, so callers name both types,
  // as in Of<IUsers, IUser>.
  template <class Items, class Item>
  ComPtr<Item> Of(const std::string& host, HRESULT (IServer::*collection)(Items**), const std::string& key) {
    ComPtr<Items> items;
    EXPECT_EQ((ServerOf(host).Get()->*collection)(items.Put()), S_OK);
    ComPtr<Item> found;
    EXPECT_EQ(items->get_Item(Bstr(key), found.Put()), S_OK);
    return found;
  }
  ComPtr<IUser> UserOf(const std::string& host, const std::string& name) {
    return Of<IUsers, IUser>(host, &IServer::get_Users, name);
  }
 protected:
  // Sets the properties on the stored object and saves it. A property whose
  // expected value is left empty expects what the stored source reads (a
  // bit set that the switches also write).
  template <class Items, class Item>
  void Store(const std::string& host, HRESULT (IServer::*collection)(Items**), const std::string& key,
             std::vector<Property<Item>>& properties) {
    ComPtr<Items> items;
    ASSERT_EQ((ServerOf(host).Get()->*collection)(items.Put()), S_OK);
    ComPtr<Item> object;
    ASSERT_EQ(items->get_Item(Bstr(key), object.Put()), S_OK);
    // The setters run in list order, which matters where a later property writes into the same
    // bits as an earlier one. The first refusal ends Store before Add, so nothing half set is
    // saved.
    for (const auto& p : properties) ASSERT_EQ(p.set(object.Get()), S_OK) << p.name << ": " << TakeError().description;
    ASSERT_EQ(items->Add(object.Get()), S_OK) << TakeError().description;
    // Drops the logon the changes were made through, so that the lookup below logs on anew and
    // reads what was saved, not the objects just changed.
    root_.Reset();
    ComPtr<Item> stored = Of<Items, Item>(host, collection, key);
    // Only expected texts left empty are filled; a value given in the list stays as it is, even if
    // the saved source reads differently.
    for (auto& p : properties)
      if (p.expected.empty()) p.expected = p.read(stored.Get());
    // Without this second reset the lookups after the paste would go through a logon made before
    // it, which might not show the pasted object.
    root_.Reset();
  }
  // Checks each property with EXPECT, so one run names every property that was lost. The ASSERT on
  // the target leaves this function alone, not the calling test.
  template <class Item>
  static void ExpectCarried(Item* target, const std::vector<Property<Item>>& properties) {
    ASSERT_TRUE(target);
    for (const auto& p : properties) EXPECT_EQ(p.read(target), p.expected) << p.name;
  }

  // Null means that the next Root() logs on. Store leaves it null.
  ComPtr<IAdministrator> root_;
};

// The lambdas keep a reference to the test, so the list must not outlive it. The device "scan1",
// the user "bert" and the printer "lp1" must be on kLocal before Store runs the setters, because
// the references are looked up there by these names.
std::vector<Property<IUser>> UserProperties(PropertyCopyTest& t) {
  auto user_name = [](IUser* u) { return NameBy(u, &IUser::get_UserName); };
  std::vector<Property<IUser>> list = {
      Text("Comment", &IUser::get_Comment, &IUser::put_Comment, "the comment"),
      Text("Barcode", &IUser::get_Barcode, &IUser::put_Barcode, "BC17"),
      Number<IUser, SHORT>("AdminPriority", &IUser::get_AdminPriority, &IUser::put_AdminPriority, 3),
      Number<IUser, SHORT>("Priority", &IUser::get_Priority, &IUser::put_Priority, 2),
      Text("TSI", &IUser::get_TSI, &IUser::put_TSI, "+49 30 1"),
      Text("CPI", &IUser::get_CPI, &IUser::put_CPI, "3012"),
      Text("Headline", &IUser::get_Headline, &IUser::put_Headline, "the headline"),
      Reference<IUser, IDevice>(
          "Scanner", &IUser::get_Scanner, &IUser::putref_Scanner,
          [&t] { return t.Of<IDevices, IDevice>(kLocal, &IServer::get_Devices, "scan1"); },
          [](IDevice* d) { return NameBy(d, &IDevice::get_DeviceName); }, "scan1"),
      Number<IUser, SHORT>("Resolution", &IUser::get_Resolution, &IUser::put_Resolution, 1),
      Reference<IUser, IUser>(
          "Substitute", &IUser::get_Substitute, &IUser::putref_Substitute, [&t] { return t.UserOf(kLocal, "bert"); },
          user_name, "bert"),
      Number<IUser, LONG>("KeepCopy", &IUser::get_KeepCopy, &IUser::put_KeepCopy, 1),
      Text("MailAddress", &IUser::get_MailAddress, &IUser::put_MailAddress, "anna@example.org"),
      Reference<IUser, IPrinter>(
          "Printer", &IUser::get_Printer, &IUser::putref_Printer,
          [&t] { return t.Of<IPrinters, IPrinter>(kLocal, &IServer::get_Printers, "lp1"); },
          [](IPrinter* p) { return NameBy(p, &IPrinter::get_PrinterName); }, "lp1"),
      Text("PhoneSignalNumber", &IUser::get_PhoneSignalNumber, &IUser::put_PhoneSignalNumber, "0815"),
  };
  // The notification switches, set (the single voice and light bits have a
  // test of their own).
  AddSetFlags<IUser>(list, {
           {"MailIfNewReceived", &IUser::get_MailIfNewReceived, &IUser::put_MailIfNewReceived},
           {"MailIfSendFailed", &IUser::get_MailIfSendFailed, &IUser::put_MailIfSendFailed},
           {"MailIfSendSucceeded", &IUser::get_MailIfSendSucceeded, &IUser::put_MailIfSendSucceeded},
           {"PrintIfNewReceived", &IUser::get_PrintIfNewReceived, &IUser::put_PrintIfNewReceived},
           {"PrintIfSendFailed", &IUser::get_PrintIfSendFailed, &IUser::put_PrintIfSendFailed},
           {"PrintIfSendSucceeded", &IUser::get_PrintIfSendSucceeded, &IUser::put_PrintIfSendSucceeded},
           {"EquipIfNewReceived", &IUser::get_EquipIfNewReceived, &IUser::put_EquipIfNewReceived},
           {"EquipIfSendFailed", &IUser::get_EquipIfSendFailed, &IUser::put_EquipIfSendFailed},
           {"EquipIfSendSucceeded", &IUser::get_EquipIfSendSucceeded, &IUser::put_EquipIfSendSucceeded},
       });
  // Each index gets a number of its own, index 3 for example 103, so two backgrounds that change
  // places are noticed. The lambdas copy index, since they run long after the loop has ended.
  for (SHORT index = 0; index <= 9; ++index)
    list.push_back({"Background(" + std::to_string(index) + ")",
                    [index](IUser* u) { return u->put_Background(index, 100 + index); },
                    [index](IUser* u) {
                      LONG id = 0;
                      return SUCCEEDED(u->get_Background(index, &id)) ? std::to_string(id) : std::string("<failed>");
                    },
                    std::to_string(100 + index)});
  return list;
}

// Copies with 'C', so the target must have every property and the source must keep them all. Both
// ends are checked against the same list.
TEST_F(PropertyCopyTest, AUserCarriesEveryPropertyOfItsList) {
  SeedUser(kLocal, "anna");
  // The objects the list refers to are seeded before Store: "bert" as the substitute, "lp1" as the
  // printer and "scan1" as the scanner.
  SeedUser(kLocal, "bert");
  SeedPrinterWith("lp1", kLocal, "");
  SeedLine("scan1", "scan1", 1, "fax1", kLocal);
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.devices["scan1"].device_conf = 0x10; });
  auto properties = UserProperties(*this);
  // Stored before Open, so the window comes up with the values already in the records.
  Store<IUsers, IUser>(kLocal, &IServer::get_Users, "anna", properties);
  Open();
  // The node's Key is the host name followed by the kind, here the user list of kLocal.
  Take(std::string(kLocal) + "Users", "anna", 'C');
  PasteOn(std::string(kOther) + "Users");
  ExpectCarried(UserOf(kOther, "anna").Get(), properties);
  ExpectCarried(UserOf(kLocal, "anna").Get(), properties);
}

// Each user has a signal number and a single bit set, voice for one and light for the other. Were
// the two bits carried as a pair, the wrong one would arrive with it, which the checks on the bits
// left off are there to notice.
TEST_F(PropertyCopyTest, VoiceOrLightAloneArrivesAsItWas) {
  SeedUser(kLocal, "anna");
  SeedUser(kLocal, "bert");
  std::vector<Property<IUser>> sources[] = {
      {Text("PhoneSignalNumber", &IUser::get_PhoneSignalNumber, &IUser::put_PhoneSignalNumber, "0815"),
       Number<IUser, LONG>("VoiceIfNewReceived", &IUser::get_VoiceIfNewReceived, &IUser::put_VoiceIfNewReceived, 1)},
      {Text("PhoneSignalNumber", &IUser::get_PhoneSignalNumber, &IUser::put_PhoneSignalNumber, "0815"),
       Number<IUser, LONG>("LightIfSendFailed", &IUser::get_LightIfSendFailed, &IUser::put_LightIfSendFailed, 1)},
  };
  Store<IUsers, IUser>(kLocal, &IServer::get_Users, "anna", sources[0]);
  Store<IUsers, IUser>(kLocal, &IServer::get_Users, "bert", sources[1]);
  Open();
  // Each user is cut and pasted before the next is taken, so the second round starts from a source
  // list that has already lost a user.
  for (const char* name : {"anna", "bert"}) {
    Take(std::string(kLocal) + "Users", name, 'X');
    PasteOn(std::string(kOther) + "Users");
  }
  ComPtr<IUser> anna = UserOf(kOther, "anna"), bert = UserOf(kOther, "bert");
  ExpectCarried(anna.Get(), sources[0]);
  ExpectCarried(bert.Get(), sources[1]);
  // Nothing else set: the other bits and the pairs stay off.
  const std::vector<Property<IUser>> off = {
      Number<IUser, LONG>("LightIfNewReceived", &IUser::get_LightIfNewReceived, &IUser::put_LightIfNewReceived, 0),
      Number<IUser, LONG>("EquipIfNewReceived", &IUser::get_EquipIfNewReceived, &IUser::put_EquipIfNewReceived, 0),
      Number<IUser, LONG>("VoiceIfSendFailed", &IUser::get_VoiceIfSendFailed, &IUser::put_VoiceIfSendFailed, 0),
  };
  // The setters in this list never run, as it is not given to Store; only the reads and the
  // expected "0" count.
  ExpectCarried(anna.Get(), off);
}

// Covers two ways a paste ends: the printer is cut and read back through objects on the other
// server, the gateway user is copied from one gateway to another and must then stand in both.
TEST_F(PropertyCopyTest, APrinterAndAGatewayUserCarryTheirLists) {
  SeedPrinterWith("lp1", kLocal, "");
  std::vector<Property<IPrinter>> printer = {
      Text("Comment", &IPrinter::get_Comment, &IPrinter::put_Comment, "second floor"),
      Number<IPrinter, SHORT>("PrinterType", &IPrinter::get_PrinterType, &IPrinter::put_PrinterType, 8),
      Number<IPrinter, SHORT>("PaperSize", &IPrinter::get_PaperSize, &IPrinter::put_PaperSize, 2),
      Number<IPrinter, SHORT>("SplitPage", &IPrinter::get_SplitPage, &IPrinter::put_SplitPage, 5),
      Text("FilterCommand", &IPrinter::get_FilterCommand, &IPrinter::put_FilterCommand, "lpr -Pq"),
  };
  Store<IPrinters, IPrinter>(kLocal, &IServer::get_Printers, "lp1", printer);
  // Seeded before Open, so that the gateway's list has the row that is clicked further down.
  SeedGatewayUser("SMTP", "anna@example.org", "4711");
  Open();
  Take(std::string(kLocal) + "Printers", "lp1", 'X');
  PasteOn(std::string(kOther) + "Printers");
  ExpectCarried(Of<IPrinters, IPrinter>(kOther, &IServer::get_Printers, "lp1").Get(), printer);
  ShowNode("SMTP");
  ClickRow("anna@example.org");
  Ctrl('C');
  PasteOn("NOTES");
  EXPECT_EQ(StoredExtension("NOTES", "anna@example.org"), "4711");
  EXPECT_EQ(StoredExtension("SMTP", "anna@example.org"), "4711") << "a copy keeps the source";
}

TEST_F(PropertyCopyTest, APropertyTheTargetRefusesIsSkippedAndTheOthersArrive) {
  // A printer type this program does not know, written by another client.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    // The record is written straight into the host's table, past the setters that the other tests
    // use. The braces zero the fields that are not filled here.
    ts_o_printer p{};
    zttest::SetText(p.name, "lp2");
    zttest::SetText(p.host, kLocal);
    zttest::SetText(p.comment, "odd one");
    zttest::SetText(p.filter, "lpr -Podd");
    // Differs from the 0 expected after the paste, so a type that was carried over cannot pass for
    // the new printer's own.
    p.type = 99;
    p.paper_size = 2;
    p.split_page = 12;
    h.admin.master.printers["lp2"] = p;
  });
  Open();
  Take(std::string(kLocal) + "Printers", "lp2", 'C');
  PasteOn(std::string(kOther) + "Printers");
  const ts_o_printer stored = server().ReadHost<ts_o_printer>(
      zttest::kHost, [](zttest::HostState& h) { return h.admin.master.printers["lp2"]; });
  // The record is found by the printer's name alone, so this host is what shows that the paste
  // wrote it: the comment, paper size and filter would read the same in the seeded record.
  EXPECT_EQ(zttest::Text(stored.host), kOther);
  EXPECT_EQ(zttest::Text(stored.comment), "odd one");
  EXPECT_EQ(stored.type, 0) << "refused, so the new printer's own";
  EXPECT_EQ(stored.paper_size, 2);
  EXPECT_EQ(stored.split_page, 12);
  EXPECT_EQ(zttest::Text(stored.filter), "lpr -Podd");
}

std::vector<Property<IDevice>> DeviceProperties(PropertyCopyTest& t) {
  using D = IDevice;
  // DeviceType stands first, so all later values are set on a device that already has the type
  // "fax2". As in the user list, the lambdas refer to the test and look their objects up only when
  // the setter runs.
  std::vector<Property<IDevice>> list = {
      Reference<D, IDeviceType>(
          "DeviceType", &D::get_DeviceType, &D::putref_DeviceType,
          [&t] {
            // Device types come from the root and not from a server, so this lookup goes through
            // Root() instead of Of.
            ComPtr<IDeviceTypes> types;
            EXPECT_EQ(t.Root()->get_DeviceTypes(types.Put()), S_OK);
            ComPtr<IDeviceType> type;
            EXPECT_EQ(types->get_Item(Bstr("fax2"), type.Put()), S_OK);
            return type;
          },
          [](IDeviceType* type) { return NameBy(type, &IDeviceType::get_TypeName); }, "fax2"),
      Number<D, SHORT>("DialType", &D::get_DialType, &D::put_DialType, 1),
      Number<D, double>("AccountFactor", &D::get_AccountFactor, &D::put_AccountFactor, 3.0),
      Text("AccountUnit", &D::get_AccountUnit, &D::put_AccountUnit, "EUR"),
      Text("CalledPartyNumber", &D::get_CalledPartyNumber, &D::put_CalledPartyNumber, "301"),
      Text("CalledPartySubaddress", &D::get_CalledPartySubaddress, &D::put_CalledPartySubaddress, "302"),
      Text("CallingPartyNumber", &D::get_CallingPartyNumber, &D::put_CallingPartyNumber, "303"),
      Text("CallingPartySubaddress", &D::get_CallingPartySubaddress, &D::put_CallingPartySubaddress, "304"),
      Text("Comment", &D::get_Comment, &D::put_Comment, "the device"),
      Derived(Number<D, LONG>("DeviceConfSet", &D::get_DeviceConfSet, &D::put_DeviceConfSet, 0x41)),
      Text("ExtraParameters", &D::get_ExtraParameters, &D::put_ExtraParameters, "-x 1"),
      Text("GetExternalLine", &D::get_GetExternalLine, &D::put_GetExternalLine, "0"),
      Text("GetInternalLine", &D::get_GetInternalLine, &D::put_GetInternalLine, "9"),
      Number<D, SHORT>("GetLineType", &D::get_GetLineType, &D::put_GetLineType, 1),
      Text("Headline", &D::get_Headline, &D::put_Headline, "the headline"),
      Derived(Number<D, LONG>("LineConfSet", &D::get_LineConfSet, &D::put_LineConfSet, 0x9)),
      Number<D, SHORT>("MaxDigits", &D::get_MaxDigits, &D::put_MaxDigits, 6),
      Number<D, SHORT>("MinDigits", &D::get_MinDigits, &D::put_MinDigits, 2),
      Text("NumberPrefix", &D::get_NumberPrefix, &D::put_NumberPrefix, "030"),
      Text("CsiPrefix", &D::get_CsiPrefix, &D::put_CsiPrefix, "+49"),
      Text("PhysicalDevice", &D::get_PhysicalDevice, &D::put_PhysicalDevice, "/dev/ttyS1"),
      Reference<D, IUser>(
          "ScannerUser", &D::get_ScannerUser, &D::putref_ScannerUser, [&t] { return t.UserOf(kLocal, "bert"); },
          [](IUser* u) { return NameBy(u, &IUser::get_UserName); }, "bert"),
      Number<D, SHORT>("ScannerPageWait", &D::get_ScannerPageWait, &D::put_ScannerPageWait, 7),
      Number<D, SHORT>("ScannerResolution", &D::get_ScannerResolution, &D::put_ScannerResolution, 2),
      Number<D, SHORT>("ScannerTimeout", &D::get_ScannerTimeout, &D::put_ScannerTimeout, 30),
      Number<D, SHORT>("SkipDigits", &D::get_SkipDigits, &D::put_SkipDigits, 1),
      Text("TSI", &D::get_TSI, &D::put_TSI, "+49 30 2"),
      Reference<D, IServer>(
          "UserServer", &D::get_UserServer, &D::putref_UserServer, [&t] { return t.ServerOf(kOther); },
          [](IServer* server) { return NameBy(server, &IServer::get_HostName); }, kOther),
      Number<D, SHORT>("WaitDigitTimeout", &D::get_WaitDigitTimeout, &D::put_WaitDigitTimeout, 5),
  };
  // Appended last, so the switches are set after DeviceConfSet (0x41) and LineConfSet (0x9) and
  // write into those sets. That is why these two are Derived and take their expected text from the
  // saved device.
  AddSetFlags<D>(list, {
           {"EnableDebugFeature1", &D::get_EnableDebugFeature1, &D::put_EnableDebugFeature1},
           {"EnableDebugFeature2", &D::get_EnableDebugFeature2, &D::put_EnableDebugFeature2},
           {"EnableDID", &D::get_EnableDID, &D::put_EnableDID},
           {"EnablePrint", &D::get_EnablePrint, &D::put_EnablePrint},
           {"EnableJournalPrint", &D::get_EnableJournalPrint, &D::put_EnableJournalPrint},
           {"EnableReceive", &D::get_EnableReceive, &D::put_EnableReceive},
           {"EnableReceiveHardcopy", &D::get_EnableReceiveHardcopy, &D::put_EnableReceiveHardcopy},
           {"EnableScan", &D::get_EnableScan, &D::put_EnableScan},
           {"EnableSend", &D::get_EnableSend, &D::put_EnableSend},
           {"EnableSendHardcopy", &D::get_EnableSendHardcopy, &D::put_EnableSendHardcopy},
           {"EnableSpeaker", &D::get_EnableSpeaker, &D::put_EnableSpeaker},
       });
  return list;
}

TEST_F(PropertyCopyTest, ADeviceCarriesEveryPropertyOfItsList) {
  // Types that can do everything, so that every switch may be set.
  SeedType("fax1", 1, 1, 0x7FFFFFFF, 0x7FFFFFFF);
  // Both types are needed: the line is seeded with "fax1" and the list changes it to "fax2", so a
  // type that was not carried would show.
  SeedType("fax2", 1, 1, 0x7FFFFFFF, 0x7FFFFFFF);
  // The list's ScannerUser refers to this user.
  SeedUser(kLocal, "bert");
  SeedLine("fax-a", "fax-a", 1, "fax1", kLocal);
  auto properties = DeviceProperties(*this);
  Store<IDevices, IDevice>(kLocal, &IServer::get_Devices, "fax-a", properties);
  Open();
  Take(std::string(kLocal) + "Devices", "fax-a", 'C');
  PasteOn(std::string(kOther) + "Devices");
  ExpectCarried(Of<IDevices, IDevice>(kOther, &IServer::get_Devices, "fax-a").Get(), properties);
}

using PinCopyTest = zt::admin::testing::WithTraceFile<PropertyCopyTest>;

// The pin cannot be checked with ExpectCarried, because reading it through the object gives empty
// text. The stored record on the target host is read instead, and then the object, the trace file
// and the window are checked for not showing it.
TEST_F(PinCopyTest, AMovedUsersPinArrivesAndShowsNowhere) {
  SeedUser(kLocal, "anna");
  // The expected text is not empty, so Store does not read the pin back.
  std::vector<Property<IUser>> pin_code = {Text("PinCode", &IUser::get_PinCode, &IUser::put_PinCode, "4711")};
  Store<IUsers, IUser>(kLocal, &IServer::get_Users, "anna", pin_code);
  frmMain& w = Open();
  Take(std::string(kLocal) + "Users", "anna", 'X');
  PasteOn(std::string(kOther) + "Users");
  EXPECT_EQ(server().ReadHost<std::string>(kOther, [](zttest::HostState& h) { return h.user_config["anna"]["PINCODE"]; }),
            "4711");
  // A cut moves the user, so the source server must no longer have it.
  EXPECT_FALSE(OnUserServer(kLocal, "anna"));
  ComPtr<IUser> moved = UserOf(kOther, "anna");
  ASSERT_TRUE(moved);
  Bstr pin;
  // The result code is left unchecked; what counts is that no text comes out.
  moved->get_PinCode(pin.Out());
  EXPECT_EQ(pin.Text(), "");
  EXPECT_EQ(TraceText().find("4711"), std::string::npos);
  // Dumped after the paste, when the window has handled the pin.
  EXPECT_EQ(zt::ui::DumpWindow(w).find("4711"), std::string::npos);
}

}  // namespace
}  // namespace zt::admin::gui::testing
