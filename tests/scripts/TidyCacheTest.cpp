#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// A one-source checkout: a.cpp has an unused using-declaration exactly when
// the header it includes turns kUseF off, so only the header's contents
// decide whether clang-tidy finds something.
void WriteCheckout(const fs::path& root, bool headerUsesF) {
  fs::create_directories(root / "build");
  WriteFile(root / ".clang-tidy", "Checks: '-*,misc-unused-using-decls'\nWarningsAsErrors: '*'\n");
  WriteFile(root / "h.h", std::string("#define kUseF ") + (headerUsesF ? "1" : "0") + "\n");
  WriteFile(root / "a.cpp",
            "#include \"h.h\"\n"
            "namespace n { int f(); }\n"
            "using n::f;\n"
            "#if kUseF\n"
            "int g() { return f(); }\n"
            "#endif\n");
  const std::string r = root.string();
  WriteFile(root / "build" / "compile_commands.json", "[{\"directory\": \"" + r + "/build\", \"file\": \"" + r +
                                                          "/a.cpp\", \"command\": "
                                                          "\"clang++ -I" +
                                                          r + " -DVZ_BIN_DIR=\\\"" + r +
                                                          "/build/bin\\\" -std=c++20 -o a.o -c " + r + "/a.cpp\"}]\n");
}

struct TidyRun {
  int code;
  std::string output;
  std::string log;
};

TidyRun RunTidy(const fs::path& root, const fs::path& cache) {
  TempDir out;
  const int code = RunProgram(
      {"python3", (fs::path(VZ_SOURCE_DIR) / "scripts/lib/tidy-cached.py").string(), root.string(),
       (root / "build").string(), (root / "build").string(), (out / "tidy.log").string(), "2", cache.string()},
      {}, out / "output.txt");
  return {code, ReadFile(out / "output.txt"), ReadFile(out / "tidy.log")};
}

// A stale clean result would let a finding through CI unseen, so the key
// must cover every file the source is made of.
TEST(TidyCacheTest, CleanResultStandsForEveryCheckoutUntilAnIncludedHeaderChanges) {
  TempDir cache, first, second;
  WriteCheckout(first.Path(), true);

  const TidyRun fresh = RunTidy(first.Path(), cache.Path());
  ASSERT_NE(fresh.code, -1) << "python3 is not installed (scripts/install-deps)";
  ASSERT_EQ(fresh.code, 0) << fresh.output << fresh.log;
  EXPECT_NE(fresh.output.find("checked 1 of 1 files"), std::string::npos) << fresh.output;

  struct Case {
    const char* what;
    fs::path root;
    bool headerUsesF;
    int code;
    const char* output;
  };
  const Case cases[] = {
      {"unchanged", first.Path(), true, 0, "checked 0 of 1 files, 1 unchanged"},
      {"the same sources in another folder", second.Path(), true, 0, "checked 0 of 1 files, 1 unchanged"},
      {"the header changed", first.Path(), false, 1, "checked 1 of 1 files"},
      {"a finding is reported again", first.Path(), false, 1, "checked 1 of 1 files"},
      {"the header as it was", second.Path(), true, 0, "checked 0 of 1 files, 1 unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCheckout(c.root, c.headerUsesF);
    const TidyRun run = RunTidy(c.root, cache.Path());
    EXPECT_EQ(run.code, c.code) << run.output << run.log;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    if (c.code != 0) EXPECT_NE(run.log.find("using decl 'f' is unused"), std::string::npos) << run.log;
  }
}

}  // namespace
}  // namespace vz::test
