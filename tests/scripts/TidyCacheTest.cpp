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
// decide whether clang-tidy finds something. It also includes a header from
// `system`, a folder outside the checkout, as every real source does.
void WriteCheckout(const fs::path& root, const fs::path& system, bool headerUsesF) {
  fs::create_directories(root / "build");
  // Written once: a system header counts by its size and time.
  if (!fs::exists(system / "sys.h")) {
    fs::create_directories(system);
    WriteFile(system / "sys.h", "#define kSys 1\n");
  }
  WriteFile(root / ".clang-tidy", "Checks: '-*,misc-unused-using-decls'\nWarningsAsErrors: '*'\n");
  WriteFile(root / "h.h", std::string("#define kUseF ") + (headerUsesF ? "1" : "0") + "\n");
  WriteFile(root / "a.cpp",
            "#include \"h.h\"\n"
            "#include <sys.h>\n"
            "namespace n { int f(); }\n"
            "using n::f;\n"
            "#if kUseF\n"
            "int g() { return f(); }\n"
            "#endif\n");
  const std::string r = root.string();
  WriteFile(root / "build" / "compile_commands.json", "[{\"directory\": \"" + r + "/build\", \"file\": \"" + r +
                                                          "/a.cpp\", \"command\": "
                                                          "\"clang++ -isystem " +
                                                          system.string() + " -I" + r + " -DVZ_BIN_DIR=\\\"" + r +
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
  // The two checkouts lie on either side of the system header folder in
  // path order, as /tmp and /work lie on either side of /usr.
  TempDir cache, base;
  const fs::path first = base / "a-checkout";
  const fs::path system = base / "m-system";
  const fs::path second = base / "z-checkout";
  WriteCheckout(first, system, true);

  const TidyRun fresh = RunTidy(first, cache.Path());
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
      {"unchanged", first, true, 0, "checked 0 of 1 files, 1 unchanged"},
      {"the same sources in another folder", second, true, 0, "checked 0 of 1 files, 1 unchanged"},
      {"the header changed", first, false, 1, "checked 1 of 1 files"},
      {"a finding is reported again", first, false, 1, "checked 1 of 1 files"},
      {"the header as it was", second, true, 0, "checked 0 of 1 files, 1 unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCheckout(c.root, system, c.headerUsesF);
    const TidyRun run = RunTidy(c.root, cache.Path());
    EXPECT_EQ(run.code, c.code) << run.output << run.log;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    if (c.code != 0) {
      EXPECT_NE(run.log.find("using decl 'f' is unused"), std::string::npos) << run.log;
    }
  }
}

}  // namespace
}  // namespace vz::test
