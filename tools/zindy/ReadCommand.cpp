/*
 * Reads a saved window picture as a whole game screen and prints the resulting report. Options,
 * table and picture size are checked in turn, each failure ending the command, before
 * ReadGamePicture does the work with either the table from --table or the built-in one.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "image/PictureFile.h"
#include "recog/GlyphTable.h"
#include "screen/PictureReading.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/Options.h"
#include "tools/zindy/ScreenReport.h"
#include "tools/zindy/TableFile.h"

namespace vz::cli {

int ReadCommand(const Args& args) {
  const StatusOr<ParsedOptions> parsed = ParseOptions(args, {{"--table", true}});
  if (!parsed.Ok()) return UsageError("read", parsed.Message());
  if (parsed->operands.empty()) return UsageError("read", "name the picture to read");
  if (parsed->operands.size() > 1) return UsageError("read", "unexpected argument '" + parsed->operands[1] + "'");
  const std::string& image = parsed->operands[0];

  std::optional<GlyphTable> ownTable;
  if (const std::optional<std::string> tableFile = parsed->Get("--table")) {
    // The screen reading needs both the letters and the digits.
    ownTable = ReadTableFile("read", *tableFile, {kLetterFont, kDigitFont});
    if (!ownTable) return 1;
  }

  PictureResult picture = ReadPictureFile(image);
  if (!picture.Ok()) {
    return Failure("read", picture.Message());
  }
  // The size is taken now because the bitmap is moved into ReadGamePicture further down.
  const int width = picture.Value().Width(), height = picture.Value().Height();
  if (width < kMinWindowPictureWidth || height < kMinWindowPictureHeight) {
    std::fprintf(stderr, "zindy read: %s: %dx%d is smaller than any game window picture (%dx%d)\n", image.c_str(),
                 width, height, kMinWindowPictureWidth, kMinWindowPictureHeight);
    return 1;
  }

  PictureReadOptions options;
  // Only the last part of the path becomes the title: "shots/a.png" gives "a.png".
  options.title = std::filesystem::path(image).filename().string();
  const PictureReading reading =
      ReadGamePicture(std::move(picture.Value()), ownTable ? *ownTable : GlyphTable::BuiltIn(), options);
  std::printf("%s\n", ScreenReport(reading, "\n").c_str());
  // The report goes to stdout even when no game was found; scripts can tell the cases apart by the
  // exit code.
  if (!reading.located) {
    std::fprintf(stderr, "zindy read: no game found in %s\n", image.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vz::cli
