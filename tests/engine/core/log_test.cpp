// The log stays bounded however long the game runs: the lines kept in memory
// and the log file in the data directory (the current file plus the one
// before it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

// Binary mode keeps sizes equal to the bytes on disk, which the bound checks rely on. A file that
// cannot be opened reads as an empty string.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The log is static state shared by the whole process, so each test starts with empty memory and
// puts the print level back to Info afterwards.
class LogBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = mvtest::MakeTempDir("medivane-log");
    mv::Log::Clear();
  }
  void TearDown() override {
    // The log lets go of its file before the folder holding it is deleted; the error_code overload
    // below keeps a failed clean-up from throwing.
    mv::Log::CloseFile();
    mv::Log::SetPrintLevel(mv::LogLevel::Info);
    mv::Log::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

// Printing is off, yet Debug and Error lines alike stay in memory: the print level does not filter
// what is kept.
TEST_F(LogBounds, MemoryKeepsTheNewestLinesOnly) {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  for (int i = 0; i < 50000; ++i) mv::Log::Write(i % 2 ? mv::LogLevel::Debug : mv::LogLevel::Error, "line " + std::to_string(i));
  const auto& entries = mv::Log::Entries();
  EXPECT_LE(entries.size(), 20000u);
  EXPECT_GE(entries.size(), 15000u) << "more was dropped than the oldest quarter";
  EXPECT_EQ(entries.back().text, "line 49999");
  EXPECT_FALSE(mv::Log::Contains("line 0")) << "the oldest line is still kept";
  EXPECT_EQ(mv::Log::Count("line 4999"), 10u) << "49990..49999 are all there";
}

TEST_F(LogBounds, TheFileRollsOverAndTheTwoStayUnderTheBound) {
  mv::Log::SetPrintLevel(mv::LogLevel::Warning);
  const auto file = dir_ / "data" / "medivane.log";  // its folder is made when missing
  std::string error;
  ASSERT_TRUE(mv::Log::OpenFile(file, error, 2048)) << error;
  EXPECT_EQ(mv::Log::FilePath(), file);
  // From number 100 on, a line takes at least 25 bytes, so these 300 warnings pass 5000 bytes:
  // more than two files of 2048 can hold, which forces the oldest out.
  for (int i = 0; i < 300; ++i) {
    mv::Log::Warning("warning number " + std::to_string(i));
    mv::Log::Debug("not printed " + std::to_string(i));
  }
  const std::string now = Slurp(file), before = Slurp(file.string() + ".1");
  EXPECT_LE(now.size(), 2048u);
  EXPECT_GT(before.size(), 1900u) << "the older file is a full one";
  EXPECT_LE(before.size(), 2048u);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
  EXPECT_NE(now.find("WARN  warning number 299\n"), std::string::npos) << now;
  EXPECT_EQ(now.find("not printed"), std::string::npos) << "a line below the print level reached the file";
  EXPECT_EQ((now + before).find("warning number 0\n"), std::string::npos) << "the oldest lines are gone";
  // What the two files hold runs on without a gap from the older to the newer.
  const auto last = before.rfind("warning number ");
  // 15 is the length of "warning number ", and stoi stops at the line break. If the older file
  // ends with 280, the first warning in the newer one must be 281, so both searches below give the
  // same position.
  const int n = std::stoi(before.substr(last + 15));
  EXPECT_EQ(now.find("warning number " + std::to_string(n + 1) + "\n"), now.find("warning number "));
}

TEST_F(LogBounds, AFileFromAnEarlierRunIsContinuedAndALongLineIsCut) {
  mv::Log::SetPrintLevel(mv::LogLevel::Error);
  const auto file = dir_ / "medivane.log";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // log opens the file. Finding it at position 0 later shows that opening appends and does not
  // truncate.
  std::ofstream(file) << "an earlier run\n";
  std::string error;
  ASSERT_TRUE(mv::Log::OpenFile(file, error, 512)) << error;
  mv::Log::Error("this run");
  EXPECT_EQ(Slurp(file).find("an earlier run\n"), 0u);
  EXPECT_NE(Slurp(file).find("this run\n"), std::string::npos);

  // 700 characters exceed the whole 512-byte bound, so no rollover alone could make this line fit.
  mv::Log::Error(std::string(700, 'x'));
  EXPECT_LE(Slurp(file).size(), 512u);
  EXPECT_NE(Slurp(file).find(std::string(400, 'x')), std::string::npos) << "the long line was dropped, not cut";
  EXPECT_EQ(mv::Log::Entries().back().text.size(), 700u) << "memory keeps the line whole";
}

TEST_F(LogBounds, AFileThatCannotBeOpenedIsSaidAndLoggingGoesOn) {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  std::string error;
  // A failed open leaves no file path set and names the path in the error, while lines still reach
  // memory.
  EXPECT_FALSE(mv::Log::OpenFile(dir_, error));  // a folder, not a file
  EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
  EXPECT_TRUE(mv::Log::FilePath().empty());
  mv::Log::Error("still kept");
  EXPECT_TRUE(mv::Log::Contains("still kept"));
}

}  // namespace
