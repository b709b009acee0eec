#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "image/PictureFile.h"
#include "recog/GlyphTable.h"
#include "screen/PictureReading.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/ScreenReport.h"

namespace vz::cli {

namespace {

constexpr const char* kUsage = "usage: zindy read IMAGE [--table FILE]\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "zindy read: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int ReadCommand(const Args& args) {
  std::string image;
  std::optional<std::string> tableFile;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--table") {
      if (i + 1 >= args.size()) return UsageError("--table needs a file");
      tableFile = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      return UsageError("unknown option '" + args[i] + "'");
    } else if (image.empty()) {
      image = args[i];
    } else {
      return UsageError("unexpected argument '" + args[i] + "'");
    }
  }
  if (image.empty()) return UsageError("name the picture to read");

  std::optional<GlyphTable> ownTable;
  if (tableFile) {
    std::ifstream in(*tableFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "zindy read: cannot read the table '%s'\n", tableFile->c_str());
      return 1;
    }
    ownTable = GlyphTable::FromText(text.str());
    if (!ownTable) {
      std::fprintf(stderr, "zindy read: '%s' is not a glyph table\n", tableFile->c_str());
      return 1;
    }
  }

  PictureResult picture = ReadPictureFile(image);
  if (!picture.Ok()) {
    std::fprintf(stderr, "zindy read: %s: %s\n", image.c_str(), picture.error.c_str());
    return 1;
  }
  const int width = picture.bitmap.Width(), height = picture.bitmap.Height();
  if (width < kMinWindowPictureWidth || height < kMinWindowPictureHeight) {
    std::fprintf(stderr, "zindy read: %s: %dx%d is smaller than any game window picture (%dx%d)\n", image.c_str(),
                 width, height, kMinWindowPictureWidth, kMinWindowPictureHeight);
    return 1;
  }

  PictureReadOptions options;
  options.title = std::filesystem::path(image).filename().string();
  const PictureReading reading =
      ReadGamePicture(std::move(picture.bitmap), ownTable ? *ownTable : GlyphTable::BuiltIn(), options);
  std::printf("%s\n", ScreenReport(reading, "\n").c_str());
  if (!reading.located) {
    std::fprintf(stderr, "zindy read: no game found in %s\n", image.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vz::cli
