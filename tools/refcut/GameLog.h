#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace vz::game {

// The practice game's console lines ("TULO {json}"), as they appear in a
// Chromium log (quotes escaped, with a source suffix) or already filtered by
// scripts/play-game. The game writes flat JSON: strings without escapes,
// numbers (integers but for the page's device scale), and integer pairs for
// points. Header-only so the tests can share it. Pure functions; a missing
// or malformed field is nullopt.

// Every event of a log file, oldest first; the JSON object of each.
inline std::vector<std::string> ReadGameEvents(const std::filesystem::path& log) {
  std::vector<std::string> events;
  std::ifstream in(log, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t start = line.find("TULO {");
    if (start == std::string::npos) continue;
    const size_t end = line.rfind('}');
    if (end == std::string::npos || end < start) continue;
    std::string json;
    const std::string_view raw = std::string_view(line).substr(start + 5, end - start - 4);
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '"') continue;
      json.push_back(raw[i]);
    }
    events.push_back(std::move(json));
  }
  return events;
}

// The text right after "name": in the object.
inline std::optional<std::string_view> FieldText(std::string_view json, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":";
  const size_t at = json.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  return json.substr(at + key.size());
}

inline std::optional<std::string> StringField(std::string_view json, std::string_view name) {
  const auto text = FieldText(json, name);
  if (!text || text->empty() || (*text)[0] != '"') return std::nullopt;
  const size_t end = text->find('"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(text->substr(1, end - 1));
}

inline std::optional<int> IntField(std::string_view json, std::string_view name) {
  const auto text = FieldText(json, name);
  if (!text) return std::nullopt;
  const std::string s(text->substr(0, 16));
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str()) return std::nullopt;
  return static_cast<int>(v);
}

inline std::optional<double> NumberField(std::string_view json, std::string_view name) {
  const auto text = FieldText(json, name);
  if (!text) return std::nullopt;
  const std::string s(text->substr(0, 32));
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  return v;
}

// "name":[x,y]
inline std::optional<Point> PointField(std::string_view json, std::string_view name) {
  const auto text = FieldText(json, name);
  if (!text || text->empty() || (*text)[0] != '[') return std::nullopt;
  const std::string s(text->substr(1, 32));
  char* end = nullptr;
  const long x = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != ',') return std::nullopt;
  const char* second = end + 1;
  const long y = std::strtol(second, &end, 10);
  if (end == second || *end != ']') return std::nullopt;
  return Point{static_cast<int>(x), static_cast<int>(y)};
}

inline bool IsEvent(std::string_view json, std::string_view ev) { return StringField(json, "ev") == ev; }

}  // namespace vz::game
