// The master's own tables: users, device types, the three device forms,
// printers, servers of each role, groups, routes, configuration and the
// administrator password.
#include <gtest/gtest.h>

#include "admin/model/stubs/vovor_stubs.h"
#include "tests/admin/model/stubs/stubs_fixture.h"

namespace zttest {
namespace {

// Adds nothing to StubsTest and only names the suite. The tests share one pattern: fill a record,
// pass it with vovor_ to a stub, and assert that the returned pointer is not null before reading
// through it, because the fields are compared directly in the reply.
class VovorStubs : public StubsTest {};

TEST_F(VovorStubs, UsersAreKeptByHostAndName) {
  // The braces zero the record, so fields the test leaves alone go out as zeros and not as stack
  // contents.
  o_user_rec user{};
  Put(user.HostName, "127.0.0.2");
  Put(user.UserName, "anna");
  Put(user.Comment, "Anna M\xFCller");
  Put(user.Barcode, "4711");
  ASSERT_NE(o_put_user_1(&user, vovor_.get()), nullptr);
  // Only the name changes, so bernd is stored with anna's host, comment and barcode. The different
  // name alone has to make this a second row instead of overwriting the first.
  Put(user.UserName, "bernd");
  ASSERT_NE(o_put_user_1(&user, vovor_.get()), nullptr);

  o_user_key key{};
  Put(key.host, "127.0.0.2");
  Put(key.user, "anna");
  o_user_rec* got = o_get_user_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(FieldText(got->Comment), "Anna M\xFCller");

  a_get_system_userlist_o* all = o_get_user_ll_1(nullptr, vovor_.get());
  ASSERT_NE(all, nullptr);
  std::vector<std::string> names;
  // The names are copied into strings here because the nodes must not be read once the list has
  // been handed to Free.
  for (o_user_node* n = all->list; n; n = n->next) names.push_back(FieldText(n->user.UserName));
  EXPECT_EQ(names, (std::vector<std::string>{"anna", "bernd"})) << "list order survives the wire";
  Free(xdr_a_get_system_userlist_o, all);

  a_get_system_userlist_llb_i block{};
  // The start need not be an existing name: "anna" sorts before "b" and is passed over, "bernd" is
  // the first name after it, and the count of 1 allows just that one row.
  Put(block.start_user, "b");
  Put(block.host, "127.0.0.2");
  block.count = 1;
  a_get_system_userlist_o* page = o_get_user_llb_1(&block, vovor_.get());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->list, nullptr);
  EXPECT_EQ(FieldText(page->list->user.UserName), "bernd");
  EXPECT_EQ(page->list->next, nullptr);
  Free(xdr_a_get_system_userlist_o, page);

  a_zeitstring_o barcode;
  Put(barcode, "4711");
  // Only the arrival of a reply is checked for this call, not its content.
  ASSERT_NE(o_proc56_1(&barcode, vovor_.get()), nullptr);

  bool_t* deleted = o_del_user_1(&key, vovor_.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_TRUE(*deleted);
  // A missing user still yields a record, so callers have to look for an empty UserName; a test
  // for null would not notice the deletion.
  got = o_get_user_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(FieldText(got->UserName), "") << "an unknown user comes back empty";
  // The two puts and the delete are logged in call order. The lookups, both list calls and proc56
  // leave no entry.
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"vovor put_user 127.0.0.2/anna", "vovor put_user 127.0.0.2/bernd",
                                                   "vovor del_user 127.0.0.2/anna"}));
}

