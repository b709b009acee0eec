// Writing a setting while the disk is full, a file-size limit bites or the
// folder has turned read-only: the write reports failure and Karvo.ini
// stays exactly as it was, with no temporary file left beside it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "platform/CConfig.h"
#include "tests/support/FaultyFolder.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

constexpr const char* kIni =
    "[SPEED]\r\nPlaySpeed:=2\r\n[GENERAL]\r\nAlwaysHint:=1\r\n; the user's own note\r\nDictionary:=dictionary.dat\r\n";

struct WriteRow {
  std::string name;
  std::function<bool(const CConfig&)> write;
};
void PrintTo(const WriteRow& row, std::ostream* os) { *os << row.name; }

const WriteRow kWriteRows[] = {
    {"IntoAnExistingKey", [](const CConfig& c) { return c.WriteInt("SPEED", "PlaySpeed:", 7); }},
    {"NewKeyInANewSection", [](const CConfig& c) { return c.WriteString("SOUND", "SoundFile:", "chime.wav"); }},
};

class SettingsWriteFaultTest : public ::testing::TestWithParam<std::tuple<FolderFault, WriteRow>> {};

TEST_P(SettingsWriteFaultTest, ReportsFailureAndKeepsTheOldFile) {
  const auto& [fault, row] = GetParam();
  FaultyFolder folder(fault);
  if (!folder.SkipReason().empty()) GTEST_SKIP() << folder.SkipReason();
  WriteFile(folder / "Karvo.ini", kIni);
  const CConfig config(folder / "Karvo.ini");

  const std::optional<std::string> result =
      folder.Run([&, &write = row.write] { return std::string(write(config) ? "written" : "failed"); });
  if (!result && !folder.SkipReason().empty()) GTEST_SKIP() << folder.SkipReason();
  ASSERT_TRUE(result) << "the write crashed or the fault could not be staged";

  EXPECT_EQ(*result, "failed");
  EXPECT_EQ(ReadFile(folder / "Karvo.ini"), kIni);
  EXPECT_EQ(config.GetInt("SPEED", "PlaySpeed:", 0), 2);
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"Karvo.ini"}) << "no temporary file left behind";

  // Once the fault is gone the same write goes through.
  EXPECT_TRUE(row.write(config));
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsWriteFaultTest,
                         ::testing::Combine(::testing::ValuesIn(test::kEveryFolderFault),
                                            ::testing::ValuesIn(kWriteRows)),
                         test::FaultCaseName());

}  // namespace
}  // namespace vz::test
