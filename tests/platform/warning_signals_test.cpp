// SIGTERM and SIGINT while a warning box is up end the program and the box's process at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sdl/warning_signals.h"
#include "tests/support/child_run.h"

namespace qd {
namespace {

// Gone, or a zombie waiting for init: either way no longer showing anything.
bool ProcessEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// A game showing a warning the way the window system does: the box runs in a forked child and
// the game waits for it, retrying when a signal interrupts the wait. Reports the box's pid.
pid_t StartGameWithBox(int& boxPidFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t game = fork();
  if (game == 0) {
    close(fds[0]);
    // The handler the game has outside the box: a signal only asks to close the window.
    signal(SIGTERM, [](int) {});
    signal(SIGINT, [](int) {});
    const EndOnSignalDuringWarning endOnSignal;
    const pid_t box = fork();
    if (box == 0) {
      for (;;) pause();  // a box nobody clicks
    }
    if (write(fds[1], &box, sizeof box) != static_cast<ssize_t>(sizeof box)) _exit(2);
    int status = 0;
    while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(0);  // only when the box was closed
  }
  close(fds[1]);
  boxPidFd = fds[0];
  return game;
}

class SignalDuringWarning : public ::testing::TestWithParam<int> {};

TEST_P(SignalDuringWarning, EndsTheGameAndItsBoxPromptly) {
  int fd = -1;
  const pid_t game = StartGameWithBox(fd);
  ASSERT_GT(game, 0);
  pid_t box = -1;
  ASSERT_EQ(read(fd, &box, sizeof box), static_cast<ssize_t>(sizeof box));
  close(fd);
  ASSERT_FALSE(ProcessEnded(box));

  kill(game, GetParam());
  // A game that does not end is killed at the deadline and the case fails at once.
  const testing::ChildEnd end = testing::WaitForChild(game, std::chrono::seconds(2));
  if (end.timedOut) kill(box, SIGKILL);
  ASSERT_FALSE(end.timedOut) << "the game was still running 2 s after the signal";
  ASSERT_FALSE(end.exited) << "the game did not end by the signal: " << end.Describe();
  EXPECT_EQ(end.signal, GetParam());
  bool boxEnded = false;
  for (int i = 0; i < 200 && !boxEnded; ++i) {
    boxEnded = ProcessEnded(box);
    if (!boxEnded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(boxEnded) << "the box outlived the game";
  if (!boxEnded) kill(box, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringWarning, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(SignalDuringWarning, TheGamesOwnHandlersComeBackAfterTheBox) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  { const EndOnSignalDuringWarning endOnSignal; }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace qd