TEST_F(VovorStubs, DeviceTypes) {
  o_faxg type{};
  Put(type.type_name, "ISDN4");
  Put(type.comment, "four lines");
  type.min_lines = 1;
  type.max_lines = 4;
  // The result is 0x403, with bits in the first and the second byte, so a field narrowed to one
  // byte would come back as 3 and fail the comparison below.
  type.device_caps = 0x3 | 0x400;
  type.line_caps = 0x2000;
  ASSERT_NE(o_put_faxg_1(&type, vovor_.get()), nullptr);
  a_userid name;
  Put(name, "ISDN4");
  o_faxg* got = o_get_faxg_1(&name, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->max_lines, 4);
  EXPECT_EQ(got->device_caps, 0x403);
  EXPECT_EQ(got->line_caps, 0x2000);
  a_get_faxg_ll_o* all = o_get_faxg_ll_1(nullptr, vovor_.get());
  ASSERT_NE(all, nullptr);
  ASSERT_NE(all->list, nullptr);
  EXPECT_EQ(FieldText(all->list->type.comment), "four lines");
  Free(xdr_a_get_faxg_ll_o, all);
  // This reply is checked only for its presence; the lookup that follows is what proves the type
  // is gone.
  ASSERT_NE(o_del_faxg_1(&name, vovor_.get()), nullptr);
  got = o_get_faxg_1(&name, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(FieldText(got->type_name), "") << "an unknown type has an empty name";
}

// Builds a version 1 record with the name in both line_id and box_id. Two of its texts are too
// long for the older forms on purpose, so one stored device can show where each form cuts.
a_faxl_v1 SampleDevice(const char* name) {
  a_faxl_v1 d{};
  Put(d.line_id, name);
  Put(d.theta_id, "127.0.0.1");
  Put(d.alpha_id, "127.0.0.2");
  Put(d.typ_id, "ISDN4");
  d.line_number = 1;
  Put(d.box_id, name);
  Put(d.tsi, "+49 30 1234");
  Put(d.get_external_line, "0,0123456789012345");  // longer than the old record's 10
  Put(d.number_prefix, "00493012345678");           // longer than version 0's 10
  Put(d.csi_prefix, "CSI");
  Put(d.headline, "Zentrale");
  // 60000 lies above 32767, so passing it through a signed 16-bit field would turn it into -5536
  // and the version 1 check would fail.
  d.max_record_time = 60000;
  return d;
}

TEST_F(VovorStubs, DevicesInTheWholeLayoutAreSeenByTheOlderForms) {
  a_faxl_new device{};
  // The version selects which arm of the union is encoded, so it has to agree with the u.v1 filled
  // on the next line.
  device.version = 1;
  device.u.v1 = SampleDevice("fax1");
  short* status = o_put_faxl_new_1(&device, vovor_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(*status, 0);

  a_get_faxl_new_i key{};
  key.version = 1;
  Put(key.u.v1.line_id, "fax1");
  key.u.v1.selection = 1;
  a_get_faxl_new_o* got = o_get_faxl_new_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->device.version, 1);
  EXPECT_EQ(FieldText(got->device.u.v1.csi_prefix), "CSI");
  EXPECT_EQ(FieldText(got->device.u.v1.number_prefix), "00493012345678");
  EXPECT_EQ(got->device.u.v1.max_record_time, 60000);

  // The same row is now asked for in the old form. With version 0 the name is taken from u.v0, so
  // it has to be put there anew, and the reply follows the version of the key although the device
  // was stored as version 1.
  key.version = 0;
  Put(key.u.v0, "fax1");
  got = o_get_faxl_new_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->device.version, 0);
  EXPECT_EQ(FieldText(got->device.u.v0.number_prefix), "0049301234") << "version 0 holds 10 characters";
  EXPECT_EQ(FieldText(got->device.u.v0.headline), "Zentrale");

  a_userid name;
  Put(name, "fax1");
  o_faxl* old = o_get_faxl_1(&name, vovor_.get());
  ASSERT_NE(old, nullptr);
  // The stored text is "0,0123456789012345"; the comma counts as a character, so the first 10 end
  // at the digit 7.
  EXPECT_EQ(FieldText(old->get_external_line), "0,01234567") << "the old record holds 10 characters";
  // These 11 characters come back whole, so the limit of 10 belongs to single fields and not to
  // each text of the old record.
  EXPECT_EQ(FieldText(old->tsi), "+49 30 1234");

  // The old procedures store through the same table.
  Put(old->line_id, "fax2");
  // The reply record is changed in place and sent back as the request. Had line_id stayed "fax1",
  // the put would name the existing device and not a second one.
  Put(old->box_id, "fax2");
  ASSERT_NE(o_put_faxl_1(old, vovor_.get()), nullptr);
  int32_t selection = 0;
  // fax1 was stored by the new procedure and fax2 by the old one, yet the old list has to show
  // both, in name order.
  a_get_faxl_ll_o* olds = o_get_faxl_ll_1(&selection, vovor_.get());
  ASSERT_NE(olds, nullptr);
  std::vector<std::string> names;
  for (o_faxl_node* n = olds->list; n; n = n->next) names.push_back(FieldText(n->device.line_id));
  EXPECT_EQ(names, (std::vector<std::string>{"fax1", "fax2"}));
  Free(xdr_a_get_faxl_ll_o, olds);

  // The deletes are crossed: the old procedure removes the device the new one stored, and the new
  // procedure, with a version 0 key, removes the one the old one stored.
  ASSERT_NE(o_del_faxl_1(&name, vovor_.get()), nullptr);
  a_del_faxl_new_i del{};
  del.version = 0;
  Put(del.u.v0, "fax2");
  ASSERT_NE(o_del_faxl_new_1(&del, vovor_.get()), nullptr);
  // The log tells which procedure made a change, put_faxl_new or put_faxl, even though the same
  // devices are reached through both.
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"vovor put_faxl_new fax1", "vovor put_faxl fax2",
                                                   "vovor del_faxl fax1", "vovor del_faxl_new fax2"}));
}

