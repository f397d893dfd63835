#include "tests/server/demo_seed.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_fonts.h"
#include "tests/server/cover_seed.h"
#include "tests/server/program_table.h"

namespace zttest {
namespace {

struct DemoUser {
  const char* name;
  const char* comment;
};
constexpr DemoUser kUsers[] = {
    {"anna", "Anna Berg, sales"}, {"bert", "Bert Cole, support"}, {"cora", "Cora Dahl, accounts"},
    {"dirk", "Dirk Ems, sales"},  {"ella", "Ella Fink, reception"},
};

void SeedMaster(HostState& h, const std::vector<std::string>& hosts) {
  h.admin_password = kDemoAdminPassword;
  h.config["LOGOID"] = "ZENTRA";
  // Installation-wide settings: idle logins end after a working day, mail
  // notifications in German, errors count as busy after three, the
  // reception gets a copy of every received document, and the support
  // user is the SMTP gateway user.
  h.config["LOGTIMEOUT"] = "8";
  h.config["MAIL_LANG"] = "de";
  h.config["ERR2BUSY"] = "3";
  h.config["REC_CP"] = std::string(kUsers[4].name) + "@" + hosts[4 % hosts.size()];
  h.config["SMTPnative"] = std::string(kUsers[1].name) + "@" + hosts[1 % hosts.size()];
  MasterStore& m = h.admin.master;
  for (size_t i = 0; i < hosts.size(); ++i) {
    const std::string& host = hosts[i];
    ts_o_alpha user_server{};
    SetText(user_server.host, host);
    SetText(user_server.net_type, "rpc");
    SetText(user_server.comment, i == 0 ? "Head office" : "Branch " + std::to_string(i));
    m.user_servers[host] = user_server;
    if (i < 2) {
      ts_o_theta device_server{};
      SetText(device_server.host, host);
      m.device_servers[host] = device_server;
    }
    // Users cycle through the hosts, so each server has some.
    for (size_t u = i; u < std::size(kUsers); u += hosts.size()) {
      ts_o_user_rec user{};
      SetText(user.HostName, host);
      SetText(user.UserName, kUsers[u].name);
      SetText(user.Comment, kUsers[u].comment);
      user.AdminPriority = 10;
      m.users[{host, kUsers[u].name}] = user;
    }
  }
  ts_o_pi printer_server{};
  SetText(printer_server.host, hosts[0]);
  m.printer_servers[hosts[0]] = printer_server;
  for (const char* name : {"lp-office", "lp-fax"}) {
    ts_o_printer printer{};
    SetText(printer.name, name);
    SetText(printer.host, hosts[0]);
    SetText(printer.comment, std::string("Printer ") + name);
    m.printers[name] = printer;
  }

  // An ISDN fax and voice card: it configures all its lines at once.
  ts_o_faxg type{};
  SetText(type.type_name, "ISDN");
  SetText(type.comment, "ISDN fax card");
  type.min_lines = 1;
  type.max_lines = 30;
  type.device_caps = 0x3 | 0x80 | 0x100 | 0x400 | 0x800;
  type.line_caps = 0x1 | 0x8 | 0x10 | 0x20 | 0x2000 | 0x8000;
  m.device_types["ISDN"] = type;
  const char* lines[] = {"fax1", "fax2", "fax3"};
  for (size_t l = 0; l < std::size(lines); ++l) {
    const std::string& host = hosts[l % (hosts.size() < 2 ? 1 : 2)];
    ts_a_faxl_v1 device{};
    SetText(device.line_id, lines[l]);
    // Each line is a device of its own: its box is itself.
    SetText(device.box_id, lines[l]);
    SetText(device.theta_id, host);
    SetText(device.alpha_id, host);
    SetText(device.typ_id, "ISDN");
    // Two lines, configured alike.
    device.line_number = -2;
    SetText(device.comment, std::string("Fax line ") + std::to_string(l + 1));
    SetText(device.tsi, "+49 30 5550" + std::to_string(l + 1));
    SetText(device.headline, "Demo office");
    SetText(device.calling_party_number, "305550" + std::to_string(l + 1));
    SetText(device.account_unit, "EUR");
    device.account_factor = 1200;
    device.device_conf = 0x3 | 0x80 | 0x100 | 0x400;
    device.line_conf = 0x8 | 0x2000;
    device.min_digits = 2;
    device.max_digits = 4;
    device.scanner_page_wait = 1;
    m.devices[lines[l]] = device;
  }

  // An analog card of four lines, each configured on its own: the first
  // two are, the others not yet.
  ts_o_faxg analog{};
  SetText(analog.type_name, "ANALOG4");
  SetText(analog.comment, "Analog fax card");
  analog.min_lines = 1;
  analog.max_lines = 4;
  analog.device_caps = 0x3 | 0x80 | 0x100;
  analog.line_caps = 0x8 | 0x10 | 0x20;
  m.device_types["ANALOG4"] = analog;
  for (short line : {1, 2}) {
    const std::string name = line == 1 ? "voice4" : "voice4-2";
    ts_a_faxl_v1 device{};
    SetText(device.line_id, name);
    SetText(device.box_id, "voice4");
    SetText(device.theta_id, hosts[0]);
    SetText(device.alpha_id, hosts[0]);
    SetText(device.typ_id, "ANALOG4");
    // The box's own record counts its configured lines; line 2 is number 2.
    device.line_number = 2;
    SetText(device.comment, line == 1 ? "Analog line 1" : "Analog line 2");
    SetText(device.tsi, "+49 30 55560" + std::to_string(line));
    SetText(device.headline, "Demo office");
    device.device_conf = 0x3 | 0x80 | 0x100;
    device.line_conf = 0x8;
    device.scanner_page_wait = 1;
    m.devices[name] = device;
  }

  for (const char* name : {"sales", "support", "everyone"}) {
    ts_o_group group{};
    SetText(group.name, name);
    SetText(group.comment, std::string("The ") + name + " group");
    m.groups[name] = group;
  }
  for (const auto& [key, user] : m.users) {
    const std::string comment = Text(user.Comment);
    for (const char* group : {"sales", "support", "everyone"}) {
      if (std::string(group) != "everyone" && comment.find(group) == std::string::npos) continue;
      ts_o_groupl member{};
      SetText(member.group, group);
      SetText(member.host, key.first);
      SetText(member.user, key.second);
      m.members.push_back(member);
    }
  }
}

// Inbound routes: by extension or by the sender's station id, to a group or
// to a user; the head office's route also names a poll server and document.
struct DemoRoute {
  const char* name;
  const char* comment;
  const char* extension;
  const char* tsi;
  int user;  // index into kUsers, -1 for none
  const char* group;
  int poll_host = -1;  // index into the hosts, -1 for none
  int poll_document = 0;
};
constexpr DemoRoute kRoutes[] = {
    {"sales-in", "Sales line", "100", "", -1, "sales"},
    {"support", "Support desk", "200", "", -1, "support"},
    {"reception", "Front desk", "0", "", 4, ""},
    {"hq-fax", "Faxes from head office", "", "+49 30 1234567", 0, "", 1, 17},
};

void SeedRoutes(MasterStore& m, const std::vector<std::string>& hosts) {
  for (const DemoRoute& route : kRoutes) {
    ts_a_route_v1 r{};
    SetText(r.route_name, route.name);
    SetText(r.comment, route.comment);
    SetText(r.extension, route.extension);
    SetText(r.tsi, route.tsi);
    if (route.user >= 0) {
      SetText(r.user_host, hosts[static_cast<size_t>(route.user) % hosts.size()]);
      SetText(r.user_name, kUsers[route.user].name);
    }
    SetText(r.group_name, route.group);
    if (route.poll_host >= 0) SetText(r.poll_server, hosts[static_cast<size_t>(route.poll_host) % hosts.size()]);
    r.poll_document = route.poll_document;
    m.routes[route.name] = r;
  }
}

// The least-cost routing table as the master keeps it, in its values: a
// local zone for national numbers and one for the neighbouring countries,
// cheap in the evenings and at weekends, besides the two special zones.
void SeedLeastCostRouting(HostState& h) {
  const std::pair<const char*, const char*> values[] = {
      {"ROUTEC0", "National"},       {"ROUTEC1", "Neighbours"},
      {"DEST0", "FAX:N0,0"},         {"DESTC0", "national numbers"},
      {"DEST1", "FAX:A0033,1"},      {"DESTC1", "France"},
      {"DEST2", "FAX:A0041,1"},      {"DESTC2", "Switzerland"},
      {"DEST3", "PAGER:A0190,-3"},   {"DESTC3", "premium services"},
      {"RATE1a0", "12345,1800-2400"}, {"RATE1a1", "67,0000-2400"},
  };
  for (const auto& [key, value] : values) h.config[key] = value;
}

// The master's number mappings (international prefixes written the local
// way) and the mail gateway's users, each routed to an extension.
void SeedMappingsAndGatewayUsers(HostState& h) {
  const std::pair<const char*, const char*> mappings[] = {
      {"SPECDIAL1", "+49=0"}, {"SPECDIAL2", "+=00"}, {"SPECDIAL3", "0049=0"}};
  for (const auto& [key, value] : mappings) h.config[key] = value;
  const std::pair<const char*, const char*> users[] = {
      {"anna.berg@example.org", "201"}, {"jonas.weber@example.org", "202"},
      {"sales@example.org", "300"},     {"support@example.org", "310"}};
  for (const auto& [mail, extension] : users) h.store.gateway_users[{"SMTP", mail}] = GatewayUser{extension, 7};
}

// The first host's event log: a few days of every severity, oldest first,
// one of them at midnight (UTC), as its programs wrote it.
struct DemoEvent {
  int day;  // of March 2026
  int seconds;
  int severity;
  const char* originator;
  int originator_type;
  int message_class;
  const char* text;
};
constexpr DemoEvent kEvents[] = {
    {9, 7 * 3600 + 2, 1, "vovor", 5, 8, "Master server started"},
    {9, 7 * 3600 + 5, 0, "alpha", 0, 8, "User server ready"},
    {9, 11 * 3600 + 40 * 60, 2, "theta", 3, 16, "Line fax2: no dial tone, retrying"},
    {10, 0, 1, "lambda", 5, 64, "Daily log rotation"},
    {10, 9 * 3600 + 12 * 60 + 31, 3, "theta", 3, 18, "Line fax2: modem does not answer"},
    {10, 14 * 3600 + 3 * 60, 0, "alpha", 0, 64, "Fax to +49 30 1234567 sent, 3 pages"},
    {11, 8 * 3600 + 59 * 60, 2, "gamma_s", 1, 4, "Remote server 127.0.0.3 slow to answer"},
    {11, 16 * 3600 + 20 * 60 + 5, 4, "pi", 19, 1, "Printer server stopped: spool area full"},
    {12, 6 * 3600, 5, "nue", 4, 2, "Number service lost its database"},
    {12, 6 * 3600 + 30, 1, "nue", 4, 8, "Number service restarted"},
    {12, 10 * 3600 + 15 * 60, 0, "alpha", 0, 64, "Fax from +44 20 7946 0000 received, 1 page"},
};
constexpr std::int32_t kMarch1st2026 = 1772323200;

struct DemoProcess {
  int slot, pid, status;
  const char* command;
  const char* directory;
};
constexpr DemoProcess kProcesses[] = {
    {1, 2101, -1, "vovor", "vovor"},    {2, 2102, -1, "alpha", "alpha"},    {3, 2103, -1, "nue", "nue"},
    {4, 2110, -1, "fax1", "theta/fax1"}, {5, 0, -2, "fax2", "theta/fax2"}, {6, -1, 0, "pi", "pi"},
    {7, 2131, 0, "gamma_s", "gamma"},   {8, 2132, 3, "gamma_e", "gamma"},
};

void SeedLogAndProcesses(HostState& h) {
  for (const DemoEvent& e : kEvents) {
    ts_l_event_rec r{};
    SetText(r.originator_id, e.originator);
    SetText(r.message_text, e.text);
    r.time = kMarch1st2026 + (e.day - 1) * 86400 + e.seconds;
    r.severity = e.severity;
    r.originator_type = e.originator_type;
    r.message_class = e.message_class;
    h.admin.lambda.events.push_back(r);
  }
  for (const DemoProcess& p : kProcesses) {
    ts_l_process r{};
    r.slot = p.slot;
    r.pid = p.pid;
    r.status = p.status;
    SetText(r.command, p.command);
    SetText(r.directory, p.directory);
    h.admin.lambda.processes.push_back(r);
  }
}

// The lines the external telebook finds.
void SeedDirectory(HostState& h) {
  h.store.directory = {"Meier Hans, Hauptstrasse 1, 20095 Hamburg, 040 1234567",
                       "Meier Anna, Am Markt 5, 28195 Bremen, 0421 335577",
                       "Schulze Eva, Elbchaussee 12, 22763 Hamburg, 040 8899001",
                       "Stadtwerke, Ringstrasse 40, 80331 Muenchen, 089 7654321"};
}

// A telebook every user may read, the one the printer dialog opens with.
void SeedCommonTelebook(HostState& h) {
  Telebook& book = h.store.telebooks["common"];
  SetText(book.record.tebu, "common");
  SetText(book.record.name, "common");
  SetText(book.record.owner_user, kUsers[0].name);
  book.record.permissions[0] = 0x3F;
  book.record.permissions[2] = 0x01;
  const std::pair<const char*, const char*> entries[] = {
      {"Meier", "030 1234567"}, {"Stadtwerke", "089 7654321"}, {"Weber", "040 5550100"}};
  for (const auto& [entry, number] : entries) {
    ts_o_tebul& e = book.entries[entry];
    SetText(e.tebu, "common");
    SetText(e.entry, entry);
    SetText(e.name, entry);
    SetText(e.number, number);
    e.net_type = 1;
  }
}

// Recipient groups of the first user over the common telebook, one that
// everybody may read, and the user groups the rights sheet offers.
void SeedRecipientGroups(HostState& h) {
  const struct {
    const char* id;
    const char* comment;
    const char* owner;
    unsigned char everyone;
    std::vector<const char*> members;
  } groups[] = {{"vertrieb", "Vertrieb Nord", kUsers[0].name, 0x00, {"Meier", "Weber"}},
                {"technik", "Technik und Service", kUsers[1].name, 0x03, {"Stadtwerke"}},
                {"alle", "Alle Kunden", kUsers[0].name, 0x01, {"Meier", "Stadtwerke", "Weber"}}};
  for (const auto& g : groups) {
    RecipientGroup& group = h.store.tgroups[g.id];
    SetText(group.record.group, g.id);
    SetText(group.record.name, g.comment);
    SetText(group.record.host, h.address);
    SetText(group.record.owner_user, g.owner);
    group.record.permissions[0] = 0x3F;
    group.record.permissions[2] = static_cast<char>(g.everyone);
    for (const char* member : g.members) group.members.insert({"common", member});
  }
  for (const char* name : {"sales", "support"}) SetText(h.store.groups[name].name, name);
  // The printers the user program offers its clients to print on.
  for (const char* name : {"lp-office", "lp-fax"}) SetText(h.store.printers[name].name, name);
}

// A letter as a fax page: a letterhead under a rule, a subject in bold, the
// body's lines and the page's number, in the stored form.
Bytes LetterPage(const std::string& sender, const std::string& subject, const std::vector<std::string>& body,
                 int number, int pages) {
  Bitmap* page = bm_CreateFaxPage();
  if (page == nullptr) return {};
  bm_DrawText(page, 160, 140, 0, 1, 0, sender.c_str());
  DrawRule(page, 160, 190, 1408, 4);
  bm_DrawText(page, 160, 300, 1, 1, 0, subject.c_str());
  int32_t y = 400;
  for (const std::string& line : body) {
    bm_DrawText(page, 160, y, 2, 0, 0, line.c_str());
    y += 40;
  }
  DrawRule(page, 160, 2000, 600, 2);
  const std::string footer = "Seite " + std::to_string(number) + " von " + std::to_string(pages);
  bm_DrawText(page, 160, 2030, 3, 0, 1, footer.c_str());
  CompBitmap* stored = bm_CreateCompBitmapFromBitmap(page);
  bm_FreeBitmap(page);
  if (stored == nullptr) return {};
  Bytes bytes(stored->data, stored->data + stored->length);
  bm_FreeCompBitmap(stored);
  return bytes;
}

std::vector<Bytes> Letter(const std::string& sender, const std::string& subject,
                          const std::vector<std::vector<std::string>>& bodies) {
  std::vector<Bytes> pages;
  for (size_t i = 0; i < bodies.size(); ++i)
    pages.push_back(LetterPage(sender, subject, bodies[i], static_cast<int>(i + 1), static_cast<int>(bodies.size())));
  return pages;
}

// The users' faxes: the first user's first received one is new, so the
// client's poll shows it, and opens with pages; desk documents to work on,
// one of them common.
void SeedDocuments(HostState& h) {
  const char* anna = kUsers[0].name;
  const std::int32_t offer = h.store.Receive(
      anna, "Stadtwerke Nord", "EXT1",
      Letter("Stadtwerke Nord - Kundenservice", "Ihr Angebot vom 12. Mai",
             {{"Sehr geehrte Frau Berg,", "", "vielen Dank fuer Ihr Angebot. Wir bitten um", "eine Aufstellung der Kosten je Anschluss.",
               "", "Mit freundlichen Gruessen"},
              {"Anlage: Liste der Anschluesse", "", "Nord 1 - Zentrale", "Nord 2 - Lager", "Nord 3 - Werkstatt"}}));
  SetText(h.store.Find(anna, offer)->received.comment, "Angebot Stadtwerke");
  const std::int32_t invoice = h.store.Receive(
      anna, "Weber & Sohn", "EXT1",
      Letter("Weber & Sohn", "Rechnung 2041", {{"Rechnungsbetrag: 1.250,00 EUR", "Zahlbar bis zum 30. Juni."}}));
  SetText(h.store.Find(anna, invoice)->received.comment, "Rechnung Weber");
  h.store.Find(anna, invoice)->read_flag = false;

  const auto desk = [&](const char* user, const std::string& comment, std::vector<Bytes> pages, bool common) {
    const std::int32_t id = h.store.AddDocument(user, 2);
    StoredDocument& d = *h.store.Find(user, id);
    for (size_t i = 0; i < pages.size(); ++i) d.pages[{static_cast<short>(i + 1), 0}] = std::move(pages[i]);
    SetText(d.desk.comment, comment);
    d.desk.time = 1717149600 + id * 5400;  // created on the last day of May 2024
    d.is_public = common;
    d.read_flag = true;
  };
  desk(anna, "Entwurf Antwort",
       Letter("Anna Berg - Vertrieb", "Entwurf: Antwort an Stadtwerke",
              {{"Sehr geehrte Damen und Herren,", "", "anbei die gewuenschte Aufstellung."}, {"Anschluss Nord 1: 40,00 EUR"},
               {"Anschluss Nord 2: 35,00 EUR"}}),
       false);
  if (std::size(kUsers) > 1)
    desk(kUsers[1].name, "Preisliste",
         Letter("Bert Cole - Support", "Preisliste Wartung", {{"Wartung je Anschluss und Jahr: 120,00 EUR"}}), true);
}

// The first user's configuration values, as the client programs keep them.
void SeedUserValues(HostState& h) {
  const char* anna = kUsers[0].name;
  h.user_config[anna] = {{"TSI", "+49 30 1234567"}, {"HEADLINE", "Head office, sales"}, {"CPI", "301"},
                         {"MAPICOVER", "sales"}, {"PINCODE", "2468"}};
  // Her cover page, and her barcode for answers as the master keeps it ("ANNA").
  SeedCoverPage(h, anna, DemoCoverForm());
  SetText(h.users.find(anna)->second.master.Barcode, "33464633");
  ts_a_user_rec& record = h.users.find(anna)->second.record;
  record.Priority = 50;
  zttest::SetText(record.MailAddress, "anna.berg@example.org");
  record.NotifyFlags = 0x008;
}

}  // namespace

void SeedDemoInstallation(TestServer& server, const std::vector<std::string>& hosts) {
  if (hosts.empty()) return;
  server.WithHost(hosts[0], [&](HostState& h) {
    SeedMaster(h, hosts);
    SeedRoutes(h.admin.master, hosts);
    SeedLeastCostRouting(h);
    SeedMappingsAndGatewayUsers(h);
    SeedLogAndProcesses(h);
    SeedDirectory(h);
  });
  for (size_t i = 0; i < hosts.size(); ++i) {
    server.WithHost(hosts[i], [&](HostState& h) {
      for (size_t u = i; u < std::size(kUsers); u += hosts.size()) h.AddUser(kUsers[u].name, "pw");
      SeedCommonTelebook(h);
      if (i == 0) SeedDocuments(h);
      if (i == 0) SeedUserValues(h);
      if (i == 0) SeedRecipientGroups(h);
    });
  }
}

}  // namespace zttest
