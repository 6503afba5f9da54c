// Ending the program and its warning box on SIGTERM or SIGINT.
#include "platform/sdl/warning_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace qd {

namespace {

// Writes n in decimal at out (which has room for 20 digits) and returns the end.
char* PutNumber(char* out, long n) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && count < 20);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Ends the children of the main thread (the box's process). Only calls that are safe in a
// signal handler: the list comes from /proc/self/task/<main thread>/children.
void KillChildren() {
  char path[64] = "/proc/self/task/";
  char* end = PutNumber(path + 16, static_cast<long>(getpid()));  // the main thread's id
  const char tail[] = "/children";
  for (const char ch : tail) *end++ = ch;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char text[512];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  long pid = 0;
  for (ssize_t i = 0; i <= n; ++i) {
    if (i < n && text[i] >= '0' && text[i] <= '9') {
      pid = pid * 10 + (text[i] - '0');
    } else {
      if (pid > 1) kill(static_cast<pid_t>(pid), SIGKILL);
      pid = 0;
    }
  }
}

void EndNow(int signal) {
  KillChildren();
  // Blocked while this handler runs; delivered with the default action when it returns.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void RouteCloseRequestsToQuit() {
  // SDL's own SIGINT and SIGTERM handlers already turn them into SDL_QUIT.
}

struct EndOnSignalDuringWarning::Saved {
  struct sigaction term {};
  struct sigaction interrupt {};
};

EndOnSignalDuringWarning::EndOnSignalDuringWarning() : saved_(std::make_unique<Saved>()) {
  struct sigaction action {};
  action.sa_handler = EndNow;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &saved_->term);
  sigaction(SIGINT, &action, &saved_->interrupt);
}

EndOnSignalDuringWarning::~EndOnSignalDuringWarning() {
  sigaction(SIGTERM, &saved_->term, nullptr);
  sigaction(SIGINT, &saved_->interrupt, nullptr);
}

}  // namespace qd
