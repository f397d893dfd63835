// User over real RPC: its two records and four values loaded, changed and
// saved, the notification rules and checks, remote users, deletion, the
// password change, the substitute, and the PIN that never comes back.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::testing {
namespace {

// Gives anna a master record with a comment, a local record with a printer and a mail address, and
// two stored values. bob is left bare, for tests of missing targets, and carl lives at the first
// host, for tests that cross servers. anna_ is fetched after the seeding, so that it loads all of
// this.
class UserTest : public UsersTest {
 protected:
  void SetUp() override {
    UsersTest::SetUp();
    SeedUser(zttest::kSecondHost, "anna", "Anna M.");
    SeedUser(zttest::kSecondHost, "bob");
    SeedUser(zttest::kHost, "carl");
    server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) {
      ts_a_user_rec& r = h.users["anna"].record;
      zttest::SetText(r.Printer, "lp1");
      zttest::SetText(r.MailAddress, "anna@example.org");
      r.Resolution = 5;
      // The bit that MailIfNewReceived reads. It needs the mail address set above, because a save
      // with a mail notification and no address is refused.
      r.NotifyFlags = 0x020;
      r.UserValue2 = 77;
      zttest::SetText(r.UserText, "kept");
    });
    SetUserValue(zttest::kSecondHost, "anna", "TSI", "+49 30 1");
    SetUserValue(zttest::kSecondHost, "anna", "PINCODE", "8642");
    anna_ = UserOf(zttest::kSecondHost, "anna");
    ASSERT_TRUE(anna_);
  }
  ComPtr<IUsers> Users2() { return UsersOf(zttest::kSecondHost); }

  ComPtr<IUser> anna_;
};

TEST_F(UserTest, LoadReadsBothRecordsAndTheValues) {
  EXPECT_EQ(NameOf(anna_.Get()), "anna");
  EXPECT_EQ(Text(anna_.Get(), &IUser::get_Comment), "Anna M.");
  EXPECT_EQ(Text(anna_.Get(), &IUser::get_HostName), zttest::kSecondHost);
  EXPECT_EQ(Text(anna_.Get(), &IUser::get_MailAddress), "anna@example.org");
  EXPECT_EQ(Text(anna_.Get(), &IUser::get_TSI), "+49 30 1");
  // No HEADLINE was seeded for anna; a value the server does not have reads as empty text and does
  // not fail the load.
  EXPECT_EQ(Text(anna_.Get(), &IUser::get_Headline), "");
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_MailIfNewReceived), 1);
  SHORT resolution = -1;
  EXPECT_EQ(anna_->get_Resolution(&resolution), S_OK);
  EXPECT_EQ(resolution, 2) << "code 5 is halftone";
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_IsNew), FALSE);
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_IsRemote), 0);
}

