#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

// An INI document kept as the file's exact bytes, so that changing one key
// leaves every other byte (other keys, unknown keys, comments, order, line
// ends) as it was.
//
// Reading rules: lines end in LF, CR LF or a lone CR; a UTF-8 byte order
// mark at the start is skipped. Spaces and tabs around
// a line, a key and a value are ignored. A line whose first character is '['
// starts a section named by the text up to the first ']' (or the rest of the
// line when the ']' is missing). A line with an '=' is a key line; a line
// starting with ';' or '#' is a comment; anything else is kept and ignored.
// Section and key names compare without regard to ASCII case; the first
// matching key of the first matching section that has it wins. A value in
// matching double or single quotes reads without them.
//
// Value type; not thread-safe. Any bytes give a defined result.
class ProfileFile {
 public:
  ProfileFile() = default;
  explicit ProfileFile(std::string text) : text_(std::move(text)) {}

  // The value of the key as written (trimmed, then without one pair of
  // matching quotes around it), or nothing if there is none.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Sets the key: replaces the value of an existing key in place, adds a
  // missing key at the end of its section, a missing section at the end of
  // the document. The value is written as given, or in double quotes when
  // reading would otherwise change it (blanks at its ends, its own quotes). Returns false and changes nothing when the names or the
  // value could not be read back (a line break or zero byte anywhere, an
  // empty or padded name, '=' or a leading '[', ';' or '#' in the key, ']'
  // in the section).
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The longest string a read returns, as the platform's profile reads give
// at most a 32,767-character buffer including its terminating zero.
inline constexpr size_t kMaxProfileString = 32766;

// Reads the key as a profile integer: optional sign, then the leading decimal
// digits ("7x" reads 7; "x" and an empty value read 0; values beyond the int
// range saturate). A missing key, section or file gives `fallback`.
int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int fallback);

// Reads the key's text up to its first zero byte, cut to kMaxProfileString
// characters. A missing key, section or file gives `fallback`.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view fallback);

// Writes one key, keeping the rest of the file, by replacing the file as a
// whole (see AtomicFileWriter). Returns false and leaves the file as it was
// if the file exists but cannot be read, the key or value is not writable
// (see ProfileFile::Set), or the new file cannot be written; after a failed
// write errno holds the failing call's value (0 when no call failed, as for
// a target that is not a regular file).
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

// Parses a profile integer from text by the rules of ReadProfileInt.
int ParseProfileInt(std::string_view text);

}  // namespace vz
