#pragma once
// A fresh headless engine per test, with its own data directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace mvtest {

inline std::filesystem::path MakeTempDir(const char* tag = "medivane") {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
  char* made = mkdtemp(tmpl.data());
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    mv::Log::Clear();
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    mv::EngineConfig cfg;
    cfg.dataDir = dir_;
    engine_ = std::make_unique<mv::Engine>(cfg);
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    mv::Log::SetPrintLevel(mv::LogLevel::Info);
  }
  // Destroys the engine and starts a new one on the same data directory (an app restart).
  void Restart() {
    engine_.reset();
    mv::EngineConfig cfg;
    cfg.dataDir = dir_;
    engine_ = std::make_unique<mv::Engine>(cfg);
  }
  mv::Engine& engine() { return *engine_; }
  mv::Scene& scene() { return engine_->activeScene(); }
  const std::filesystem::path& dataDir() const { return dir_; }

  std::filesystem::path dir_;
  std::unique_ptr<mv::Engine> engine_;
};

}  // namespace mvtest
