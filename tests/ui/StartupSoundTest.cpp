/*
 * Checks how a start-up sound's name becomes a path, and that a file that cannot be played makes
 * Play return false or at least does no harm.
 */
#include <gtest/gtest.h>

#include "app/ui/StartupSound.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

TEST(StartupSoundTest, RelativeNamesLieNextToTheProgramAbsoluteOnesStand) {
  const std::filesystem::path program = "/opt/vexle";
  const struct {
    const char* name;
    const char* path;
  } cases[] = {{"Karvo.wav", "/opt/vexle/Karvo.wav"},
               {"sounds/start.wav", "/opt/vexle/sounds/start.wav"},
               {"/home/u/ding.wav", "/home/u/ding.wav"},
               {"", ""}};
  // An empty name must stay empty: simply joined to the folder it would become "/opt/vexle/".
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveAgainstProgramFolder(c.name, program), std::filesystem::path(c.path)) << c.name;
  }
}

TEST(StartupSoundTest, MissingOrUnplayableFilesFailQuietly) {
  TempDir dir;
  WriteFile(dir / "noise.wav", "not a sound at all");
  StartupSound sound;
  EXPECT_FALSE(sound.Play(dir / "absent.wav"));
  // A folder exists but is no sound file, so existence alone must not count.
  EXPECT_FALSE(sound.Play(dir.Path()));
  sound.Play(dir / "noise.wav");  // no sound service here: any answer, but no crash
}

}  // namespace
}  // namespace vz::test
