/*
 * Checks that a PrivateTempFolder gets its own owner-only folder under TMPDIR and takes it away,
 * contents included, when the object ends. Both tests point TMPDIR at a path of their own first,
 * because the folder is created by the constructor. Scope decides the order of the clean-up: the
 * folder objects end before TMPDIR is put back, and the TempDir around them ends last.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/PrivateTempFolder.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Points TMPDIR somewhere for the length of a test.
class TmpDirOverride {
 public:
  explicit TmpDirOverride(const fs::path& folder) {
    // The old value is copied because the setenv below may invalidate the pointer from getenv.
    // old_ stays empty if TMPDIR was unset, so the destructor can tell that from a variable set to
    // an empty string.
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TmpDirOverride() {
    if (old_) {
      setenv("TMPDIR", old_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> old_;
};

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  // lstat does not follow links, so a symlink to a folder fails the S_ISDIR check. A failed call
  // gives 0, which matches no file type.
  if (::lstat(p.c_str(), &st) != 0) return 0;
  return st.st_mode;
}

TEST(PrivateTempFolderTest, EachFolderIsFreshPrivateAndGoneAfterwards) {
  TempDir tmp;
  TmpDirOverride override(tmp.Path());
  // Names another user could plant in a shared folder: our folder must be
  // none of them and must leave them as they are.
  WriteFile(tmp / "victim", "keep");
  fs::create_symlink(tmp / "victim", tmp / "tool");
  fs::create_symlink(tmp / "victim", tmp / "tool-XXXXXX");
  fs::create_directory(tmp / "tool-0");

  fs::path first, second;
  {
    const PrivateTempFolder a("tool");
    const PrivateTempFolder b("tool");
    ASSERT_TRUE(a.ok() && b.ok());
    first = a.Path();
    second = b.Path();
    EXPECT_NE(first, second);
    for (const fs::path& p : {first, second}) {
      EXPECT_EQ(p.parent_path(), tmp.Path());
      EXPECT_EQ(p.filename().string().rfind("tool-", 0), 0u) << p;
      EXPECT_NE(p.filename(), "tool-XXXXXX");
      EXPECT_TRUE(S_ISDIR(ModeOf(p))) << p << " is not a plain folder";
      // The mask 07777 keeps the set-id and sticky bits too, so those must be clear as well.
      EXPECT_EQ(ModeOf(p) & 07777, 0700u) << p;
    }
    WriteFile(a.Path() / "settings.ini", "x");
    fs::create_directory(a.Path() / "inner");
    fs::create_symlink(tmp / "victim", a.Path() / "inner" / "link");
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
  EXPECT_EQ(ReadFile(tmp / "victim"), "keep");  // a link inside is removed, not followed
  EXPECT_TRUE(fs::is_symlink(tmp / "tool"));
  EXPECT_TRUE(fs::is_directory(tmp / "tool-0"));
}

TEST(PrivateTempFolderTest, UnusableTemporaryFolderGivesNoFolder) {
  TempDir tmp;
  WriteFile(tmp / "a-file", "");
  const fs::path cases[] = {tmp / "missing", tmp / "a-file"};
  for (const fs::path& base : cases) {
    TmpDirOverride override(base);
    const PrivateTempFolder folder("tool");
    EXPECT_FALSE(folder.ok()) << base;
    EXPECT_TRUE(folder.Path().empty()) << base;
  }
}

}  // namespace
}  // namespace vz::test
