// artgen: draws the program's own artwork (skin, buttons, icons, letter
// tiles, marker, editor strips) and writes it as numbered BMP files.
//
//   artgen --out res [--sheet docs/artwork.png] [--fonts DIR]
//   artgen --verify res [--fonts DIR]
//
// --verify draws everything in memory and compares it pixel for pixel with
// the pictures in the folder, so a change to the drawing code that was not
// followed by a fresh run shows up as a failing check.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "image/PictureFile.h"
#include "tools/artgen/Artwork.h"
#include "tools/artgen/PngRgba.h"

namespace fs = std::filesystem;
using namespace vz;
using namespace vz::art;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: artgen --out RES_DIR [--sheet FILE.png] [--fonts DIR]\n"
               "       artgen --verify RES_DIR [--fonts DIR]\n");
  return 2;
}

bool Write(const fs::path& path, const Bitmap& bitmap) {
  if (const Status written = WritePictureFile(path, bitmap); !written.Ok()) {
    std::fprintf(stderr, "artgen: %s\n", written.Message().c_str());
    return false;
  }
  return true;
}

// Icons come back from a PNG as colours only: compare the colour channels
// of the drawing flattened over black, as the decoder does.
Bitmap IconAsDecoded(const Canvas& icon) {
  Bitmap out(icon.Width(), icon.Height());
  const std::vector<uint8_t> rgba = icon.ToRgba8();
  for (int y = 0; y < icon.Height(); ++y) {
    for (int x = 0; x < icon.Width(); ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * icon.Width() + x) * 4];
      out.SetPixel(x, y, MakeColour(p[0], p[1], p[2]));
    }
  }
  return out;
}

int Verify(const fs::path& dir, const std::vector<Picture>& pictures, const std::vector<IconFile>& icons) {
  int failures = 0;
  auto check = [&](const fs::path& file, const Bitmap& expected) {
    const PictureResult read = ReadPictureFile(file);
    if (!read.Ok()) {
      std::printf("FAIL %s: %s\n", file.c_str(), read.Message().c_str());
      ++failures;
    } else if (!(read.Value() == expected)) {
      std::printf("FAIL %s: differs from a fresh drawing; run artgen --out again\n", file.c_str());
      ++failures;
    }
  };
  for (const Picture& p : pictures) check(dir / (std::to_string(p.id) + ".bmp"), p.bitmap);
  for (const IconFile& icon : icons) check(dir / "icons" / icon.name, IconAsDecoded(icon.canvas));
  const size_t total = pictures.size() + icons.size();
  std::printf("%zu passed, %d failed\n", total - failures, failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out, verify, sheet, fonts = "/usr/share/fonts/truetype/dejavu";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--out") out = argv[++i];
    else if (arg == "--verify") verify = argv[++i];
    else if (arg == "--sheet") sheet = argv[++i];
    else if (arg == "--fonts") fonts = argv[++i];
    else return Usage();
  }
  if (out.empty() == verify.empty()) return Usage();

  std::string error;
  auto sans = FontFace::Open(fonts / "DejaVuSans.ttf", &error);
  auto bold = sans ? FontFace::Open(fonts / "DejaVuSans-Bold.ttf", &error) : std::nullopt;
  if (!sans || !bold) {
    std::fprintf(stderr, "artgen: %s (install fonts-dejavu-core or pass --fonts)\n", error.c_str());
    return 1;
  }
  const Fonts faces{std::move(*sans), std::move(*bold)};
  const std::vector<Picture> pictures = DrawAllPictures(faces);
  const std::vector<IconFile> icons = DrawIconFiles(faces);

  if (!verify.empty()) return Verify(verify, pictures, icons);

  std::error_code ec;
  fs::create_directories(out / "icons", ec);
  if (ec) {
    std::fprintf(stderr, "artgen: cannot create %s: %s\n", (out / "icons").c_str(), ec.message().c_str());
    return 1;
  }
  for (const Picture& p : pictures) {
    if (!Write(out / (std::to_string(p.id) + ".bmp"), p.bitmap)) return 1;
  }
  for (const IconFile& icon : icons) {
    if (!WriteRgbaPng(out / "icons" / icon.name, icon.canvas, &error)) {
      std::fprintf(stderr, "artgen: %s\n", error.c_str());
      return 1;
    }
  }
  if (!sheet.empty()) {
    fs::create_directories(sheet.parent_path().empty() ? fs::path(".") : sheet.parent_path(), ec);
    if (!Write(sheet, DrawContactSheet(pictures, icons, faces))) return 1;
  }
  std::printf("artgen: %zu pictures and %zu icons written to %s\n", pictures.size(), icons.size(), out.c_str());
  return 0;
}
