// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/linux_processes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_home.h"

namespace tidemark {

// Checks the listing of a user's live processes and the flatpak app id read from a cgroup text.
// Most listing tests build a process table by hand: addProcess writes one numbered folder for each
// FakeProcess into a temporary directory, and listLinuxProcesses reads that directory in place of
// /proc, for the user id passed in. The last test reads the real /proc. PrintTo stands outside the
// unnamed namespace, beside LinuxProcess, so that GoogleTest finds it by argument-dependent lookup
// and shows readable values when a match fails.
void PrintTo(const LinuxProcess& p, std::ostream* os) {
  *os << p.pid << " " << p.startTime << " " << p.executable << (p.executableDeleted ? " deleted " : " ")
      << p.flatpakAppId.value_or("-");
}

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A process table folder with what the readers look at.
struct FakeProcess {
  int pid;
  uid_t uid;
  char state;
  std::string exe;  // link target; empty: none
  std::string flatpakInfo;
  std::string cgroup;
};

void addProcess(const fs::path& proc, const FakeProcess& p) {
  // For pid 10 the line reads "10 (a) b (c) S 1 ... 18 1010 99": S is field 3, the fillers 1 to 18
  // are fields 4 to 21, and so 1010 is field 22. A reader that ended the name at the first ")"
  // would count from the wrong place.
  const fs::path folder = proc / std::to_string(p.pid);
  // The command name may hold ") " and spaces; the start time is field 22.
  test::writeText(folder / "stat", std::to_string(p.pid) + " (a) b (c) " + p.state +
                                       " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 " + std::to_string(1000 + p.pid) +
                                       " 99\n");
  test::writeText(folder / "status", "Name:\ta\nUid:\t" + std::to_string(p.uid) + "\t0\t0\t0\n");
  // A link may name a target that does not exist, so " (deleted)" can be part of it, as the kernel
  // shows an executable that was removed.
  if (!p.exe.empty()) fs::create_symlink(p.exe, folder / "exe");
  if (!p.flatpakInfo.empty()) test::writeText(folder / "root/.flatpak-info", p.flatpakInfo);
  test::writeText(folder / "cgroup", p.cgroup);
}

TEST(LinuxProcesses, TheUsersLiveProcessesWithTheirApp) {
  test::TempDir proc;
  const uid_t me = ::getuid();
  addProcess(proc.path(), {10, me, 'S', "/usr/bin/gedit", "", "0::/user.slice/session-2.scope\n"});
  addProcess(proc.path(), {11, me, 'R', "/opt/tool (deleted)", "", ""});
  // The two sources disagree on purpose: the id must come from the name under [Application], not
  // from the one under [Instance] or from the cgroup.
  addProcess(proc.path(),
             {12, me, 'S', "/app/bin/paint", "[Instance]\nname=wrong\n[Application]\nname=org.x.Paint\nruntime=r\n",
              "0::/app.slice/app-flatpak-org.x.Other-99.scope\n"});
  // Without an executable the process is still listed, because its cgroup names an app.
  addProcess(proc.path(), {13, me, 'S', "", "", "0::/user.slice/app.slice/app-flatpak-com.y.my-app-4242.scope\n"});
  addProcess(proc.path(), {14, me, 'Z', "/usr/bin/zombie", "", ""});
  addProcess(proc.path(), {15, me + 1, 'S', "/usr/bin/someone-else", "", ""});
  addProcess(proc.path(), {16, me, 'S', "", "", ""});  // no executable, no app
  // A folder whose name is not a number is no process and must be passed over.
  test::writeText(proc / "self/stat", "");

  const auto processes = listLinuxProcesses(proc.path(), me);
  // The order counts too: ascending pids, with 14 (zombie), 15 (another user) and 16 (neither
  // executable nor app) left out.
  EXPECT_THAT(processes, ElementsAre(LinuxProcess{10, 1010, "/usr/bin/gedit", false, std::nullopt},
                                     LinuxProcess{11, 1011, "/opt/tool", true, std::nullopt},
                                     LinuxProcess{12, 1012, "/app/bin/paint", false, "org.x.Paint"},
                                     LinuxProcess{13, 1013, "", false, "com.y.my-app"}));
}

// A process that ends while its files are read fails the reads (ESRCH);
// a file that is a folder fails them the same way, and must not throw.
TEST(LinuxProcesses, AProcessWhoseFilesFailToReadIsNoFailureOfTheListing) {
  test::TempDir proc;
  const uid_t me = ::getuid();
  addProcess(proc.path(), {10, me, 'S', "/usr/bin/gedit", "", ""});
  fs::remove(proc / "10/cgroup");
  fs::create_directories(proc / "10/cgroup");
  addProcess(proc.path(), {11, me, 'S', "/usr/bin/gone", "", ""});
  fs::remove(proc / "11/stat");
  fs::create_directories(proc / "11/stat");

  // An unreadable cgroup only costs pid 10 its app id, while pid 11 is dropped because its stat
  // gives no start time.
  EXPECT_THAT(listLinuxProcesses(proc.path(), me),
              ElementsAre(LinuxProcess{10, 1010, "/usr/bin/gedit", false, std::nullopt}));
}

TEST(LinuxProcesses, FlatpakIdOfACgroup) {
  const struct {
    const char* cgroup;
    const char* id;  // empty: none
  } cases[] = {
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gnome.Gedit-12345.scope\n",
       "org.gnome.Gedit"},
      {"12:pids:/x\n0::/app-flatpak-com.a.b-c-7.scope\n", "com.a.b-c"},
      {"0::/app.slice/app-flatpak-org.x.Y-abc.scope\n", ""},
      {"0::/app.slice/app-flatpak-org.x.Y-1.scope/sub\n", "org.x.Y"},
      {"0::/app.slice/app-gnome-org.x.Y-1.scope\n", ""},
      {"0::/app.slice/app-flatpak--1.scope\n", ""},
  };
  // The id ends at the last dash before a number, so "com.a.b-c-7" gives "com.a.b-c", while "-abc"
  // and an empty id give none.
  for (const auto& c : cases) {
    EXPECT_EQ(flatpakAppIdOfCgroup(c.cgroup).value_or(""), c.id) << c.cgroup;
  }
}

TEST(LinuxProcesses, ThisProcessIsListed) {
  bool found = false;
  for (const auto& process : listLinuxProcesses("/proc", ::getuid())) {
    if (process.pid == ::getpid()) found = process.executable == fs::read_symlink("/proc/self/exe");
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tidemark