TEST_F(VovorStubs, DeviceListsComeInTheFormOfTheInstallationsLevel) {
  // The two levels lie on either side of the switch: 6 answers in version 0 and 7 in version 1.
  struct Case {
    int32_t level;
    int32_t version;
  } cases[] = {{6, 0}, {7, 1}};
  for (const Case& c : cases) {
    // The rows are written straight into the host state, without a put call, and the table is
    // emptied first so that each round sees just its own three devices.
    WithMaster([&](HostState& h) {
      h.compat_highest = c.level;
      h.admin.master.devices.clear();
      for (const char* name : {"a", "b", "c"}) {
        ts_a_faxl_v1 server{};
        Put(server.line_id, name);
        Put(server.box_id, name);
        h.admin.master.devices[name] = server;
      }
    });
    a_get_faxl_new_ll_i request{};
    // The request stays at version 0 in both rounds. The form of the reply therefore comes from
    // compat_highest and not from what the caller asked for.
    request.version = 0;
    request.u.v0 = 0;
    a_get_faxl_new_ll_o* list = o_get_faxl_new_ll_1(&request, vovor_.get());
    ASSERT_NE(list, nullptr) << c.level;
    // Joining the names into one string lets a single comparison with "abc" catch a wrong order, a
    // lost node or a repeated one.
    std::string order;
    for (a_faxl_new_node* n = list->list; n; n = n->next) {
      EXPECT_EQ(n->device.version, c.version) << c.level;
      order += FieldText(c.version ? n->device.u.v1.line_id : n->device.u.v0.line_id);
    }
    EXPECT_EQ(order, "abc") << "the chain decodes first one first";
    Free(xdr_a_get_faxl_new_ll_o, list);
  }
}

