/*
 * Checks how a flat list of integers, or its text form, becomes sections of glyph records. A
 * section is a font number, a threshold and one more header entry, then records, then an end mark;
 * a record is rows closed by 0 and a negative character code. The tests cover the built-in table,
 * record order, character codes, layouts that must be refused as a whole, and the looser text
 * form.
 */
#include "recog/GlyphTable.h"

#include <gtest/gtest.h>

#include "tests/recog/GlyphFixtures.h"

namespace vz {
namespace {

TEST(GlyphTableTest, BuiltInTableHoldsTheDigitAndLetterSections) {
  const GlyphTable& table = GlyphTable::BuiltIn();
  const std::vector<int32_t> entries(table.Entries().begin(), table.Entries().end());
  EXPECT_EQ(entries.front(), kDigitFont);
  EXPECT_EQ(entries.back(), kSectionEnd);
  for (const int32_t font : {kDigitFont, kLetterFont}) {
    const GlyphTable::Section* s = table.FindSection(font);
    ASSERT_NE(s, nullptr) << font;
    EXPECT_EQ(s->threshold, 75);
  }
  // A font the table lacks gives a null pointer, so callers have to check before they use the
  // section.
  EXPECT_EQ(table.FindSection(2002), nullptr);
}

TEST(GlyphTableTest, RecordsKeepTableOrderAndDecodeTheirCharacterCodes) {
  // 1 | 2 | 3 rows of one ink pixel, each a different code.
  // clang-format off
  const auto table = GlyphTable::FromEntries({
      kDigitFont, 75, 0,
      1, 1, 1, 0, -9999,
      1, 1, 1, 0, -1,
      1, 1, 1, 0, -9,
      kSectionEnd,
      kLetterFont, 80, 0,
      1, 1, 1, 0, -101,
      1, 1, 1, 0, 1, 1, 1, 0, -46,
      1, 1, 1, 0, -255,
      kSectionEnd,
  });
  // clang-format on
  ASSERT_TRUE(table.has_value());
  // The three records have the same shape, so only their order and codes can produce this string.
  std::string digits;
  for (const auto& r : table->FindSection(kDigitFont)->records) digits += r.character;
  EXPECT_EQ(digits, "019");
  const GlyphTable::Section* letters = table->FindSection(kLetterFont);
  EXPECT_EQ(letters->threshold, 80);
  ASSERT_EQ(letters->records.size(), 3u);
  EXPECT_EQ(letters->records[0].character, 'e');
  EXPECT_EQ(letters->records[1].character, '.');
  // A 0 closes a row but not the record, so rows pile up until a negative code: this record has
  // two rows before -46.
  EXPECT_EQ(letters->records[1].shape.RowCount(), 2);
  EXPECT_EQ(static_cast<unsigned char>(letters->records[2].character), 255);
}

TEST(GlyphTableTest, CharacterCodesRoundTrip) {
  for (const char c : std::string("0123456789aez.")) {
    EXPECT_EQ(GlyphTable::CharacterOfCode(GlyphTable::CodeOfCharacter(c)), c);
  }
  // Digits are stored as their negated value and other characters as their negated byte, so 'e' is
  // -101. Zero needs a code of its own, because a negated 0 would read as the end of a row.
  EXPECT_EQ(GlyphTable::CodeOfCharacter('0'), -9999);
  EXPECT_EQ(GlyphTable::CodeOfCharacter('7'), -7);
  EXPECT_EQ(GlyphTable::CodeOfCharacter('e'), -101);
}

struct BadTable {
  const char* name;
  std::vector<int32_t> entries;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadTable& c, std::ostream* os) { *os << c.name; }

class BadTableTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTableTest, IsRefused) { EXPECT_FALSE(GlyphTable::FromEntries(GetParam().entries).has_value()); }

// One wrong entry refuses the whole table, not just its record. The last two cases sit one step
// outside the accepted codes: -255 and -9999 decode, -256 and -10000 do not.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BadTableTest,
    ::testing::Values(BadTable{"HeaderCutShort", {kDigitFont, 75}},
                      BadTable{"SectionNotClosed", {kDigitFont, 75, 0, 1, 1, 1, 0, -7}},
                      BadTable{"RecordCutShort", {kDigitFont, 75, 0, 1, 1, 1, 0}},
                      BadTable{"RowNotClosedBeforeCode", {kDigitFont, 75, 0, 1, 1, 1, -7, kSectionEnd}},
                      BadTable{"RecordWithoutRows", {kDigitFont, 75, 0, -7, kSectionEnd}},
                      BadTable{"CodeBeyondOneByte", {kDigitFont, 75, 0, 1, 1, 1, 0, -256, kSectionEnd}},
                      BadTable{"CodeBelowZeroDigit", {kDigitFont, 75, 0, 1, 1, 1, 0, -10000, kSectionEnd}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphTableTest, TextFormAcceptsPastedLearningLinesAndComments) {
  // The pasted line opens with a comma after a line break, so empty fields must be passed over.
  // The -1 inside its trailing comment must not be read as an entry.
  const auto table = GlyphTable::FromText(
      "# digits\n"
      "2001, 75, 0\n"
      ",1,7,1,0,7,1,1,0,-7   // pasted from the log, -1 replaced\n"
      "2000\n"
      "2004,75,0,2000\n");
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->FindSection(kDigitFont)->records.size(), 1u);
  // Two rows of 7 and 1 ink pixels make 8.
  EXPECT_EQ(table->FindSection(kDigitFont)->records[0].shape.InkTotal(), 8);
  EXPECT_TRUE(table->FindSection(kLetterFont)->records.empty());
}

TEST(GlyphTableTest, TextFormRefusesWhatIsNotANumberList) {
  // The third text holds a number too large for int32_t. The last one parses as numbers but its
  // header is one entry short.
  for (const char* text : {"2001,75,0,x,2000", "2001,75,0,1.5,2000", "2001 75 0 99999999999 2000", "2001,75"}) {
    EXPECT_FALSE(GlyphTable::FromText(text).has_value()) << text;
  }
  // Empty text is a valid table without sections, unlike a header that breaks off.
  EXPECT_TRUE(GlyphTable::FromText("")->Sections().empty());
}

}  // namespace
}  // namespace vz
