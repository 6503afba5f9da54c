// A whole program run over the recording fake.
#include "tests/shell/shell_world.h"

#include <fstream>

#include "shell/program_end.h"

namespace qd::testing {

ShellWorld::ShellWorld() : state(std::make_unique<GameState>()), c(fake.Bind(*state)), sink(c) {
  programDir = MakeTempDir("qd_shell");
  userDir = MakeTempDir("qd_shell");
  fake.programDirectory = programDir;
  fake.userDataDirectory = userDir;
}

ShellWorld::~ShellWorld() {
  RemoveDirTree(programDir);
  RemoveDirTree(userDir);
}

int ShellWorld::Run() {
  return RunWith(sink);
}

int ShellWorld::RunWith(EventSink& events) {
  try {
    Main(c, form, events);
  } catch (const ProgramEnd& end) {
    return end.code;
  } catch (const FakePlatform::IdleWithoutEvents&) {
    return kIdle;
  }
  return kIdle - 1;  // Main never returns
}

void ShellWorld::CloseWhenIdle() {
  fake.onIdle = [this] { fake.PushClose(); };
}

void ShellWorld::LoadTakes(double ms) {
  // The first pump after the six sounds are made is the one that follows the picture load.
  fake.onPump = [this, ms, done = false]() mutable {
    if (!done && fake.CallsStartingWith("dsCreateResDSB").size() == 6) {
      done = true;
      fake.Advance(ms);
    }
  };
}

std::string ShellWorld::ReadFile(const std::string& path) const {
  return ReadFileBytes(path);
}

void ShellWorld::WriteFile(const std::string& path, const std::string& text) const {
  std::ofstream(path, std::ios::binary) << text;
}

int ShellWorld::IndexOf(const std::string& call, int from) const {
  return IndexOfCall(fake.calls, call, from);
}

}  // namespace qd::testing
