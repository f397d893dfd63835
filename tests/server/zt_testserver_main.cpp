// zt-testserver: the in-memory test server as a program, for people and
// examples. It serves until SIGINT or SIGTERM, then unregisters.
//
//   zt-testserver [--host 127.0.0.x]... [--offset N] [--port P]
//                 [--user NAME:PASSWORD]... [--config NAME=VALUE]...
//                 [--usrconf USER:NAME=VALUE]... [--compat LOW:HIGH] [--demo]
//                 [--board USER:TEXT]... [--delay PROGRAM:PROCEDURE=MS]...
//                 [--hosts N [--devices N] [--printers N] [--users N]]
//
// --board puts an entry on the German red board of every host. --delay
// makes every reply of one procedure ("alpha:6=3000") come that late, so a
// person sees what a program shows while it waits.
// --demo seeds a demo installation across the hosts (the first is the master,
// administrator password "demo"). --hosts serves 127.0.0.1 to 127.0.0.N and
// seeds an installation of that size across them (the same password).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/server/demo_seed.h"
#include "tests/server/sized_seed.h"
#include "tests/server/test_server.h"

namespace {

// The language number under which the server keeps the German board.
constexpr short kGermanBoard = 0;

struct Seed {
  std::vector<std::pair<std::string, std::string>> users;
  std::vector<std::pair<std::string, std::string>> config;
  std::vector<std::pair<std::pair<std::string, std::string>, std::string>> user_config;
  std::vector<std::pair<std::string, std::string>> board;
  struct Delay {
    std::string program;
    uint32_t procedure;
    int ms;
  };
  std::vector<Delay> delays;
  bool compat = false;
  bool demo = false;
  int32_t compat_lowest = 0;
  int32_t compat_highest = 0;
  zttest::InstallationSize size;  // hosts 0: none
};

bool Split(std::string text, char separator, std::string* left, std::string* right) {
  const std::size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  *left = text.substr(0, at);
  *right = text.substr(at + 1);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: zt-testserver [--host 127.0.0.x]... [--offset N] [--port P]\n"
               "                     [--user NAME:PASSWORD]... [--config NAME=VALUE]...\n"
               "                     [--usrconf USER:NAME=VALUE]... [--compat LOW:HIGH] [--demo]\n"
               "                     [--board USER:TEXT]... [--delay PROGRAM:PROCEDURE=MS]...\n"
               "                     [--hosts N [--devices N] [--printers N] [--users N]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zttest::ServerOptions options;
  options.hosts.clear();
  options.offset = zttest::ProcessOffset();
  Seed seed;
  seed.size.hosts = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--demo") {
      seed.demo = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    std::string a, b, c;
    if (flag == "--host") {
      options.hosts.push_back(value);
    } else if (flag == "--offset") {
      options.offset = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
    } else if (flag == "--port") {
      options.port = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (flag == "--hosts" || flag == "--devices" || flag == "--printers" || flag == "--users") {
      const long count = std::strtol(value.c_str(), nullptr, 10);
      if (count < 0 || count > (flag == "--hosts" ? 254 : 1000000)) return Usage();
      int& field = flag == "--hosts"     ? seed.size.hosts
                   : flag == "--devices" ? seed.size.devices
                   : flag == "--printers" ? seed.size.printers
                                          : seed.size.users;
      field = static_cast<int>(count);
    } else if (flag == "--user" && Split(value, ':', &a, &b)) {
      seed.users.emplace_back(a, b);
    } else if (flag == "--delay" && Split(value, '=', &a, &c) && Split(a, ':', &a, &b)) {
      const long procedure = std::strtol(b.c_str(), nullptr, 10);
      const long ms = std::strtol(c.c_str(), nullptr, 10);
      if (a.empty() || procedure < 0 || ms < 0 || ms > 600000) return Usage();
      seed.delays.push_back({a, static_cast<uint32_t>(procedure), static_cast<int>(ms)});
    } else if (flag == "--board" && Split(value, ':', &a, &b)) {
      seed.board.emplace_back(a, b);
    } else if (flag == "--config" && Split(value, '=', &a, &b)) {
      seed.config.emplace_back(a, b);
    } else if (flag == "--usrconf" && Split(value, '=', &a, &c) && Split(a, ':', &a, &b)) {
      seed.user_config.push_back({{a, b}, c});
    } else if (flag == "--compat" && Split(value, ':', &a, &b)) {
      seed.compat = true;
      seed.compat_lowest = static_cast<int32_t>(std::strtol(a.c_str(), nullptr, 10));
      seed.compat_highest = static_cast<int32_t>(std::strtol(b.c_str(), nullptr, 10));
    } else {
      return Usage();
    }
  }
  if ((seed.size.devices || seed.size.printers || seed.size.users) && seed.size.hosts == 0) return Usage();
  for (const std::string& host : zttest::SizedHosts(seed.size.hosts)) options.hosts.push_back(host);
  if (options.hosts.empty()) options.hosts.push_back("127.0.0.1");

  // Block the stop signals before any thread starts, then wait for them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  std::string error;
  auto server = zttest::TestServer::Start(options, &error);
  if (!server) {
    std::fprintf(stderr, "zt-testserver: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& host : options.hosts) {
    server->WithHost(host, [&](zttest::HostState& h) {
      for (const auto& [name, password] : seed.users) h.AddUser(name, password);
      for (const auto& [name, value] : seed.config) h.config[name] = value;
      for (const auto& [key, value] : seed.user_config) h.user_config[key.first][key.second] = value;
      for (const auto& [user, text] : seed.board) {
        // Numbered by their place, as the server numbers what is posted.
        auto& board = h.store.board[kGermanBoard];
        ts_a_board_entry entry{};
        std::snprintf(entry.user, sizeof entry.user, "%s", user.c_str());
        std::snprintf(entry.text, sizeof entry.text, "%s", text.c_str());
        entry.value = static_cast<int>(board.size() + 1);
        board.push_back(entry);
      }
      if (seed.compat) {
        h.compat_lowest = seed.compat_lowest;
        h.compat_highest = seed.compat_highest;
      }
    });
  }
  for (const Seed::Delay& d : seed.delays) server->SetFault(d.program, d.procedure, zttest::Fault::Delay(d.ms));
  if (seed.demo) zttest::SeedDemoInstallation(*server, options.hosts);
  if (seed.size.hosts > 0) zttest::SeedSizedInstallation(*server, seed.size);
  std::string hosts;
  for (const std::string& host : options.hosts) hosts += (hosts.empty() ? "" : ",") + host;
  std::printf("zt-testserver: serving alpha and nue on %s port %u, offset %d\n", hosts.c_str(),
              server->port(), server->offset());
  std::fflush(stdout);

  int signal_number = 0;
  sigwait(&stop, &signal_number);
  server->Stop();
  std::printf("zt-testserver: stopped\n");
  std::fflush(stdout);
  return 0;
}
