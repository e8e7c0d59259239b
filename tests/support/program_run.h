#pragma once
// Runs the built medivane program as a player would start it (fork and exec,
// no shell), in a fresh folder of its own, with stdout and stderr caught in
// files, on SDL's offscreen video and dummy audio drivers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_fixture.h"

namespace mvtest {

struct Outcome {
  int code = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ProgramRun : public ::testing::Test {
 protected:
  using Env = std::vector<std::pair<std::string, std::string>>;

  explicit ProgramRun(const char* tag) : tag_(tag) {}
  void SetUp() override { dir_ = MakeTempDir(tag_); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Starts the program with `args` and `env` set on top of the test's own.
  pid_t Start(std::vector<std::string> args, const Env& env = {}) {
    const std::string binary = std::string(MEDIVANE_BINARY_DIR) + "/medivane";
    const std::filesystem::path out = dir_ / "stdout", err = dir_ / "stderr";
    args.insert(args.begin(), binary);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(o, 1);
      dup2(e, 2);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }
  // Waits for the program started by Start and reads what it printed.
  Outcome Finish(pid_t pid) {
    Outcome r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.out = ReadAll(dir_ / "stdout");
    r.err = ReadAll(dir_ / "stderr");
    return r;
  }
  Outcome Run(std::vector<std::string> args, const Env& env = {}) { return Finish(Start(std::move(args), env)); }

  std::string Data(const char* name = "data") const { return (dir_ / name).string(); }
  std::filesystem::path dir_;

 private:
  const char* tag_;
};

}  // namespace mvtest
