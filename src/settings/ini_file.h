#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// Settings files are a few hundred bytes; anything beyond this is not ours to
// read, and never ours to overwrite.
inline constexpr std::size_t kMaxIniFileBytes = 1024 * 1024;

// A profile (INI) document held in memory as the text of the file, byte for byte.
//
// Lookups behave like the classic profile readers: section and key names are
// compared without regard to ASCII case, but otherwise exactly as written, so a
// trailing colon is part of the key ("PlaySpeed:" and "PlaySpeed" differ).
// Whitespace around section names, keys and values is ignored; a value wrapped
// in a pair of matching single or double quotes is read without them. Only the
// first section of a given name counts, and in it only the first line of a key.
// Lines starting with ';' are comments; lines before the first section and
// lines that are neither "[section]" nor "key=value" are never matched.
//
// Writes change or add one line and keep every other byte of the document,
// including its line endings.
class IniFile {
 public:
  // An empty document (what a missing file reads as).
  IniFile() = default;

  // The document held by text. Never fails: any text is a document.
  static IniFile Parse(std::string_view text);

  // The document in the file at path; an empty document when there is no such
  // file. Empty optional when the file exists but cannot be read or holds more
  // than kMaxIniFileBytes; problem, when given, then tells which, for the user.
  static std::optional<IniFile> Load(const std::string& path, std::string* problem = nullptr);

  // The value of key in section, or defaultText when the section or key is
  // missing. An empty value reads as "". Every text ends at its first NUL.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultText) const;

  // The value of key in section read as a number (see ProfileTextToInt), or
  // defaultValue when the section or key is missing or the value is empty.
  std::int32_t GetInt(std::string_view section, std::string_view key,
                      std::int32_t defaultValue) const;

  // Sets key in section to text, so that GetString reads text back: a text
  // with blanks at either end or wrapped in matching quotes is written inside
  // double quotes. Replaces the value of the key's first line in
  // the first matching section, or adds the key after the last key line of that
  // section, or adds the section with the key at the end of the document.
  // Returns false, leaving the document unchanged, when section or key is empty
  // or any of the three holds a line break (it would corrupt other lines).
  // Every text ends at its first NUL.
  bool SetString(std::string_view section, std::string_view key, std::string_view text);

  // SetString with the value written as a decimal number ("%d").
  bool SetInt(std::string_view section, std::string_view key, std::int32_t value);

  // The document as file contents.
  std::string Text() const;

  // Replaces the file at path with this document, atomically (see
  // WriteFileAtomically). Returns false when the file could not be written; the
  // old file is then left as it was.
  bool Save(const std::string& path) const;

 private:
  // One line of text: where it starts, its length without the line ending,
  // and where the next line starts.
  struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t next = 0;
  };

  struct Location {
    std::optional<LineSpan> header;  // the first matching section's header line
    std::optional<LineSpan> key;     // the key's first line in that section
    LineSpan lastKeyLine;            // last key line of that section (the header when none)
  };

  LineSpan LineAt(std::size_t start) const;
  Location Find(std::string_view section, std::string_view key) const;
  std::optional<std::string> FindValue(std::string_view section, std::string_view key) const;
  std::string_view LineEnd() const;
  void InsertLine(std::size_t position, std::string_view line);

  // The document as one text, so that memory stays near the file's size
  // however many lines it has.
  std::string contents;
};

// Why text cannot be stored as a value so that it reads back as itself ("holds
// a line break", "holds a NUL character"); empty when it can.
std::string_view UnstorableValueReason(std::string_view text);

// A profile value read as a signed 32-bit number: optional leading whitespace,
// an optional sign, then the leading decimal digits. Text that does not start
// with a number reads 0 ("abc" and "- 5" read 0, "12abc" reads 12, "0x10"
// reads 0). Values beyond the 32-bit range are clamped to INT32_MIN or INT32_MAX.
std::int32_t ProfileTextToInt(std::string_view text);

}  // namespace kestrel
