/*
 * Creates and removes real system accounts by running the admin tools, and runs code in forked
 * children under those accounts. A set first removes what dead processes left, then makes its
 * group; accounts are then added one by one and recorded, so that the destructor can undo them.
 * The first failure is kept as a reason text, and from then on the set makes no more accounts.
 * Independently of the sets, a child gives up root before it runs its body, and its parent
 * collects it with a time limit.
 */
#include "tests/hostile/throwaway_accounts.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace zttest {

namespace {

constexpr const char* kPrefix = "zth";

// Runs an administration tool from its argument vector; whether it ended
// with 0. Calls of every test process are serialised, as the tools lock
// the account files and give up when another holds them.
bool Tool(std::vector<std::string> argv) {
  // Each call opens the file anew, so flock also serialises threads of one process. Closing the
  // descriptor drops the lock; O_CLOEXEC keeps the tool from inheriting a copy that would prolong
  // it.
  const int lock = open("/tmp/zt-throwaway-accounts.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0) flock(lock, LOCK_EX);
  std::vector<char*> args;
  // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn.
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const bool started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (started)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  if (lock >= 0) close(lock);
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Signal 0 only probes. EPERM still means that the process exists, under another user.
bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// The process id in a name of a set ("zth<pid>..."), 0 for other names.
pid_t OwnerOf(const std::string& name) {
  if (name.rfind(kPrefix, 0) != 0) return 0;
  pid_t pid = 0;
  // Starts behind the three letters of kPrefix and stops at the first non-digit: "zth4321s2g"
  // gives 4321.
  for (size_t i = 3; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) pid = pid * 10 + (name[i] - '0');
  return pid;
}

// Names in the first field of an account file.
std::vector<std::string> NamesIn(const char* file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.find(':')));
  return names;
}

// Accounts and groups of sets whose processes are gone.
void RemoveLeftovers() {
  // NamesIn has read the whole file before the first userdel rewrites it.
  for (const std::string& name : NamesIn("/etc/passwd")) {
    const pid_t owner = OwnerOf(name);
    if (owner > 0 && !Alive(owner)) Tool({"/usr/sbin/userdel", "-f", name});
  }
  for (const std::string& name : NamesIn("/etc/group")) {
    const pid_t owner = OwnerOf(name);
    if (owner > 0 && !Alive(owner)) Tool({"/usr/sbin/groupdel", name});
  }
}

}  // namespace

ThrowawayAccounts::ThrowawayAccounts() {
  if (geteuid() != 0) {
    unavailable_ = "only root can make the throwaway accounts these attacks need";
    return;
  }
  if (access("/usr/sbin/useradd", X_OK) != 0 || access("/usr/sbin/groupadd", X_OK) != 0) {
    unavailable_ = "no useradd or groupadd to make throwaway accounts with";
    return;
  }
  RemoveLeftovers();
  static int sets = 0;
  // Process 4321's second set gets "zth4321s2" and the group "zth4321s2g". The "s" ends the
  // digits, so OwnerOf reads the right process id back.
  prefix_ = std::string(kPrefix) + std::to_string(getpid()) + "s" + std::to_string(++sets);
  group_ = prefix_ + "g";
  if (!Tool({"/usr/sbin/groupadd", group_})) {
    unavailable_ = "groupadd " + group_ + " failed";
    // Cleared so that the destructor does not delete a group this set never made.
    group_.clear();
    return;
  }
  const struct group* entry = getgrnam(group_.c_str());
  if (!entry) {
    unavailable_ = "the group " + group_ + " was made but cannot be found";
    return;
  }
  group_id_ = entry->gr_gid;
}

ThrowawayAccounts::~ThrowawayAccounts() {
  for (const std::string& name : made_) Tool({"/usr/sbin/userdel", "-f", name});
  if (!group_.empty()) Tool({"/usr/sbin/groupdel", group_});
}

bool ThrowawayAccounts::Make(const std::string& role, bool in_group, Account* account) {
  if (!unavailable_.empty()) return false;
  const std::string name = prefix_ + role;
  // The primary group is nogroup; the set's group comes only as a supplementary one, through -G.
  std::vector<std::string> argv = {"/usr/sbin/useradd", "-M", "-N", "-d", "/nonexistent", "-s", "/usr/sbin/nologin",
                                   "-g", "nogroup"};
  if (in_group) {
    argv.push_back("-G");
    argv.push_back(group_);
  }
  argv.push_back(name);
  if (!Tool(argv)) {
    unavailable_ = "useradd " + name + " failed";
    return false;
  }
  // Recorded before the lookup, so the destructor removes the account even when getpwnam does not
  // find it.
  made_.push_back(name);
  const struct passwd* entry = getpwnam(name.c_str());
  if (!entry) {
    unavailable_ = "the account " + name + " was made but cannot be found";
    return false;
  }
  *account = Account{name, entry->pw_uid, entry->pw_gid};
  return true;
}

pid_t StartAs(const Account& account, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The groups must change first: after setuid the child no longer has the right to change them.
  if (initgroups(account.name.c_str(), account.gid) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0)
    _exit(120);
  // _exit skips the destructors and exit handlers copied from the parent, so the child does not
  // remove the accounts.
  _exit(body());
}

int RunAs(const Account& account, const std::function<int()>& body) { return ReapedWithin(StartAs(account, body), 120000); }

int ReapedWithin(pid_t pid, int ms) {
  if (pid < 0) return -1;
  bool timed_out = false;
  // The descriptor becomes readable when the child ends, so poll can wait with a limit and leave
  // the exit status for waitpid.
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (handle >= 0) {
    pollfd entry{handle, POLLIN, 0};
    int ready;
    while ((ready = poll(&entry, 1, ms)) < 0 && errno == EINTR) {
    }
    close(handle);
    timed_out = ready == 0;
    if (timed_out) kill(pid, SIGKILL);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (timed_out) return -1;
  // A child that died of SIGKILL sent by someone else gives 137 (128 + 9); one killed here for its
  // time gave -1 above.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace zttest
