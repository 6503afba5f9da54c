// The single-instance lock between two processes: held while the first lives, free after it
// ends, however it ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/instance_lock.h"
#include "scoped_env.h"
#include "tests/support/child_run.h"

namespace qd {
namespace {

std::string TempLockPath() {
  return ::testing::TempDir() + "qd-instance-" + std::to_string(getpid()) + ".lock";
}

// A second process that takes the lock, reports on the pipe, then waits to be ended.
pid_t StartHolder(const std::string& path, int& readyFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    InstanceLock lock;
    const char ok = lock.TryAcquire(path) ? 'y' : 'n';
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(fds[1]);
  readyFd = fds[0];
  return pid;
}

char ReadAnswer(int fd) {
  char c = '?';
  if (read(fd, &c, 1) != 1) c = '?';
  close(fd);
  return c;
}

void EndProcess(pid_t pid, int signal) {
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST(InstanceLock, ASecondProcessSeesTheFirstUntilItEnds) {
  const std::string path = TempLockPath();
  for (int signal : {SIGTERM, SIGKILL}) {  // an ordinary end and a crash
    int fd = -1;
    const pid_t first = StartHolder(path, fd);
    ASSERT_GT(first, 0);
    ASSERT_EQ(ReadAnswer(fd), 'y') << "the first copy takes the lock";

    InstanceLock second;
    EXPECT_FALSE(second.TryAcquire(path)) << "another copy runs";
    EXPECT_FALSE(second.Held());

    EndProcess(first, signal);
    EXPECT_TRUE(second.TryAcquire(path)) << "free after the first ended, signal " << signal;
    EXPECT_TRUE(second.Held());

    int fd2 = -1;
    const pid_t third = StartHolder(path, fd2);
    ASSERT_GT(third, 0);
    EXPECT_EQ(ReadAnswer(fd2), 'n') << "now this process is the running copy";
    EndProcess(third, SIGTERM);
  }
  std::remove(path.c_str());
}

TEST(InstanceLock, AskingAgainKeepsTheLock) {
  const std::string path = TempLockPath();
  InstanceLock lock;
  EXPECT_TRUE(lock.TryAcquire(path));
  EXPECT_TRUE(lock.TryAcquire(path));
  EXPECT_TRUE(lock.Held());
  std::remove(path.c_str());
}

TEST(InstanceLock, ACopyRefusedAtTheStartAsksTheHolderToComeForward) {
  const std::string path = TempLockPath();
  InstanceLock holder;
  ASSERT_TRUE(holder.TryAcquire(path));
  EXPECT_FALSE(holder.TakeFrontRequest()) << "nobody has asked yet";
  EXPECT_TRUE(holder.TryAcquire(path));
  EXPECT_FALSE(holder.TakeFrontRequest()) << "the holder asking again is no request";
  for (int start = 1; start <= 2; ++start) {
    // A second copy, refused, asks as it ends.
    const pid_t pid = fork();
    if (pid == 0) {
      InstanceLock second;
      if (second.TryAcquire(path)) _exit(1);
      InstanceLock::AskHolderToFront(path, "Quillamar Dervosk");
      _exit(0);
    }
    const testing::ChildEnd end = testing::WaitForChild(pid, std::chrono::seconds(10));
    ASSERT_TRUE(end.exited && end.status == 0) << end.Describe();
    EXPECT_TRUE(holder.TakeFrontRequest()) << "start " << start;
    EXPECT_FALSE(holder.TakeFrontRequest()) << "start " << start << " asked only once";
  }
  std::remove(path.c_str());
}

TEST(InstanceLock, AnUnusableFolderBlocksNobody) {
  InstanceLock lock;
  EXPECT_TRUE(lock.TryAcquire("/no-such-folder/qd.lock"));
  EXPECT_FALSE(lock.Held());
}

std::string MakeTempFolder() {
  std::string pattern = ::testing::TempDir() + "qd-lockdir-XXXXXX";
  if (!mkdtemp(pattern.data())) return "";
  return pattern;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode;
}

TEST(InstanceLock, DefaultPathIsInThePlayersOwnPrivateFolder) {
  const std::string runtime = MakeTempFolder();  // mkdtemp makes it 0700
  const std::string home = MakeTempFolder();
  ASSERT_FALSE(runtime.empty());
  ASSERT_FALSE(home.empty());
  ScopedEnv cacheHome("XDG_CACHE_HOME", nullptr);
  ScopedEnv homeDir("HOME", home.c_str());
  {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(InstanceLock::DefaultPath(), runtime + "/quillamar-dervosk.lock");
  }
  const std::string cached = home + "/.cache/quillamar-dervosk";
  {
    // A runtime folder that others can enter is not used; nor is a missing one.
    ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(InstanceLock::DefaultPath(), cached + "/instance.lock");
  }
  {
    ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(InstanceLock::DefaultPath(), cached + "/instance.lock");
    EXPECT_EQ(ModeOf(cached) & 0777, 0700u);
    EXPECT_TRUE(PrivateFolder(cached));
  }
  {
    ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", (home + "/xdg-cache").c_str());
    EXPECT_EQ(InstanceLock::DefaultPath(), home + "/xdg-cache/quillamar-dervosk/instance.lock");
    // A folder made first by someone else (only the superuser can make one here), or a link
    // there, is refused.
    const std::string theirs = home + "/xdg-cache/quillamar-dervosk";
    if (geteuid() == 0) {
      ASSERT_EQ(chown(theirs.c_str(), 12345, 12345), 0);
      EXPECT_EQ(InstanceLock::DefaultPath(), "");
    }
    ASSERT_EQ(rmdir(theirs.c_str()), 0);
    ASSERT_EQ(symlink(runtime.c_str(), theirs.c_str()), 0);
    EXPECT_EQ(InstanceLock::DefaultPath(), "");
  }
  std::filesystem::remove_all(runtime);
  std::filesystem::remove_all(home);
}

TEST(InstanceLock, NeverFollowsALinkNorUsesSomeoneElsesFile) {
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const std::string target = dir + "/elsewhere";
  ASSERT_EQ(symlink(target.c_str(), (dir + "/linked.lock").c_str()), 0);
  InstanceLock linked;
  EXPECT_TRUE(linked.TryAcquire(dir + "/linked.lock"));  // no other copy, but no lock either
  EXPECT_FALSE(linked.Held());
  EXPECT_FALSE(std::filesystem::exists(target));

  if (geteuid() == 0) {  // only the superuser can give a file to someone else
    const std::string theirs = dir + "/theirs.lock";
    close(open(theirs.c_str(), O_CREAT | O_WRONLY, 0666));
    ASSERT_EQ(chown(theirs.c_str(), 12345, 12345), 0);
    InstanceLock other;
    EXPECT_TRUE(other.TryAcquire(theirs));
    EXPECT_FALSE(other.Held());
  }
  std::filesystem::remove_all(dir);
}

// The same for an ordinary player, who finds a lock file of another user's in a shared
// folder: it blocks nobody and is never taken over.
TEST(InstanceLock, AnOrdinaryPlayerNeverUsesSomeoneElsesFile) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only the superuser can make a file that belongs to someone else";
  }
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  const std::string theirs = dir + "/theirs.lock";
  close(open(theirs.c_str(), O_CREAT | O_WRONLY, 0666));
  ASSERT_EQ(chmod(theirs.c_str(), 0666), 0);  // writable by the player: only the owner differs
  const testing::ChildEnd end = testing::RunAsPlayer(
      [&] {
        InstanceLock lock;
        if (!lock.TryAcquire(theirs)) return 1;
        return lock.Held() ? 2 : 0;
      },
      std::chrono::seconds(5));
  EXPECT_TRUE(end.exited && end.status == 0)
      << end.Describe() << " (1 blocked by the file, 2 took it over)";
  std::filesystem::remove_all(dir);
}

// A game killed while its warning box is up leaves the box's process behind (the window
// system shows the box from a forked child). That orphan must not hold the lock.
TEST(InstanceLock, AChildOfTheHolderDoesNotKeepTheLockAfterTheHolderDies) {
  const std::string path = TempLockPath();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(fds[0]);
    InstanceLock lock;
    if (!lock.TryAcquire(path) || !lock.Held()) _exit(2);
    const pid_t box = fork();  // the warning box's process
    if (box == 0) {
      pause();
      _exit(0);
    }
    if (write(fds[1], &box, sizeof box) != static_cast<ssize_t>(sizeof box)) _exit(2);
    pause();
    _exit(0);
  }
  close(fds[1]);
  pid_t box = -1;
  ASSERT_EQ(read(fds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
  close(fds[0]);
  {
    InstanceLock second;
    EXPECT_FALSE(second.TryAcquire(path)) << "the first copy runs";
  }
  EndProcess(holder, SIGKILL);
  ASSERT_EQ(kill(box, 0), 0) << "the orphaned box is still there";
  InstanceLock next;
  EXPECT_TRUE(next.TryAcquire(path));
  EXPECT_TRUE(next.Held()) << "the next start runs although the orphan lives";
  kill(box, SIGKILL);  // an orphan is reaped by init, not by this test
  std::remove(path.c_str());
}

}  // namespace
}  // namespace qd
