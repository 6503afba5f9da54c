// The single-instance test in a browser: one tab of the page at a time (web/instance.js).
#include "platform/sdl/instance_lock.h"

extern "C" int qd_take_page_lock(const char* name);  // instance.js

namespace qd {

InstanceLock::~InstanceLock() {
  // The browser lets the lock go with the page.
}

bool InstanceLock::TryAcquire(const std::string& path) {
  if (fd_ >= 0 || path.empty()) return true;
  const int got = qd_take_page_lock(path.c_str());
  if (got == 0) return false;
  // A browser that cannot tell counts as no other copy, as an unusable lock file does.
  if (got > 0) fd_ = 1;
  return true;
}

// A second tab is told so on its own page; the first stays where the player left it.
void InstanceLock::AskHolderToFront(const std::string&, const std::string&) {}

bool InstanceLock::TakeFrontRequest() {
  return false;
}

std::string InstanceLock::DefaultPath() {
  // Locks and channels belong to the page's site: another site's page never shares them.
  return "quillamar-dervosk";
}

}  // namespace qd