TEST_F(UserTest, ChangesReachBothRecordsAndTheValuesAtAdd) {
  // Longer than the master's field on purpose: of the 40 characters 30 are stored, and neither the
  // setter nor Add complains.
  ASSERT_EQ(anna_->put_Comment(Bstr(std::string(40, 'c'))), S_OK);
  // KeepCopy is a yes or no, so the 5 is folded to 1 before it reaches the master's record.
  ASSERT_EQ(anna_->put_KeepCopy(5), S_OK);
  ASSERT_EQ(anna_->put_Barcode(Bstr("abc")), S_OK);
  ASSERT_EQ(anna_->put_AdminPriority(-3), S_OK);
  ASSERT_EQ(anna_->put_Resolution(1), S_OK);
  ASSERT_EQ(anna_->put_Background(9, 4711), S_OK);
  ASSERT_EQ(anna_->put_Priority(7), S_OK);
  ASSERT_EQ(anna_->put_PhoneSignalNumber(Bstr("0301234")), S_OK);
  ASSERT_EQ(anna_->put_EquipIfSendFailed(1), S_OK);
  ASSERT_EQ(anna_->put_Headline(Bstr("Anna's fax")), S_OK);
  // A null text counts as an empty one. Add still writes the value, so the server ends up with an
  // empty CPI and not with a missing one.
  ASSERT_EQ(anna_->put_CPI(nullptr), S_OK);
  ComPtr<IUsers> users = Users2();
  // The setters above changed just the object. This one call writes the master's record, the local
  // record at the user server and the separate values, which are checked one after the other
  // below.
  ASSERT_EQ(users->Add(anna_.Get()), S_OK) << TakeError().description;

  const ts_o_user_rec master = MasterRecord(zttest::kSecondHost, "anna");
  EXPECT_EQ(zttest::Text(master.Comment), std::string(30, 'c'));
  EXPECT_EQ(master.KeepCopy, 1);
  EXPECT_EQ(zttest::Text(master.Barcode), "656667");
  EXPECT_EQ(master.AdminPriority, -3);
  const ts_a_user_rec local = LocalRecord(zttest::kSecondHost, "anna");
  EXPECT_EQ(local.Resolution, 1);
  EXPECT_EQ(local.Background[9], 4711);
  EXPECT_EQ(local.Priority, 7);
  // EquipIfSendFailed adds 0x480, the voice bit and the light bit together. The mail bit 0x020
  // loaded from the record has to survive beside them.
  EXPECT_EQ(local.NotifyFlags, 0x020 | 0x480);
  EXPECT_EQ(local.UserValue2, 77) << "fields no property shows are carried unchanged";
  EXPECT_EQ(zttest::Text(local.UserText), "kept");
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "HEADLINE"), "Anna's fax");
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "CPI"), "");
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "PINCODE"), "8642") << "the PIN read at Load is written back";

  // Fetches the user anew, so the answers come from what was saved and not from the state still
  // held in anna_. The barcode has to turn back from 656667 to abc on the way.
  ComPtr<IUser> again = UserItem(users.Get(), "anna");
  EXPECT_EQ(Text(again.Get(), &IUser::get_Barcode), "abc");
  EXPECT_EQ(Long(again.Get(), &IUser::get_EquipIfSendFailed), 1);
}

// The Equip properties have no bit of their own. Reading one gives 1 when voice and light are both
// set, so voice alone reads as 0; writing one sets or clears the two together.
TEST_F(UserTest, EquipmentFlagsArePairsOfVoiceAndLight) {
  ASSERT_EQ(anna_->put_VoiceIfNewReceived(1), S_OK);
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_EquipIfNewReceived), 0) << "voice alone";
  ASSERT_EQ(anna_->put_EquipIfNewReceived(1), S_OK);
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_VoiceIfNewReceived), 1);
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_LightIfNewReceived), 1);
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_EquipIfNewReceived), 1);
  ASSERT_EQ(anna_->put_EquipIfNewReceived(0), S_OK);
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_VoiceIfNewReceived), 0);
  EXPECT_EQ(Long(anna_.Get(), &IUser::get_LightIfNewReceived), 0);
}

TEST_F(UserTest, ResolutionAndBackgroundRefuseWhatTheRecordCannotHold) {
  // Written straight into the record, as the setter would refuse the value, and before bob is
  // fetched, so that his object loads it.
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.users["bob"].record.Resolution = 3; });
  ComPtr<IUser> bob = UserOf(zttest::kSecondHost, "bob");
  SHORT resolution = -1;
  EXPECT_EQ(bob->get_Resolution(&resolution), S_OK);
  EXPECT_EQ(resolution, 0) << "an unknown code reads as normal";
  // The property counts 0..2 and is not the record's code: halftone is 2 here and 5 in the record.
  // A number outside the range is refused when written, while an unknown code in a record is
  // tolerated when read.
  EXPECT_EQ(bob->put_Resolution(3), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "Resolution must be 0..2");
  // The nearest indexes on either side of the ten entries. Reading and writing check the index
  // alike, and the negative one must not slip through as a signed number below the upper limit.
  for (SHORT index : {SHORT(10), SHORT(-1)}) {
    LONG value = 0;
    EXPECT_EQ(bob->get_Background(index, &value), E_INVALIDARG);
    EXPECT_EQ(TakeError().description, "Index must be 0..9");
    EXPECT_EQ(bob->put_Background(index, 1), E_INVALIDARG);
    EXPECT_EQ(TakeError().description, "Index must be 0..9");
  }
}

