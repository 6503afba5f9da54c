// A whole program run over the recording fake.
#include "tests/shell/shell_world.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/program_end.h"

namespace qd::testing {

namespace {
std::string MakeTempDir() {
  char pattern[] = "/tmp/qd_shell_XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? std::string(made) + "/" : std::string("/tmp/");
}
}  // namespace

std::string CallText(const std::string& name, std::initializer_list<long long> values) {
  std::ostringstream out;
  out << name;
  for (long long v : values) out << ' ' << v;
  return out.str();
}

ShellWorld::ShellWorld() : state(std::make_unique<GameState>()), c(fake.Bind(*state)), sink(c) {
  programDir = MakeTempDir();
  userDir = MakeTempDir();
  fake.programDirectory = programDir;
  fake.userDataDirectory = userDir;
}

ShellWorld::~ShellWorld() {
  std::error_code ignored;
  std::filesystem::remove_all(programDir, ignored);
  std::filesystem::remove_all(userDir, ignored);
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
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ShellWorld::WriteFile(const std::string& path, const std::string& text) const {
  std::ofstream(path, std::ios::binary) << text;
}

int ShellWorld::IndexOf(const std::string& call, int from) const {
  for (int i = from; i < static_cast<int>(fake.calls.size()); ++i) {
    if (fake.calls[i] == call) return i;
  }
  return -1;
}

}  // namespace qd::testing
