#pragma once
// The shipped runtime folder (build/<tree>/game) and its language folders, as
// the game itself reads them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/text_list.h"

inline std::filesystem::path GameDir() { return HALVEX_GAME_DIR; }
inline std::filesystem::path LangRoot() { return GameDir() / "lang"; }

// Every language folder shipped, english first.
inline std::vector<std::string> Languages(const std::filesystem::path& langRoot = LangRoot()) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(langRoot, ec))
    if (e.is_directory()) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    if ((a == "english") != (b == "english")) return a == "english";
    return a < b;
  });
  return out;
}

// Files of a language folder, relative to it with "/" ("sms/bingo.txt").
inline std::vector<std::string> LangFiles(const std::string& lang) {
  std::vector<std::string> out;
  std::filesystem::path root = LangRoot() / lang;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
    if (e.is_regular_file()) out.push_back(e.path().lexically_relative(root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

inline os::TextList LoadLang(const std::string& lang, const std::string& file) {
  return os::TextList::LoadFromFile((LangRoot() / lang / file).string());
}

inline bool Blank(const std::string& s) {
  return s.find_first_not_of(" \t\r") == std::string::npos;
}