TEST_F(VovorStubs, PrintersAndTheServersOfEachRole) {
  o_printer printer{};
  Put(printer.name, "lp1");
  Put(printer.comment, "Etage 2");
  Put(printer.host, "127.0.0.1");
  ASSERT_NE(o_put_printer_1(&printer, vovor_.get()), nullptr);
  a_userid name;
  Put(name, "lp1");
  o_printer* got = o_get_printer_1(&name, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(FieldText(got->comment), "Etage 2");
  a_get_printer_ll_o* all = o_get_printer_ll_1(nullptr, vovor_.get());
  ASSERT_NE(all, nullptr);
  EXPECT_NE(all->list, nullptr);
  Free(xdr_a_get_printer_ll_o, all);
  a_get_printer_llb_i block{};
  // "lp" is only the beginning of a name, but it sorts before "lp1" and so finds it. The count of
  // 5 is an upper limit; a shorter list is a normal answer.
  Put(block.start_name, "lp");
  block.count = 5;
  all = o_get_printer_llb_1(&block, vovor_.get());
  ASSERT_NE(all, nullptr);
  ASSERT_NE(all->list, nullptr);
  EXPECT_EQ(FieldText(all->list->printer.name), "lp1");
  Free(xdr_a_get_printer_llb_o, all);
  ASSERT_NE(o_del_printer_1(&name, vovor_.get()), nullptr);

  // One host serves as the key for the three kinds of record below. Each is stored, read, listed
  // and deleted before the next begins.
  a_str36 host;
  Put(host, "127.0.0.2");
  o_alpha alpha{};
  Put(alpha.host, "127.0.0.2");
  Put(alpha.comment, "Benutzer");
  ASSERT_NE(o_put_alpha_1(&alpha, vovor_.get()), nullptr);
  o_alpha* gotAlpha = o_get_alpha_1(&host, vovor_.get());
  ASSERT_NE(gotAlpha, nullptr);
  EXPECT_EQ(FieldText(gotAlpha->comment), "Benutzer");
  o_alpha_ll_o* alphas = o_get_alpha_ll_1(nullptr, vovor_.get());
  ASSERT_NE(alphas, nullptr);
  EXPECT_NE(alphas->list, nullptr);
  Free(xdr_o_alpha_ll_o, alphas);
  // Asked while the alpha row for this host is still stored; the delete comes afterwards, so TRUE
  // is checked for that state only.
  bool_t* known = o_proc55_1(&host, vovor_.get());
  ASSERT_NE(known, nullptr);
  EXPECT_TRUE(*known);
  ASSERT_NE(o_del_alpha_1(&host, vovor_.get()), nullptr);

  o_theta theta{};
  Put(theta.host, "127.0.0.2");
  ASSERT_NE(o_put_theta_1(&theta, vovor_.get()), nullptr);
  ASSERT_NE(o_get_theta_1(&host, vovor_.get()), nullptr);
  o_theta_ll_o* thetas = o_get_theta_ll_1(nullptr, vovor_.get());
  ASSERT_NE(thetas, nullptr);
  EXPECT_NE(thetas->list, nullptr);
  Free(xdr_o_theta_ll_o, thetas);
  ASSERT_NE(o_del_theta_1(&host, vovor_.get()), nullptr);

  o_pi pi{};
  Put(pi.host, "127.0.0.2");
  // The printer lp1 has already been deleted above, and a record naming it is still accepted,
  // found by its host and returned with the name intact.
  Put(pi.name, "lp1");
  ASSERT_NE(o_put_pi_1(&pi, vovor_.get()), nullptr);
  o_pi* gotPi = o_get_pi_1(&host, vovor_.get());
  ASSERT_NE(gotPi, nullptr);
  EXPECT_EQ(FieldText(gotPi->name), "lp1");
  o_get_pi_ll_o* pis = o_get_pi_ll_1(nullptr, vovor_.get());
  ASSERT_NE(pis, nullptr);
  EXPECT_NE(pis->list, nullptr);
  Free(xdr_o_get_pi_ll_o, pis);
  ASSERT_NE(o_del_pi_1(&host, vovor_.get()), nullptr);

  // Four pairs of put and delete give eight entries. The lookups, lists and proc55 between them
  // add none, so an extra entry means that a reading call has begun to log.
  EXPECT_EQ(ChangeLog(),
            (std::vector<std::string>{"vovor put_printer lp1", "vovor del_printer lp1", "vovor put_alpha 127.0.0.2",
                                      "vovor del_alpha 127.0.0.2", "vovor put_theta 127.0.0.2",
                                      "vovor del_theta 127.0.0.2", "vovor put_pi 127.0.0.2", "vovor del_pi 127.0.0.2"}));
}

TEST_F(VovorStubs, GroupsAndTheirMembers) {
  o_group group{};
  Put(group.name, "sales");
  Put(group.comment, "Vertrieb");
  ASSERT_NE(o_put_group_1(&group, vovor_.get()), nullptr);
  a_userid name;
  Put(name, "sales");
  o_group* got = o_get_group_1(&name, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(FieldText(got->comment), "Vertrieb");
  a_get_groups_o* groups = o_get_group_ll_1(nullptr, vovor_.get());
  ASSERT_NE(groups, nullptr);
  EXPECT_NE(groups->list, nullptr);
  Free(xdr_a_get_groups_o, groups);

  // Both members share group and host and differ only in the user, so the user has to be part of
  // the key or bernd would replace anna.
  for (const char* user : {"anna", "bernd"}) {
    o_groupl member{};
    Put(member.group, "sales");
    Put(member.host, "127.0.0.2");
    Put(member.user, user);
    ASSERT_NE(o_put_groupl_1(&member, vovor_.get()), nullptr);
  }
  o_get_groupl_ll_o* members = o_get_groupl_ll_1(&name, vovor_.get());
  ASSERT_NE(members, nullptr);
  std::vector<std::string> users;
  for (o_groupl_node* n = members->list; n; n = n->next) users.push_back(FieldText(n->member.user));
  EXPECT_EQ(users, (std::vector<std::string>{"anna", "bernd"}));
  Free(xdr_o_get_groupl_ll_o, members);

  o_groupl anna{};
  Put(anna.group, "sales");
  Put(anna.host, "127.0.0.2");
  Put(anna.user, "anna");
  // A member is removed by group, host and user together, the three parts that also appear in the
  // log entry; bernd stays in the group.
  bool_t* removed = o_del_groupl_1(&anna, vovor_.get());
  ASSERT_NE(removed, nullptr);
  EXPECT_TRUE(*removed);
  // The record of the member just removed is used again here. The log entry for this call carries
  // only the group name.
  ASSERT_NE(o_proc77_1(&anna, vovor_.get()), nullptr);
  // The group is deleted while bernd is still a member. That is accepted, and it logs one entry
  // for the group and none for him.
  ASSERT_NE(o_del_group_1(&name, vovor_.get()), nullptr);
  EXPECT_EQ(ChangeLog(),
            (std::vector<std::string>{"vovor put_group sales", "vovor put_groupl sales/127.0.0.2/anna",
                                      "vovor put_groupl sales/127.0.0.2/bernd", "vovor del_groupl sales/127.0.0.2/anna",
                                      "vovor proc77 sales", "vovor del_group sales"}));
}

TEST_F(VovorStubs, RoutesOfBothGenerations) {
  a_route_new route{};
  route.version = 1;
  Put(route.u.v1.route_name, "r1");
  Put(route.u.v1.extension, "123456789012345");  // kind 1 holds 20
  Put(route.u.v1.user_name, "anna");
  Put(route.u.v1.poll_server, "127.0.0.2");
  route.u.v1.poll_document = 4711;
  short* status = o_put_route_new_1(&route, vovor_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(*status, 0);

  a_get_route_new_i key{};
  key.version = 0;
  Put(key.u.v0, "r1");
  // The route was stored as version 1 and is read with a version 0 key, so the reply has to be
  // converted: the 15 characters of the extension shrink to the first 10, while the document
  // number passes unchanged.
  a_get_route_new_o* got = o_get_route_new_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->route.version, 0);
  EXPECT_EQ(FieldText(got->route.u.v0.extension), "1234567890");
  EXPECT_EQ(got->route.u.v0.poll_document, 4711);
  // Reading the route again in version 1 gives all 15 characters, which shows that the cut was
  // made in the earlier reply and not in the stored row.
  key.version = 1;
  Put(key.u.v1.route_name, "r1");
  got = o_get_route_new_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->route.version, 1);
  EXPECT_EQ(FieldText(got->route.u.v1.extension), "123456789012345");

  o_route old{};
  Put(old.route_name, "r0");
  Put(old.tsi, "+49");
  ASSERT_NE(o_put_route_1(&old, vovor_.get()), nullptr);
  a_userid name;
  Put(name, "r1");
  o_route* gotOld = o_get_route_1(&name, vovor_.get());
  ASSERT_NE(gotOld, nullptr);
  EXPECT_EQ(FieldText(gotOld->user_name), "anna");
  o_get_route_ll_o* olds = o_get_route_ll_1(nullptr, vovor_.get());
  ASSERT_NE(olds, nullptr);
  ASSERT_NE(olds->list, nullptr);
  // r0 was stored after r1 and still heads the list, so the order is not that of insertion.
  EXPECT_EQ(FieldText(olds->list->route.route_name), "r0");
  Free(xdr_o_get_route_ll_o, olds);

  a_get_route_new_ll_i request{};
  request.version = 1;
  Put(request.u.v1.start, "");
  // Up to 10 routes are asked for but only r0 and r1 exist, so the count in the reply is 2: it
  // tells what was found, not what was requested.
  request.u.v1.count = 10;
  a_get_route_new_ll_o* all = o_get_route_new_ll_1(&request, vovor_.get());
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->count, 2);
  Free(xdr_a_get_route_new_ll_o, all);

  // The name alone identifies a route, so a version 0 key can delete one that was stored as
  // version 1.
  a_del_route_new_i del{};
  del.version = 0;
  Put(del.u.v0, "r1");
  ASSERT_NE(o_del_route_new_1(&del, vovor_.get()), nullptr);
  Put(name, "r0");
  ASSERT_NE(o_del_route_1(&name, vovor_.get()), nullptr);
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"vovor put_route_new r1", "vovor put_route r0",
                                                   "vovor del_route_new r1", "vovor del_route r0"}));
}

