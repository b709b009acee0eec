/*
 * Turns command-line words into RunOptions, accepting name=value or a name followed by its number,
 * with or without leading dashes. The first bad word ends parsing with an error; a repeated option
 * keeps its last value.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <string_view>

namespace vz {

namespace {

// 35791 * 60000 is 2147460000, just under the signed limit of 2147483647; one more minute would
// pass it.
constexpr int kMaxMinutes = 35791;  // minutes that fit a 32-bit millisecond timer

bool ParseCount(std::string_view text, int max, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text such as "12x"; out stays untouched on failure.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > max) return false;
  out = value;
  return true;
}

}  // namespace

StatusOr<RunOptions> ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    if (word.substr(0, 2) == "--") word.remove_prefix(2);
    std::string_view value;
    bool inlineValue = false;
    if (const size_t eq = word.find('='); eq != std::string_view::npos) {
      value = word.substr(eq + 1);
      word = word.substr(0, eq);
      inlineValue = true;
    }
    // With a value, as in autoplay=1, the word falls through to the unknown-option error.
    if (word == "autoplay" && !inlineValue) {
      options.autoplay = true;
      continue;
    }
    if (word != "games" && word != "minutes") {
      return Status::Error("unknown option: " + args[i]);
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        return Status::Error(std::string(word) + " needs a number");
      }
      value = args[++i];
    }
    const bool games = word == "games";
    int& target = games ? options.games : options.minutes;
    if (!ParseCount(value, games ? 1000000 : kMaxMinutes, target)) {
      return Status::Error(std::string(word) + ": not a count from 1" + (games ? "" : " to 35791") + ": " +
                           std::string(value));
    }
  }
  return options;
}

}  // namespace vz
