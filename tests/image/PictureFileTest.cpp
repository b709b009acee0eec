/*
 * Checks that BMP and PNG pictures are read and written correctly, in memory and on disk. The BMP
 * decoder is fed files assembled byte by byte from a BmpSpec, and the alpha test gets its PNG
 * straight from libpng, so these inputs do not depend on the project's own encoders. Most bad
 * inputs come from a good file by cutting it short or changing a few fields, which ties a refusal
 * to one cause. A refused input must yield a failed result, an empty picture and a message that
 * says why.
 */
#include "image/PictureFile.h"

#include <png.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace vz {
namespace {

using Bytes = std::vector<uint8_t>;

// The channels vary differently with x and y, so a flipped picture, a shifted row or swapped
// channels no longer compare equal. Pixel (2, 1) gets red 75, green 11 and blue 3. The casts keep
// the low 8 bits: at x = 7, y = 0 red is 259, stored as 3.
Bitmap Pattern(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(
          x, y,
          MakeColour(static_cast<uint8_t>(37 * x + y), static_cast<uint8_t>(11 * y), static_cast<uint8_t>(x ^ y)));
  return b;
}

// Writes the low n bytes of v, lowest first, as BMP fields are stored: Put(b, 10, 54, 4) gives 54,
// 0, 0, 0. The buffer does not grow, so at + n must lie within it.
void Put(Bytes& b, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file written by hand, as other programs write them.
struct BmpSpec {
  int bits = 24;
  bool topDown = false;
  // 40 is the plain info header and 124 the V5 one; the 14-byte file header comes on top of
  // either.
  uint32_t headerSize = 40;
  // As the BMP format numbers them: 0 is uncompressed, 1 is 8-bit RLE and 3 is bit fields.
  uint32_t compression = 0;
  bool masks = false;  // BGRX bit fields after the header
};

Bytes MakeBmp(const Bitmap& picture, const BmpSpec& spec) {
  const int w = picture.Width(), h = picture.Height();
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
  const size_t stride = ((static_cast<size_t>(w) * spec.bits + 31) / 32) * 4;
  // The three masks follow a 40-byte header as 12 extra bytes, but a V5 header already contains
  // them, so nothing is added for it.
  const size_t off = 14 + spec.headerSize + (spec.masks && spec.headerSize == 40 ? 12 : 0);
  // The zero fill also supplies the row padding and the header fields not set below.
  Bytes b(off + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<uint32_t>(b.size()), 4);
  Put(b, 10, static_cast<uint32_t>(off), 4);
  Put(b, 14, spec.headerSize, 4);
  Put(b, 18, static_cast<uint32_t>(w), 4);
  // A negative height marks a file whose first stored row is the top one; the cast keeps its two's
  // complement bits.
  Put(b, 22, static_cast<uint32_t>(spec.topDown ? -h : h), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, static_cast<uint32_t>(spec.bits), 2);
  Put(b, 30, spec.compression, 4);
  // Offset 54 is 14 + 40, which is both the end of a short header and the place of the masks
  // inside a V5 header, so one set of offsets serves both.
  if (spec.masks) {
    Put(b, 54, 0x00FF0000, 4);
    Put(b, 58, 0x0000FF00, 4);
    Put(b, 62, 0x000000FF, 4);
  }
  for (int y = 0; y < h; ++y) {
    // Bottom-up files begin with the last row: with h = 3, picture row 0 goes to stored row 2.
    const int stored = spec.topDown ? y : h - 1 - y;
    uint8_t* row = b.data() + off + stored * stride;
    for (int x = 0; x < w; ++x) {
      const Colour c = picture.GetPixel(x, y);
      uint8_t* p = row + x * (spec.bits / 8);
      if (spec.bits < 24) continue;  // palette indices stay 0
      p[0] = BlueOf(c);
      p[1] = GreenOf(c);
      p[2] = RedOf(c);
      if (spec.bits == 32) p[3] = 0xFF;  // alpha or junk: ignored
    }
  }
  return b;
}

TEST(BmpFileTest, ReadsTheLayoutsOtherProgramsWrite) {
  struct Case {
    const char* name;
    BmpSpec spec;
  };
  // clang-format off
  const Case cases[] = {
      {"24-bit bottom-up", {24, false, 40, 0, false}},
      {"24-bit top-down", {24, true, 40, 0, false}},
      {"32-bit bottom-up", {32, false, 40, 0, false}},
      {"32-bit top-down", {32, true, 40, 0, false}},
      {"32-bit bit fields", {32, false, 40, 3, true}},
      {"32-bit V5 header with bit fields", {32, true, 124, 3, true}},
  };
  // clang-format on
  const Bitmap picture = Pattern(5, 3);  // odd width: 24-bit rows are padded
  for (const Case& c : cases) {
    const PictureResult r = DecodeBmp(MakeBmp(picture, c.spec));
    EXPECT_TRUE(r.Ok()) << c.name << ": " << r.Message();
    EXPECT_EQ(r.Value(), picture) << c.name;
  }
}

// The base file is 4 by 4 at 24 bits, so 54 header bytes and 48 pixel bytes without padding.
// Cutting its last byte therefore loses real pixel data, and a claimed height of 100000 would need
// 1,200,000 bytes.
TEST(BmpFileTest, RefusesUnsupportedAndHostileFiles) {
  const Bitmap picture = Pattern(4, 4);
  const Bytes good = MakeBmp(picture, {});
  // Each call changes a fresh copy, so the damage of one case does not carry over to the next.
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    // A fragment the message must contain; the rest of the wording is free.
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"empty", {}, "not a BMP"},
      {"other signature", with([](Bytes& b) { b[0] = 'X'; }), "not a BMP"},
      {"header only", Bytes(good.begin(), good.begin() + 20), "truncated"},
      {"8-bit", MakeBmp(picture, {8, false, 40, 0, false}), "8-bit"},
      {"16-bit", with([](Bytes& b) { Put(b, 28, 16, 2); }), "16-bit"},
      {"RLE", with([](Bytes& b) { Put(b, 30, 1, 4); }), "compressed"},
      {"odd bit fields", with([](Bytes& b) { Put(b, 28, 32, 2); Put(b, 30, 3, 4); }), "bit field"},
      {"core header", with([](Bytes& b) { Put(b, 14, 12, 4); }), "core"},
      {"pixels cut short", Bytes(good.begin(), good.end() - 1), "truncated"},
      {"offset past the end", with([](Bytes& b) { Put(b, 10, 0xFFFFFFF0u, 4); }), "offset"},
      {"offset inside the header", with([](Bytes& b) { Put(b, 10, 20, 4); }), "offset"},
      {"zero width", with([](Bytes& b) { Put(b, 18, 0, 4); }), "dimensions"},
      {"negative width", with([](Bytes& b) { Put(b, 18, 0xFFFFFFFFu, 4); }), "dimensions"},
      {"most negative height", with([](Bytes& b) { Put(b, 22, 0x80000000u, 4); }), "dimensions"},
      {"huge dimensions", with([](Bytes& b) { Put(b, 18, 0x7FFFFFFF, 4); Put(b, 22, 0x7FFFFFFF, 4); }), "too large"},
      {"tall, few bytes", with([](Bytes& b) { Put(b, 22, 100000, 4); }), "truncated"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const PictureResult r = DecodeBmp(c.bytes);
    EXPECT_FALSE(r.Ok()) << c.name;
    EXPECT_TRUE(r.Value().IsEmpty()) << c.name;
    EXPECT_NE(r.Message().find(c.message), std::string::npos) << c.name << ": " << r.Message();
  }
}

TEST(PictureFileTest, EncodersRoundTrip) {
  const Bitmap pictures[] = {Pattern(1, 1), Pattern(5, 3), Pattern(64, 7)};
  for (const Bitmap& p : pictures) {
    SCOPED_TRACE(testing::Message() << p.Width() << "x" << p.Height());
    // DecodePicture is not told the format, so it has to recognise it from the bytes.
    const PictureResult bmp = DecodePicture(EncodeBmp(p));
    EXPECT_TRUE(bmp.Ok()) << bmp.Message();
    EXPECT_EQ(bmp.Value(), p);
    const PictureResult png = DecodePicture(EncodePng(p));
    EXPECT_TRUE(png.Ok()) << png.Message();
    EXPECT_EQ(png.Value(), p);
  }
  // An empty picture has no encoded form: the encoders answer with no bytes at all.
  EXPECT_TRUE(EncodeBmp(Bitmap()).empty());
  EXPECT_TRUE(EncodePng(Bitmap()).empty());
}

// A PNG written by libpng straight from RGBA pixels.
Bytes MakeRgbaPng(int w, int h, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call does the writing. A
  // row stride of 0 means tightly packed rows.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  // The second call sets size to the bytes really written, so any surplus is cut off.
  out.resize(size);
  return out;
}

TEST(PngFileTest, AlphaIsDroppedAndColoursKept) {
  // The second pixel is fully transparent, yet its colour must come through unblended.
  const Bytes png = MakeRgbaPng(2, 1, {10, 20, 30, 255, 40, 50, 60, 0});
  const PictureResult r = DecodePng(png);
  ASSERT_TRUE(r.Ok()) << r.Message();
  EXPECT_EQ(r.Value().GetPixel(0, 0), MakeColour(10, 20, 30));
  EXPECT_EQ(r.Value().GetPixel(1, 0), MakeColour(40, 50, 60));
  // Bytes 3 and 7 are the fourth bytes of the two pixels: they must be 0 whether the alpha was 255
  // or 0.
  EXPECT_EQ(r.Value().Row(0)[3], 0);
  EXPECT_EQ(r.Value().Row(0)[7], 0);
}

// The CRC-32 that PNG chunks carry, computed bit by bit. It lets a test alter the header and still
// pass the checksum, so that the decoder gets as far as the altered size.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

TEST(PngFileTest, RefusesDamagedAndHostileFiles) {
  const Bytes good = EncodePng(Pattern(40, 40));
  // IHDR data starts at 16; its CRC at 29 covers the type and data (12..28).
  auto withSize = [&](uint32_t w, uint32_t h) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) {
      // PNG numbers are stored highest byte first: a height of 4000 becomes 0, 0, 15, 160.
      b[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
      b[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    // 17 bytes are the 4 of the chunk type and the 13 of IHDR data.
    const uint32_t crc = Crc32(b.data() + 12, 17);
    for (int i = 0; i < 4; ++i) b[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return b;
  };
  Bytes badCrc = good;
  // Changes the top byte of the height and leaves the old CRC in place, so the two disagree.
  badCrc[20] ^= 1;
  const std::pair<const char*, Bytes> cases[] = {
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"cut in the data", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"header checksum wrong", badCrc},
      {"huge dimensions", withSize(1000000, 1000000)},
      {"tall, little data", withSize(40, 4000)},
      {"not PNG", Bytes{1, 2, 3}},
  };
  for (const auto& [name, bytes] : cases) {
    const PictureResult r = DecodePng(bytes);
    EXPECT_FALSE(r.Ok()) << name;
    EXPECT_TRUE(r.Value().IsEmpty()) << name;
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    EXPECT_EQ(r.Message().rfind("PNG: ", 0), 0u) << name << ": " << r.Message();
  }
}

TEST(PictureFileTest, FilesByExtensionAndErrorsNameThePath) {
  test::TempDir dir;
  const Bitmap p = Pattern(6, 5);
  for (const char* name : {"a.bmp", "a.png", "noext"}) {
    const Status written = WritePictureFile(dir / name, p);
    ASSERT_TRUE(written.Ok()) << written.Message();
    const PictureResult r = ReadPictureFile(dir / name);
    EXPECT_TRUE(r.Ok()) << r.Message();
    EXPECT_EQ(r.Value(), p) << name;
  }
  // The PNG signature has one byte before these letters.
  EXPECT_EQ(test::ReadFile(dir / "a.png").substr(1, 3), "PNG");
  // A name without an extension is written as BMP.
  EXPECT_EQ(test::ReadFile(dir / "noext").substr(0, 2), "BM");

  // The folder "no" does not exist, so the file cannot be created.
  const Status noFolder = WritePictureFile(dir / "no" / "a.bmp", p);
  EXPECT_FALSE(noFolder.Ok());
  EXPECT_NE(noFolder.Message().find("a.bmp"), std::string::npos);
  EXPECT_FALSE(WritePictureFile(dir / "b.bmp", Bitmap()).Ok());
  // The refusal must not leave an empty file behind either.
  EXPECT_FALSE(std::filesystem::exists(dir / "b.bmp"));

  const PictureResult missing = ReadPictureFile(dir / "missing.bmp");
  EXPECT_FALSE(missing.Ok());
  EXPECT_NE(missing.Message().find("missing.bmp"), std::string::npos);
  test::WriteFile(dir / "text.bmp", "hello");
  // The .bmp extension does not decide how a file is read; its contents do.
  EXPECT_NE(ReadPictureFile(dir / "text.bmp").Message().find("not a BMP or PNG"), std::string::npos);
}

}  // namespace
}  // namespace vz