TEST_F(VovorStubs, AdministratorPasswordIsSentInItsField) {
  // The stored password is exactly 20 characters long, the full width of the field.
  WithMaster([](HostState& h) { h.admin_password = "12345678901234567890"; });
  a_zeitstring_o password;
  Put(password, "1234567890123456789012345");  // 25 characters: the field keeps 20
  // The first 20 of the 25 digits equal the stored password, so the answer is 0 although the text
  // typed is longer.
  int32_t* answer = o_check_admpw_1(&password, vovor_.get());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(*answer, 0);
  Put(password, "wrong");
  answer = o_check_admpw_1(&password, vovor_.get());
  ASSERT_NE(answer, nullptr);
  EXPECT_NE(*answer, 0);

  o_cha_admpw_i change{};
  // The refused change comes first. The second attempt succeeds with the original password, which
  // shows that the refusal left it in force.
  Put(change.old_password, "wrong");
  Put(change.new_password, "neu");
  answer = o_cha_admpw_1(&change, vovor_.get());
  ASSERT_NE(answer, nullptr);
  EXPECT_NE(*answer, 0);
  Put(change.old_password, "12345678901234567890");
  answer = o_cha_admpw_1(&change, vovor_.get());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(*answer, 0);
  // The host state is read directly, because an answer of 0 alone would not show that the new
  // password was stored.
  EXPECT_EQ(server().ReadHost<std::string>(kHost, [](HostState& h) { return h.admin_password; }), "neu");
}

