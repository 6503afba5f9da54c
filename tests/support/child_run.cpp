// Forked children for tests: deadlines, and dropping the superuser's rights.
#include "tests/support/child_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qd::testing {

namespace {
constexpr uid_t kNobody = 65534;
}

uid_t PlayerUid() {
  return ::geteuid() == 0 ? kNobody : ::geteuid();
}

std::string ChildEnd::Describe() const {
  if (timedOut) return "still running at its deadline";
  if (exited) return "exited with " + std::to_string(status);
  return "ended by signal " + std::to_string(signal);
}

// Polls with WNOHANG instead of blocking, so the deadline is checked about every 5 ms.
ChildEnd WaitForChild(pid_t pid, std::chrono::milliseconds deadline) {
  ChildEnd end;
  const auto giveUp = std::chrono::steady_clock::now() + deadline;
  int raw = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &raw, WNOHANG);
    if (done == pid) break;
    // A failed waitpid leaves the defaults: not exited, not timed out, status -1 and signal 0.
    if (done < 0) return end;
    if (std::chrono::steady_clock::now() >= giveUp) {
      end.timedOut = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      return end;
    }
    const timespec pause{0, 5 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  end.exited = WIFEXITED(raw);
  if (end.exited) end.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) end.signal = WTERMSIG(raw);
  return end;
}

ChildEnd RunAsPlayer(const std::function<int()>& body, std::chrono::milliseconds deadline,
                     const std::string& stderrPath) {
  // Empties the stdio buffers before the fork; otherwise the child would inherit pending output
  // and write it a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return ChildEnd{};
  if (pid == 0) {
    if (!stderrPath.empty()) {
      const int fd = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 || ::dup2(fd, 2) < 0) std::_Exit(120);
    }
    if (::geteuid() == 0) {
      const gid_t group = kNobody;
      // The user id goes last: once it is no longer 0, the process may not change its groups.
      if (::setgroups(1, &group) != 0 || ::setresgid(group, group, group) != 0 ||
          ::setresuid(kNobody, kNobody, kNobody) != 0) {
        std::_Exit(121);
      }
    }
    const int result = body();
    std::fflush(nullptr);
    // _Exit skips the static destructors and atexit handlers inherited from the test program.
    std::_Exit(result);
  }
  return WaitForChild(pid, deadline);
}

}  // namespace qd::testing
