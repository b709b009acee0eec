#include "platform/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/AtomicFileWriter.h"
#include "platform/WholeFile.h"

namespace vz {
namespace {

struct Line {
  size_t begin;  // first byte of the line
  size_t end;    // one past its last byte, line end excluded
  size_t next;   // first byte of the following line
};

// Returns the line starting at `pos`; `pos` must be before the end of text.
Line LineAt(std::string_view text, size_t pos) {
  size_t end = pos;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  size_t next = end;
  if (next < text.size()) {
    if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') {
      next += 2;
    } else {
      next += 1;
    }
  }
  return {pos, end, next};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

enum class Kind { kBlank, kComment, kSection, kKey, kOther };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name
  std::string_view value;  // key value
  size_t valueBegin = 0;   // offset in the document just after the '='
};

Parsed Classify(std::string_view text, const Line& line) {
  Parsed p;
  std::string_view raw = text.substr(line.begin, line.end - line.begin);
  // Editors may put a UTF-8 byte order mark in front of the first section.
  if (line.begin == 0 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
  const std::string_view content = Trim(raw);
  if (content.empty()) {
    p.kind = Kind::kBlank;
  } else if (content.front() == ';' || content.front() == '#') {
    p.kind = Kind::kComment;
  } else if (content.front() == '[') {
    std::string_view name = content.substr(1);
    const size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    p.kind = Kind::kSection;
    p.name = Trim(name);
  } else if (const size_t eq = content.find('='); eq != std::string_view::npos) {
    p.name = Trim(content.substr(0, eq));
    if (!p.name.empty()) {
      p.kind = Kind::kKey;
      p.value = Trim(content.substr(eq + 1));
      p.valueBegin = static_cast<size_t>(content.data() - text.data()) + eq + 1;
    }
  }
  return p;
}

// Where a key lives in a document, or where it would go.
struct Location {
  bool found = false;         // the key line exists
  bool sectionFound = false;  // a matching section exists
  std::string value;          // the key's value when found
  size_t valueBegin = 0;      // key found: value bytes to replace
  size_t valueEnd = 0;
  size_t insertAt = 0;            // section found, key missing: after this line
  bool insertNeedsBreak = false;  // that line has no line end
};

Location Find(std::string_view text, std::string_view section, std::string_view key) {
  Location loc;
  bool inSection = false;
  bool firstSection = false;  // inside the first matching section
  for (size_t pos = 0; pos < text.size();) {
    const Line line = LineAt(text, pos);
    pos = line.next;
    const Parsed p = Classify(text, line);
    if (p.kind == Kind::kSection) {
      inSection = SameName(p.name, section);
      firstSection = inSection && !loc.sectionFound;
      if (firstSection) {
        loc.sectionFound = true;
        loc.insertAt = line.next;
        loc.insertNeedsBreak = line.next == line.end;
      }
      continue;
    }
    if (!inSection) continue;
    if (p.kind == Kind::kKey && SameName(p.name, key)) {
      loc.found = true;
      loc.value = std::string(p.value);
      loc.valueBegin = p.valueBegin;
      loc.valueEnd = line.end;
      return loc;
    }
    if (firstSection && p.kind != Kind::kBlank) {
      loc.insertAt = line.next;
      loc.insertNeedsBreak = line.next == line.end;
    }
  }
  return loc;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value in matching double or single quotes reads without them, as the
// platform's profile reads give it (so a hand-written "my sound.wav" works).
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

bool HasBreakOrZero(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

std::string_view LineBreakOf(std::string_view text) {
  const size_t at = text.find_first_of("\r\n");
  if (at == text.npos) return "\r\n";
  if (text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

enum class ReadResult { kOk, kMissing, kFailed };

ReadResult ReadProfileText(const std::filesystem::path& file, std::string& out) {
  if (file.empty()) {
    out.clear();
    return ReadResult::kMissing;
  }
  const int error = ReadWholeFile(file, out);
  if (error == 0) return ReadResult::kOk;
  return error == ENOENT || error == ENOTDIR ? ReadResult::kMissing : ReadResult::kFailed;
}

std::optional<std::string> ReadValue(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key) {
  std::string text;
  if (ReadProfileText(file, text) != ReadResult::kOk) return std::nullopt;
  return ProfileFile(std::move(text)).Get(section, key);
}

}  // namespace

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
  Location loc = Find(text_, section, key);
  if (!loc.found) return std::nullopt;
  return std::string(Unquote(loc.value));
}

bool ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || Trim(section) != section || HasBreakOrZero(section) || section.find(']') != section.npos) {
    return false;
  }
  if (key.empty() || Trim(key) != key || HasBreakOrZero(key) || key.find('=') != key.npos || key.front() == '[' ||
      key.front() == ';' || key.front() == '#') {
    return false;
  }
  if (HasBreakOrZero(value)) return false;
  // A value that reading would change (blanks at its ends, or quotes of
  // its own around it) is written in double quotes, which reading removes.
  std::string quoted;
  if (!value.empty() && (Trim(value) != value || Unquote(value) != value)) {
    quoted.append("\"").append(value).append("\"");
    value = quoted;
  }

  const Location loc = Find(text_, section, key);
  if (loc.found) {
    text_.replace(loc.valueBegin, loc.valueEnd - loc.valueBegin, value);
    return true;
  }
  const std::string_view lineBreak = LineBreakOf(text_);
  std::string keyLine;
  keyLine.append(key).append("=").append(value).append(lineBreak);
  if (loc.sectionFound) {
    if (loc.insertNeedsBreak) keyLine.insert(0, lineBreak);
    text_.insert(loc.insertAt, keyLine);
    return true;
  }
  if (!text_.empty() && text_.back() != '\n' && text_.back() != '\r') text_.append(lineBreak);
  text_.append("[").append(section).append("]").append(lineBreak).append(keyLine);
  return true;
}

int ParseProfileInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > static_cast<int64_t>(INT_MAX) + 1) magnitude = static_cast<int64_t>(INT_MAX) + 1;
  }
  const int64_t v = negative ? -magnitude : magnitude;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int fallback) {
  const std::optional<std::string> value = ReadValue(file, section, key);
  if (!value) return fallback;
  return ParseProfileInt(std::string_view(value->c_str()));  // up to the first zero
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view fallback) {
  const std::optional<std::string> value = ReadValue(file, section, key);
  std::string_view text = value ? std::string_view(value->c_str()) : fallback;
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  return std::string(text.substr(0, kMaxProfileString));
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
  std::string text;
  if (file.empty() || ReadProfileText(file, text) == ReadResult::kFailed) return false;
  ProfileFile doc(std::move(text));
  if (!doc.Set(section, key, value)) return false;
  const Status written = WriteFileAtomically(file, doc.Text());
  // Callers word the reason from errno, as after any failed system call.
  if (!written.Ok()) errno = written.Errno();
  return written.Ok();
}

}  // namespace vz