TEST_F(VovorStubs, CompatibilityRangeAndConfigurationList) {
  for (int32_t high : {3, 4, 6, 7}) {
    // The range is rewritten before each call, so the reply has to follow the current state; a
    // range remembered from the first round would fail in the second.
    WithMaster([&](HostState& h) {
      h.compat_lowest = 2;
      h.compat_highest = high;
    });
    o_get_compat_o* range = o_get_compat_1(nullptr, vovor_.get());
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->lowest, 2);
    EXPECT_EQ(range->highest, high);
  }
  WithMaster([](HostState& h) {
    h.config["JOURNALBLK"] = "20";
    h.config["ROUTE1"] = "x";
  });
  o_proc106_i request{};
  request.version = 1;
  // The name is a starting point and not a prefix filter: "J" sorts before "JOURNALBLK" and
  // "ROUTE1", so both come back although the second does not begin with J.
  Put(request.u.v1.name, "J");
  o_proc106_o* list = o_proc106_1(&request, vovor_.get());
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (o_config_node* n = list->list; n; n = n->next) names.push_back(FieldText(n->value.name));
  EXPECT_EQ(names, (std::vector<std::string>{"JOURNALBLK", "ROUTE1"}));
  Free(xdr_o_config_ll_o, list);
}

}  // namespace
}  // namespace zttest
