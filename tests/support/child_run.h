// Running part of a test in a forked child: with a deadline of its own, and as an ordinary
// user when the test runs as the superuser, whom no permission bit stops.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace qd::testing {

// The user a test's child runs as: "nobody" (65534) under the superuser, else the test's own.
uid_t PlayerUid();

// What a child did: its exit status (0..255), or the signal that ended it, or a timeout.
struct ChildEnd {
  bool exited = false;
  int status = -1;  // exit status when exited
  int signal = 0;   // the ending signal when not exited
  bool timedOut = false;
  std::string Describe() const;
};

// Waits for child pid, killing it (SIGKILL) when it has not ended within the deadline, so no
// test hangs until ctest's own timeout.
ChildEnd WaitForChild(pid_t pid, std::chrono::milliseconds deadline);

// Runs body in a forked child as PlayerUid() (its groups dropped) and returns how it ended; the
// child's exit status is body's result. Whatever the child writes to standard error goes to
// stderrPath when one is given.
ChildEnd RunAsPlayer(const std::function<int()>& body, std::chrono::milliseconds deadline,
                     const std::string& stderrPath = "");

}  // namespace qd::testing