// Each notification group needs its target; a refused save writes nothing,
// the master's record included.
TEST_F(UserTest, ASaveMissingANotificationTargetWritesNothing) {
  // One flag from each notification group, with the text for the target it lacks: mail address,
  // printer or phone equipment number. bob has none of the three.
  const struct {
    HRESULT (IUser::*put)(LONG);
    const char* text;
  } cases[] = {
      {&IUser::put_MailIfSendFailed, "No mail address, but mail notifications specified"},
      {&IUser::put_PrintIfNewReceived, "No printer, but automatic printing specified"},
      {&IUser::put_LightIfSendSucceeded, "No phone equipment number, but phone equipment notifications specified"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each round needs a fresh object, since the flag set in the round before would still be on
    // and could be refused first with its own text.
    ComPtr<IUser> bob = UserOf(zttest::kSecondHost, "bob");
    // The comment belongs to the master's record. Finding it still empty after the refused Add
    // shows that the checks come before the first write, not between the master and the user
    // server.
    ASSERT_EQ(bob->put_Comment(Bstr("changed")), S_OK);
    ASSERT_EQ((bob.Get()->*c.put)(1), S_OK);
    ComPtr<IUsers> users = Users2();
    EXPECT_EQ(users->Add(bob.Get()), E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, c.text);
    EXPECT_EQ(zttest::Text(MasterRecord(zttest::kSecondHost, "bob").Comment), "");
    EXPECT_EQ(Long(bob.Get(), &IUser::get_IsNew), FALSE);
  }
}

TEST_F(UserTest, TheMastersRefusalFailsTheSave) {
  // Procedure 3 at vovor and 31 at alpha store the user at the master and at the user server. A
  // refusal by either fails the whole save, each with a text of its own, so the caller can tell
  // which server said no.
  server().SetFault("vovor", 3, zttest::Fault::Refuse(0));
  ComPtr<IUsers> users = Users2();
  EXPECT_EQ(users->Add(anna_.Get()), E_FAIL);
  EXPECT_EQ(TakeError().description, "Can not store the user.\r\nMaybe there are too many users already configured");
  // The master's refusal has to be lifted first, or the next save could fail on it again and say
  // nothing about the user server.
  server().ClearFaults();
  server().SetFault("alpha", 31, zttest::Fault::Refuse(0));
  EXPECT_EQ(users->Add(anna_.Get()), E_FAIL);
  EXPECT_EQ(TakeError().description, "The user server refused to store the user anna");
}

TEST_F(UserTest, ARemoteUserOffersOnlyTheMastersRecord) {
  SeedUserServer("far-away", "rrpc");
  SeedUser("far-away", "dora", "", false);
  ComPtr<IUser> dora = UserOf("far-away", "dora");
  ASSERT_TRUE(dora);
  // Comment, KeepCopy, Barcode, AdminPriority and Substitute live in the master's record, so they
  // can be changed although the user's own server is remote. The mail address, the TSI and the
  // password are kept at that server and are refused below.
  EXPECT_EQ(dora->put_Comment(Bstr("remote")), S_OK);
  EXPECT_EQ(dora->put_KeepCopy(1), S_OK);
  EXPECT_EQ(dora->put_Barcode(Bstr("x")), S_OK);
  EXPECT_EQ(dora->put_AdminPriority(2), S_OK);
  EXPECT_EQ(dora->putref_Substitute(nullptr), S_OK);
  Bstr text;
  EXPECT_EQ(dora->get_MailAddress(text.Out()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kRemoteRefusal);
  EXPECT_EQ(dora->put_TSI(Bstr("t")), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kRemoteRefusal);
  EXPECT_EQ(dora->ChangePassword(Bstr("new")), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kRemoteRefusal);
  ComPtr<IUsers> users = UsersOf("far-away");
  EXPECT_EQ(users->Add(dora.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(zttest::Text(MasterRecord("far-away", "dora").Comment), "remote");
  // The log may already hold such calls, so the sum over both hosts is taken before Remove and
  // compared after it. Removing a remote user has to take him off the master without sending this
  // call to a user server that is within reach.
  const int alpha_calls = Calls("alpha", 49, zttest::kHost) + Calls("alpha", 49, zttest::kSecondHost);
  EXPECT_EQ(users->Remove(dora.Get()), S_OK) << TakeError().description;
  EXPECT_FALSE(OnMaster("far-away", "dora"));
  EXPECT_EQ(Calls("alpha", 49, zttest::kHost) + Calls("alpha", 49, zttest::kSecondHost), alpha_calls);
}

TEST_F(UserTest, ANewUserIsAddedToBothServersAndDeletedFromBoth) {
  ComPtr<IUsers> users = Users2();
  // Asking for an unknown name gives a new user and no error. The name is cut at once, so the
  // checks on both servers below look for the short form.
  ComPtr<IUser> eve = UserItem(users.Get(), "eve-has-a-long-name");
  ASSERT_TRUE(eve);
  EXPECT_EQ(NameOf(eve.Get()), "eve-has-a-") << "cut to 10 characters";
  EXPECT_EQ(Long(eve.Get(), &IUser::get_IsNew), TRUE);
  // A password change goes to the user server at once and does not wait for Add, so it is refused
  // until the user exists there.
  EXPECT_EQ(eve->ChangePassword(Bstr("pw")), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You must use the Users.Add method\r\nbefore you can use this property");
  const int calls = Calls("vovor", 6);
  EXPECT_EQ(users->Remove(eve.Get()), S_OK) << "a new user is deleted without a call";
  EXPECT_EQ(Calls("vovor", 6), calls);

  // The Remove above left the object usable: it is still new and can be filled and added like one
  // just fetched.
  ASSERT_EQ(eve->put_TSI(Bstr("eve tsi")), S_OK);
  ASSERT_EQ(users->Add(eve.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Long(eve.Get(), &IUser::get_IsNew), FALSE);
  EXPECT_TRUE(OnMaster(zttest::kSecondHost, "eve-has-a-"));
  EXPECT_TRUE(OnUserServer(zttest::kSecondHost, "eve-has-a-"));
  EXPECT_EQ(UserValue(zttest::kSecondHost, "eve-has-a-", "TSI"), "eve tsi");

  ASSERT_EQ(users->Remove(eve.Get()), S_OK) << TakeError().description;
  // Deleting turns the object back into a new one, the state in which ChangePassword refuses and a
  // further Remove needs no call.
  EXPECT_EQ(Long(eve.Get(), &IUser::get_IsNew), TRUE);
  EXPECT_FALSE(OnMaster(zttest::kSecondHost, "eve-has-a-"));
  EXPECT_FALSE(OnUserServer(zttest::kSecondHost, "eve-has-a-"));
  EXPECT_EQ(UserValue(zttest::kSecondHost, "eve-has-a-", "TSI"), "<missing>");
}

TEST_F(UserTest, ChangePasswordActsAtOnceOnTheAdministratorsAuthority) {
  // The change rests on the administrator's password and not on anna's old one, which is not asked
  // for. The host therefore has to hold the matching password first.
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.admin_password = kPassword; });
  EXPECT_EQ(anna_->ChangePassword(Bstr("fresh")), S_OK) << TakeError().description;
  // Read straight from the host: the new password is there although no Add followed.
  EXPECT_EQ(server().ReadHost<std::string>(zttest::kSecondHost,
                                           [](zttest::HostState& h) { return h.users["anna"].password; }),
            "fresh");
  // Changing the password on the host alone leaves the root with an outdated one, and the call is
  // then refused with a text that gives the reason.
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.admin_password = "changed"; });
  EXPECT_EQ(anna_->ChangePassword(Bstr("again")), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "The administrator password was changed");
}

// ------------------------------------------------------------- Substitute

TEST_F(UserTest, ASubstituteOfAnotherServerIsStoredAndFound) {
  ComPtr<IUser> carl = UserOf(zttest::kHost, "carl");
  ASSERT_EQ(anna_->putref_Substitute(carl.Get()), S_OK) << TakeError().description;
  ComPtr<IUsers> users = Users2();
  ASSERT_EQ(users->Add(anna_.Get()), S_OK) << TakeError().description;
  const ts_o_user_rec master = MasterRecord(zttest::kSecondHost, "anna");
  // User and host are kept in two separate fields. The name alone would not do, since the same
  // name can exist on several user servers.
  EXPECT_EQ(zttest::Text(master.Substitute), "carl");
  EXPECT_EQ(zttest::Text(master.SubstituteHost), zttest::kHost);
  ComPtr<IUser> found;
  // Goes through a newly fetched anna, so the substitute is found from the saved name and host and
  // not from the object passed to the setter.
  ASSERT_EQ(UserItem(users.Get(), "anna")->get_Substitute(found.Put()), S_OK);
  ASSERT_TRUE(found);
  EXPECT_EQ(NameOf(found.Get()), "carl");
  EXPECT_EQ(Text(found.Get(), &IUser::get_HostName), zttest::kHost);
}

TEST_F(UserTest, ASubstituteMustExistAndCloseNoCycle) {
  ComPtr<IUsers> users = Users2();
  // UserItem hands out a new user for a name that is not stored, and the setter turns it down
  // because there is nobody to stand in yet.
  ComPtr<IUser> nobody = UserItem(users.Get(), "nobody");
  EXPECT_EQ(anna_->putref_Substitute(nobody.Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Substitute should be a existing user");
  ComPtr<IUser> bob = UserItem(users.Get(), "bob");
  // With bob pointing to anna, letting anna point to bob would close a ring of two, so the second
  // setter has to follow the chain before it accepts.
  ASSERT_EQ(bob->putref_Substitute(anna_.Get()), S_OK);
  ASSERT_EQ(users->Add(bob.Get()), S_OK);
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { zttest::SetText(h.users["bob"].master.Substitute, "anna"); });
  EXPECT_EQ(anna_->putref_Substitute(bob.Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Substitute would lead back to this user");
  // The refusal comes from the setter, without an Add, and the master's record of anna is as it
  // was.
  EXPECT_EQ(zttest::Text(MasterRecord(zttest::kSecondHost, "anna").Substitute), "");
}

// Only a substitute the master no longer knows is cleared; a failed call
// keeps it.
TEST_F(UserTest, ASubstituteIsClearedOnlyWhenItIsGone) {
  ComPtr<IUser> carl = UserOf(zttest::kHost, "carl");
  ASSERT_EQ(anna_->putref_Substitute(carl.Get()), S_OK);
  // Fails the master's user lookup, so it stays open whether carl exists. The getter has to return
  // the error and keep the name, or a short outage would lose the setting.
  server().SetFault("vovor", 4, zttest::Fault::SystemError());
  ComPtr<IUser> found;
  EXPECT_TRUE(FAILED(anna_->get_Substitute(found.Put())));
  EXPECT_NE(TakeError().description.find("o_get_user_1"), std::string::npos);
  server().ClearFaults();
  ASSERT_EQ(anna_->get_Substitute(found.Put()), S_OK);
  ASSERT_TRUE(found) << "the failure did not clear it";

  // Now the lookup works and finds no carl, as the master keeps its users by host and name. This
  // is a definite answer, so the getter succeeds with null and drops the name in the object.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.users.erase({zttest::kHost, "carl"}); });
  ASSERT_EQ(anna_->get_Substitute(found.Put()), S_OK);
  EXPECT_FALSE(found);
  ComPtr<IUsers> users = Users2();
  ASSERT_EQ(users->Add(anna_.Get()), S_OK);
  // Clearing happened in the object alone; the save above is what carries it to the master.
  EXPECT_EQ(zttest::Text(MasterRecord(zttest::kSecondHost, "anna").Substitute), "") << "the cleared name is saved";

  ASSERT_EQ(anna_->putref_Substitute(UserOf(zttest::kSecondHost, "bob").Get()), S_OK);
  // bob himself is left in place, but his host is taken off the master's list of user servers.
  // That counts as gone too, and reads as null without an error.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.user_servers.erase(zttest::kSecondHost); });
  ASSERT_EQ(anna_->get_Substitute(found.Put()), S_OK);
  EXPECT_FALSE(found) << "a server that is no user server any more";
}

TEST_F(UserTest, AUserWithoutPrinterOrScannerGivesNull) {
  ComPtr<IUser> bob = UserOf(zttest::kSecondHost, "bob");
  ComPtr<IPrinter> printer;
  EXPECT_EQ(bob->get_Printer(printer.Put()), S_OK);
  EXPECT_FALSE(printer);
  ComPtr<IDevice> scanner;
  EXPECT_EQ(bob->get_Scanner(scanner.Put()), S_OK);
  EXPECT_FALSE(scanner);
  // Null is a valid argument and means no printer, also for a user who had none before.
  EXPECT_EQ(bob->putref_Printer(nullptr), S_OK);
}

// A printer the master knows is handed out; one it no longer knows reads as
// none and its name is cleared; a failed call keeps the name.
TEST_F(UserTest, ThePrinterIsFoundAndClearedOnlyWhenTheMasterForgotIt) {
  // The printer is entered in the master's table at the first host, although its own host is the
  // second one. anna's record already names lp1 from SetUp, so nothing has to be set on her side.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    ts_o_printer p{};
    zttest::SetText(p.name, "lp1");
    zttest::SetText(p.host, zttest::kSecondHost);
    h.admin.master.printers["lp1"] = p;
  });
  ComPtr<IPrinter> printer;
  ASSERT_EQ(anna_->get_Printer(printer.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(printer);
  Bstr name;
  EXPECT_EQ(printer->get_PrinterName(name.Out()), S_OK);
  EXPECT_EQ(name.Text(), "lp1");
  ComPtr<IUser> bob = UserOf(zttest::kSecondHost, "bob");
  // The object obtained through anna can be given to another user as it is. What bob's record
  // keeps of it is the name, checked after the save.
  ASSERT_EQ(bob->putref_Printer(printer.Get()), S_OK) << TakeError().description;
  ASSERT_EQ(Users2()->Add(bob.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(zttest::Text(LocalRecord(zttest::kSecondHost, "bob").Printer), "lp1");

  // Makes the printer lookup at the master fail while lp1 is still in its table. An error must
  // come back, and the name must stay for the next try.
  server().SetFault("vovor", 16, zttest::Fault::SystemError());
  EXPECT_TRUE(FAILED(anna_->get_Printer(printer.Put())));
  TakeError();
  server().ClearFaults();
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.printers.clear(); });
  ASSERT_EQ(anna_->get_Printer(printer.Put()), S_OK) << "the failure kept the name, now it is gone";
  EXPECT_FALSE(printer);
  ASSERT_EQ(anna_->put_MailIfNewReceived(0), S_OK);
  ASSERT_EQ(Users2()->Add(anna_.Get()), S_OK) << TakeError().description;
  // As with the substitute, the name dropped by the getter reaches the record with the next save.
  EXPECT_EQ(zttest::Text(LocalRecord(zttest::kSecondHost, "anna").Printer), "");
}

// ------------------------------------------------------------------- PIN

using UserPinTest = WithTraceFile<UserTest>;

// Follows one PIN through the places where it could surface: the getter, an error text, standard
// error and the trace. Standard error is captured before the first use and taken after the last,
// so the output of all steps in between is searched.
TEST_F(UserPinTest, ThePinIsWrittenCarriedOverAndNeverShown) {
  // Distinctive enough that finding it in the output could not be chance.
  const std::string pin = "Pq93-51x";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Text(anna_.Get(), &IUser::get_PinCode), "") << "not even the loaded one";
  ASSERT_EQ(anna_->put_PinCode(Bstr(pin)), S_OK);
  EXPECT_EQ(Text(anna_.Get(), &IUser::get_PinCode), "");
  ComPtr<IUsers> users = Users2();
  ASSERT_EQ(users->Add(anna_.Get()), S_OK) << TakeError().description;
  // Read from the host's own state, since the getter stays empty even right after the setter and
  // could not show that the write worked.
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "PINCODE"), pin);

  // A failing write reports without the value.
  server().SetFault("alpha", 145, zttest::Fault::SystemError());
  // The save fails while writing a value. Its error text names the call, which is enough to trace
  // the failure, and must leave out the value that was being sent.
  EXPECT_TRUE(FAILED(users->Add(anna_.Get())));
  const std::string error = TakeError().description;
  EXPECT_NE(error.find("a_put_usrconf_new_1"), std::string::npos) << error;
  EXPECT_EQ(error.find(pin), std::string::npos);
  server().ClearFaults();

  // Carried to a user of another server without passing the caller.
  ComPtr<IUsers> first = UsersOf(zttest::kHost);
  // There is no anna at the first host, so this is a new user of the same name, ready to receive
  // the PIN before it is first added.
  ComPtr<IUser> copy = UserItem(first.Get(), "anna");
  ASSERT_EQ(Long(copy.Get(), &IUser::get_IsNew), TRUE);
  ASSERT_EQ(UserItem(users.Get(), "anna")->CopyPinCode(copy.Get()), S_OK) << TakeError().description;
  ASSERT_EQ(first->Add(copy.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(UserValue(zttest::kHost, "anna", "PINCODE"), pin);
  EXPECT_EQ(anna_->CopyPinCode(nullptr), E_INVALIDARG);
  TakeError();

  const std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(output.find(pin), std::string::npos);
  const std::string trace = TraceText();
  // Without this check an empty trace would pass the search below and prove nothing.
  EXPECT_NE(trace.find("failed"), std::string::npos) << "the failures were traced";
  EXPECT_EQ(trace.find(pin), std::string::npos);
}

}  // namespace
}  // namespace zt::admin::testing
