/*
 * Tests the INI document from single values up to whole files: turning text into numbers, looking
 * values up, changing them, and loading and saving. The tables run Parse, then GetString or
 * SetString, then Text, and compare exact bytes, because an edit may touch only the line it is
 * about. A refused change must leave the text as it was. The file tests add the size limit and the
 * wording of the load errors.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "temp_dir.h"

namespace kestrel {
namespace {

using namespace std::string_literals;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Reads optional blanks, at most one sign, then digits up to the first other character. "12abc"
// gives 12, while "- 5" gives 0 because no digit follows the sign directly. Numbers out of range
// stop at the nearest limit and do not wrap around: 2147483648 becomes 2147483647.
TEST(ProfileTextToIntTest, ReadsLeadingNumber) {
  struct Case {
    const char* name;
    std::string text;
    std::int32_t expect;
  };
  const Case cases[] = {
      {"plain", "42", 42},
      {"digits then text", "12abc", 12},
      {"negative", "-35", -35},
      {"explicit plus", "+4", 4},
      {"leading zeros", "007", 7},
      {"leading blanks", "  7", 7},
      {"leading tab", "\t9", 9},
      {"stops at inner blank", "12 34", 12},
      {"text", "abc", 0},
      {"empty", "", 0},
      {"sign only", "-", 0},
      {"blank after sign", "- 5", 0},
      {"two signs", "--5", 0},
      {"hex is not read", "0x10", 0},
      {"decimal point ends it", "3.9", 3},
      {"largest", "2147483647", kInt32Max},
      {"smallest", "-2147483648", kInt32Min},
      {"one past largest clamps", "2147483648", kInt32Max},
      {"one past smallest clamps", "-2147483649", kInt32Min},
      {"huge clamps", "99999999999999999999999999", kInt32Max},
      {"huge negative clamps", "-99999999999999999999999999", kInt32Min},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProfileTextToInt(c.text), c.expect);
  }
}

TEST(IniFileTest, LooksUpValues) {
  struct Case {
    const char* name;
    // A std::string, not a char pointer, so that the NUL case keeps the bytes after the NUL and
    // the parser gets to see them.
    std::string text;
    const char* section;
    const char* key;
    std::string expect;  // "<default>" when the default should come back
  };
  // Only the first section of a name is searched. In "[A]\nx=1\n[a]\nk=v\n" the second header
  // names the same section, so its k is never found and the default comes back. Case is ignored
  // for ASCII letters only: the last case holds the UTF-8 bytes of a capital and a small umlaut,
  // which stay different keys. Quotes are dropped only as a matching pair around the whole value.
  const Case cases[] = {
      {"plain", "[A]\nk=v\n", "A", "k", "v"},
      {"section ignores case", "[speed]\nk=v\n", "SPEED", "k", "v"},
      {"key ignores case", "[A]\nPLAYSPEED:=v\n", "A", "playspeed:", "v"},
      {"colon is part of the key", "[A]\nPlaySpeed=v\n", "A", "PlaySpeed:", "<default>"},
      {"colon is part of the key, other way", "[A]\nPlaySpeed:=v\n", "A", "PlaySpeed", "<default>"},
      {"blank inside the key counts", "[A]\nPlaySpeed :=v\n", "A", "PlaySpeed:", "<default>"},
      {"blanks around names and value", "  [ A ]  \n\t k \t=\t v w \t\n", "A", "k", "v w"},
      {"requested names are trimmed too", "[A]\nk=v\n", " A ", " k ", "v"},
      {"CRLF line ends", "[A]\r\nk=v\r\n", "A", "k", "v"},
      {"last line without line end", "[A]\nk=v", "A", "k", "v"},
      {"value with equals sign", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"empty value", "[A]\nk=\n", "A", "k", ""},
      {"double quotes dropped", "[A]\nk=\"a b\"\n", "A", "k", "a b"},
      {"single quotes dropped", "[A]\nk='a b'\n", "A", "k", "a b"},
      {"unmatched quote kept", "[A]\nk=\"a b\n", "A", "k", "\"a b"},
      {"mixed quotes kept", "[A]\nk=\"a b'\n", "A", "k", "\"a b'"},
      {"value ends at NUL", "[A]\nk=ab\0cd\n"s, "A", "k", "ab"},
      {"missing section", "[A]\nk=v\n", "B", "k", "<default>"},
      {"missing key", "[A]\nk=v\n", "A", "x", "<default>"},
      {"key of another section", "[A]\nx=1\n[B]\nk=v\n", "A", "k", "<default>"},
      {"key before any section", "k=v\n[A]\n", "A", "k", "<default>"},
      {"commented-out key", "[A]\n;k=v\n", "A", "k", "<default>"},
      {"indented comment", "[A]\n  ; k=v\n", "A", "k", "<default>"},
      {"unclosed header starts no section", "[A\nk=v\n", "A", "k", "<default>"},
      {"text after a header", "[A] ; note\nk=v\n", "A", "k", "v"},
      {"first line of a key wins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"first section of a name wins", "[A]\nx=1\n[a]\nk=v\n", "A", "k", "<default>"},
      {"byte order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
      {"line without equals sign", "[A]\nk\n", "A", "k", "<default>"},
      {"key ignores non-ASCII case", "[A]\n\xC3\x84=v\n", "A", "\xC3\xA4", "<default>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile document = IniFile::Parse(c.text);
    EXPECT_EQ(document.GetString(c.section, c.key, "<default>"), c.expect);
  }
}

// A missing key, a missing section and an empty value give the default. Text without a leading
// number gives 0 instead, so "abc" yields 0 and not 77. Quotes are removed before the number is
// read, so "5" in quotes yields 5.
TEST(IniFileTest, GetIntGivesDefaultOnlyWithoutValue) {
  const IniFile document = IniFile::Parse("[A]\nempty=\nword=abc\nnum=12abc\nquoted=\"5\"\n");
  EXPECT_EQ(document.GetInt("A", "missing", 77), 77);
  EXPECT_EQ(document.GetInt("B", "num", 77), 77);
  EXPECT_EQ(document.GetInt("A", "empty", 77), 77);
  EXPECT_EQ(document.GetInt("A", "word", 77), 0);
  EXPECT_EQ(document.GetInt("A", "num", 77), 12);
  EXPECT_EQ(document.GetInt("A", "quoted", 77), 5);
}

// The default is cut at a NUL just like a stored value, so callers see the same kind of text from
// either source.
TEST(IniFileTest, DefaultTextEndsAtNul) {
  EXPECT_EQ(IniFile().GetString("A", "k", "ab\0cd"s), "ab");
}

// A known key is rewritten in place: everything up to the equals sign stays, and the rest of the
// line gives way to the new value. A new key goes after the last key of the section, or right
// after the header if it has none, so blank lines and comments ahead of the next section stay
// where they are. A new section goes to the end.
TEST(IniFileTest, SetKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string expect;
  };
  // Added lines use the line ends of the document, so a CRLF file gets CRLF. An unterminated last
  // line is ended first; otherwise "x=1" and "k=9" would run together as "x=1k=9". Blanks at the
  // ends of a value would be trimmed on reading and an outer pair of quotes would be dropped, so
  // such values are wrapped in another pair: 'v' is stored as "'v'".
  const Case cases[] = {
      {"empty document gets the section", "", "A", "k", "1", "[A]\nk=1\n"},
      {"value replaced in place", "[A]\nk=1\nj=2\n", "A", "k", "9", "[A]\nk=9\nj=2\n"},
      {"key spelling and spacing up to the equals sign kept", "[a]\n  K  =  1  \n", "A", "k", "9",
       "[a]\n  K  =9\n"},
      {"only the first line of a key", "[A]\nk=1\nk=2\n", "A", "k", "9", "[A]\nk=9\nk=2\n"},
      {"key appended after the section's last key", "[A]\nx=1\n\n; next\n[B]\ny=2\n", "A", "k", "9",
       "[A]\nx=1\nk=9\n\n; next\n[B]\ny=2\n"},
      {"key appended after the header of a section without keys", "[A]\n; note\n\n[B]\n", "A", "k",
       "9", "[A]\nk=9\n; note\n\n[B]\n"},
      {"key appended to the last section", "[A]\nx=1\n", "A", "k", "9", "[A]\nx=1\nk=9\n"},
      {"section appended at the end", "[A]\nx=1\n\n", "B", "k", "9", "[A]\nx=1\n\n[B]\nk=9\n"},
      {"colon makes another key", "[S]\nPlaySpeed=3\n", "S", "PlaySpeed:", "9",
       "[S]\nPlaySpeed=3\nPlaySpeed:=9\n"},
      {"key of the first section of a name", "[A]\nx=1\n[A]\nk=2\n", "A", "k", "9",
       "[A]\nx=1\nk=9\n[A]\nk=2\n"},
      {"key before any section is not the key", "k=1\n[A]\n", "A", "k", "9", "k=1\n[A]\nk=9\n"},
      {"commented key stays", "[A]\n;k=1\n", "A", "k", "9", "[A]\nk=9\n;k=1\n"},
      {"CRLF document gets CRLF lines", "[A]\r\nx=1\r\n", "A", "k", "9", "[A]\r\nx=1\r\nk=9\r\n"},
      {"CRLF document gets a CRLF section", "[A]\r\nx=1\r\n", "B", "k", "9",
       "[A]\r\nx=1\r\n[B]\r\nk=9\r\n"},
      {"CRLF kept on a replaced line", "[A]\r\nk=1\r\n", "A", "k", "9", "[A]\r\nk=9\r\n"},
      {"unterminated last line gets ended before a new key", "[A]\nx=1", "A", "k", "9",
       "[A]\nx=1\nk=9\n"},
      {"unterminated last line gets ended before a new section", "[A]\nx=1", "B", "k", "9",
       "[A]\nx=1\n[B]\nk=9\n"},
      {"unterminated replaced line stays unterminated", "[A]\nk=1", "A", "k", "9", "[A]\nk=9"},
      {"foreign lines untouched", "junk line  \n[A]\n\tstray text\t\nk=1\n", "A", "k", "9",
       "junk line  \n[A]\n\tstray text\t\nk=9\n"},
      {"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "9", "\xEF\xBB\xBF[A]\nk=9\n"},
      {"empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
      {"value ends at NUL", "", "A", "k", "ab\0cd"s, "[A]\nk=ab\n"},
      {"blanks at the ends kept inside quotes", "[A]\nk=1\n", "A", "k", " my sound.wav ",
       "[A]\nk=\" my sound.wav \"\n"},
      {"quoted value keeps its quotes inside another pair", "", "A", "k", "'v'",
       "[A]\nk=\"'v'\"\n"},
      {"lone quotes need no pair", "", "A", "k", "\"v'", "[A]\nk=\"v'\n"},
      {"blanks inside are left alone", "", "A", "k", "a b", "[A]\nk=a b\n"},
      {"requested names are trimmed", "", " A ", " k ", "1", "[A]\nk=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile document = IniFile::Parse(c.before);
    EXPECT_TRUE(document.SetString(c.section, c.key, c.value));
    EXPECT_EQ(document.Text(), c.expect);
    // Reading back has to return the value that was set, without the added quotes. c_str cuts the
    // expected text at the first NUL, as the document does: "ab\0cd" comes back as "ab".
    EXPECT_EQ(document.GetString(c.section, c.key, "<default>"), std::string(c.value.c_str()));
  }
}

TEST(IniFileTest, SetRefusesWhatWouldCorruptTheFile) {
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
  };
  // Each of these would read back as something else. "1\n[B]" would open a new section, "k=x"
  // would become the key k with the value "x=1", and "[B]" or ";k" at the start of a line would be
  // taken for a header or a comment.
  const Case cases[] = {
      {"empty section", "", "k", "1"},
      {"blank section", "  ", "k", "1"},
      {"empty key", "A", "", "1"},
      {"line feed in value", "A", "k", "1\n[B]"},
      {"CR in value", "A", "k", "1\r2"},
      {"line feed in key", "A", "k\nx", "1"},
      {"line feed in section", "A\nB", "k", "1"},
      {"equals sign in key", "A", "k=x", "1"},
      {"key that reads as a header", "A", "[B]", "1"},
      {"key that reads as a comment", "A", ";k", "1"},
  };
  const std::string before = "[A]\nk=0\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile document = IniFile::Parse(before);
    EXPECT_FALSE(document.SetString(c.section, c.key, c.value));
    // The refusal must come before the first edit, so that the caller can go on with an unchanged
    // document.
    EXPECT_EQ(document.Text(), before);
  }
}

TEST(IniFileTest, SetIntWritesDecimal) {
  IniFile document;
  EXPECT_TRUE(document.SetInt("A", "neg", -1));
  // The smallest value has no positive counterpart in 32 bits, so code that negates it before
  // printing the digits would overflow.
  EXPECT_TRUE(document.SetInt("A", "min", kInt32Min));
  EXPECT_EQ(document.Text(), "[A]\nneg=-1\nmin=-2147483648\n");
  EXPECT_EQ(document.GetInt("A", "min", 0), kInt32Min);
}

TEST(IniFileTest, ParseAndTextRoundTripBytes) {
  // Mixes LF and CRLF, a byte order mark, blanks around the equals sign, a stray line and a last
  // line without an end. Text gives all of it back, so parsing must not tidy anything.
  const std::string text = "\xEF\xBB\xBF; head\r\n[A]\nk = v \r\n\n  \nstray\r\n[B]\r\nx=1";
  EXPECT_EQ(IniFile::Parse(text).Text(), text);
}

TEST(IniFileTest, LoadAndSaveFiles) {
  test::TempDir dir;
  const std::string path = dir.File("Wrenfield.ini");

  // A missing file loads as an empty document, not as a failure, so a first save can start from
  // it.
  const std::optional<IniFile> missing = IniFile::Load(path);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->Text(), "");

  test::WriteText(path, "; kept\r\n[A]\r\nk=1\r\n");
  std::optional<IniFile> document = IniFile::Load(path);
  ASSERT_TRUE(document.has_value());
  // A load, one change and a save form the usual round; the comment line and the CRLF ends have to
  // survive it.
  ASSERT_TRUE(document->SetInt("A", "k", 2));
  EXPECT_TRUE(document->Save(path));
  EXPECT_EQ(test::ReadText(path), "; kept\r\n[A]\r\nk=2\r\n");

  EXPECT_FALSE(IniFile::Load(dir.Path()).has_value()) << "a folder is not a readable file";
}

TEST(IniFileTest, LoadSaysWhyAFileIsRefused) {
  test::TempDir dir;
  const std::string path = dir.File("big.ini");
  // One byte over the limit is refused, while exactly kMaxIniFileBytes, tried further down, still
  // loads. The content is only blanks, so size alone decides.
  test::WriteText(path, std::string(kMaxIniFileBytes + 1, ' '));
  std::string problem;
  EXPECT_FALSE(IniFile::Load(path, &problem).has_value());
  EXPECT_EQ(problem, path +
                         " is larger than 1 MiB, too large for a settings file; "
                         "Kestrel neither reads nor overwrites it");

  // The string still holds the first message, so this also shows that a new reason replaces the
  // old text and isn't added to it.
  EXPECT_FALSE(IniFile::Load(dir.Path(), &problem).has_value());
  EXPECT_EQ(problem, dir.Path() + " cannot be read");

  test::WriteText(path, std::string(kMaxIniFileBytes, ' '));
  // The reason is written only on failure; a successful load leaves the caller's string alone.
  problem = "untouched";
  EXPECT_TRUE(IniFile::Load(path, &problem).has_value());
  EXPECT_EQ(problem, "untouched");
}

// An empty result means that the value can be stored. Outer blanks and quotes are fine because
// SetString can wrap them in a pair. A NUL is reported here, although SetString accepts such text
// and stores the part in front of it.
TEST(IniFileTest, TellsValuesThatCannotBeStored) {
  EXPECT_EQ(UnstorableValueReason(" padded 'quoted' \"text\" "), "");
  EXPECT_NE(UnstorableValueReason("a\nb"), "");
  EXPECT_NE(UnstorableValueReason("a\rb"), "");
  EXPECT_NE(UnstorableValueReason("a\0b"s), "");
}

}  // namespace
}  // namespace kestrel
