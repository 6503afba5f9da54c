// The single-instance lock between two processes: held while the first lives, free after it
// ends, however it ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/sdl/instance_lock.h"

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

TEST(InstanceLock, AnUnusableFolderBlocksNobody) {
  InstanceLock lock;
  EXPECT_TRUE(lock.TryAcquire("/no-such-folder/qd.lock"));
  EXPECT_FALSE(lock.Held());
}

TEST(InstanceLock, DefaultPathFollowsTheRuntimeFolder) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(InstanceLock::DefaultPath(), "/run/user/4242/quillamar-dervosk.lock");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceLock::DefaultPath(),
            "/tmp/quillamar-dervosk-" + std::to_string(getuid()) + ".lock");
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace qd
