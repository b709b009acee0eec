/*
 * Covers the result types Status and StatusOr, then the way AtomicFileWriter reports through them.
 * A Status carries success or a message with an errno value, and context added on the way up
 * extends the message without touching the number. StatusOr adds a value that is to be used only
 * after Ok() returns true. The writer tests check the reported reason together with the state of
 * the target on disk.
 */
#include "platform/Status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "tests/support/TempDir.h"

namespace vz {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(Status, KeepsTheReasonAndTheErrnoValueThroughContext) {
  // clang-format off
  struct Case {
    const char* name;
    Status status;
    bool ok;
    // 0 stands for no system error, so a plain failure has 0 as well and only Ok() tells it from
    // success.
    int errorNumber;
    std::string message;
  } cases[] = {
      {"success", Status(), true, 0, ""},
      {"success stays one under context", Status().WithContext("a.bmp"), true, 0, ""},
      {"plain failure", Status::Error("bad dimensions"), false, 0, "bad dimensions"},
      {"system failure in the system's words", Status::SystemError(ENOENT), false, ENOENT,
       "No such file or directory"},
      {"context goes before the reason", Status::SystemError(ENOSPC, "full").WithContext("dir/a.bmp"), false, ENOSPC,
       "dir/a.bmp: full"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(c.status.Ok(), c.ok) << c.name;
    EXPECT_EQ(c.status.Errno(), c.errorNumber) << c.name;
    EXPECT_EQ(c.status.Message(), c.message) << c.name;
  }
}

TEST(StatusOr, AFailureHoldsAnEmptyValueAndNeverPassesForSuccess) {
  const StatusOr<std::unique_ptr<int>> failed = Status::Error("no display");
  EXPECT_FALSE(failed.Ok());
  // Value() can be called on a failure too and then gives an empty value, here a null pointer, so
  // a caller has to check Ok() before using it.
  EXPECT_EQ(failed.Value(), nullptr);
  EXPECT_EQ(failed.Message(), "no display");

  // A success without a value would let a caller use an empty result.
  const StatusOr<std::string> empty = Status();
  EXPECT_FALSE(empty.Ok());
  EXPECT_FALSE(empty.Message().empty());

  StatusOr<std::unique_ptr<int>> held = std::make_unique<int>(7);
  ASSERT_TRUE(held.Ok());
  // A unique_ptr cannot be copied, so the StatusOr is turned into an rvalue and the pointer is
  // moved out of it. After this line, held no longer owns the 7.
  const std::unique_ptr<int> taken = std::move(held).Value();
  EXPECT_EQ(*taken, 7);
}

// The writer reports why it failed with the failing call's errno value,
// which callers turn into their own short wording.
TEST(AtomicFileWriterStatus, SaysWhyAndKeepsTheErrnoValue) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* name;
    std::filesystem::path target;
    // A missing parent folder fails in a system call and passes on its ENOENT. A folder as target
    // is refused in the writer's own words, so its number is 0.
    int errorNumber;
    std::string message;
  } cases[] = {
      {"missing folder", dir / "missing" / "a.txt", ENOENT, "No such file or directory"},
      {"a folder as target", dir / "folder", 0, "not a regular file"},
  };
  for (const Case& c : cases) {
    const Status written = WriteFileAtomically(c.target, "text");
    EXPECT_FALSE(written.Ok()) << c.name;
    EXPECT_EQ(written.Errno(), c.errorNumber) << c.name;
    EXPECT_EQ(written.Message(), c.message) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(AtomicFileWriterStatus, AWriteAfterTheCommitFailsAndLeavesTheFile) {
  TempDir dir;
  WriteFile(dir / "a.txt", "old");
  AtomicFileWriter writer(dir / "a.txt");
  EXPECT_TRUE(writer.Write("new").Ok());
  ASSERT_TRUE(writer.Commit().Ok());
  EXPECT_FALSE(writer.Write("more").Ok());
  // One writer serves one commit: later calls fail, and the final read shows that "more" never
  // reached the file.
  EXPECT_FALSE(writer.Commit().Ok());
  EXPECT_EQ(ReadFile(dir / "a.txt"), "new");
}

}  // namespace
}  // namespace vz
