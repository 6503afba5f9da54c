// The single-instance lock on Windows: a named mutex that a second holder cannot take.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/instance_lock.h"

namespace qd {
namespace {

TEST(WindowsInstanceLock, ASecondCopyIsRefusedUntilTheFirstEnds) {
  const std::string name = "Local\\quillamar-dervosk-test-lock";
  auto first = std::make_unique<InstanceLock>();
  ASSERT_TRUE(first->TryAcquire(name));
  EXPECT_TRUE(first->Held());
  InstanceLock second;
  EXPECT_FALSE(second.TryAcquire(name));
  EXPECT_FALSE(second.Held());
  first.reset();
  EXPECT_TRUE(second.TryAcquire(name));
}

TEST(WindowsInstanceLock, TheDefaultNameBelongsToThePlayersSession) {
  EXPECT_EQ(InstanceLock::DefaultPath().rfind("Local\\", 0), 0u);
}

}  // namespace
}  // namespace qd
