#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/CBaseTemplateDlg.h"
#include "app/ui/StartupSound.h"
#include "engine/DictionaryStore.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Text that means something to a shell, a URL or a file path.
const std::vector<std::string>& HostileTexts() {
  static const std::vector<std::string> texts = {
      "two words",
      "it's \"quoted\" `x` $(id) $HOME",
      "a;b|c>d<e",
      "cat&q=forged&lang=xx",
      "word#fragment",
      "what?where=1",
      "100% %41 %zz",
      "plus+sign",
      "line\nbreak\r\ttab",
      "../../../etc/passwd",
      "back\\slash",
      std::string(4000, 'w'),
      "caf\xc3\xa9 \xc5\xbc\xc3\xb3\xc5\x82w \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x99\x82",
  };
  return texts;
}

TEST(OutsideTextTest, DefinitionUrlCarriesTheWordAsItsOneQueryValue) {
  UiApp();
  for (const std::string& word : HostileTexts()) {
    const QString text = QString::fromStdString(word);
    const QUrl url = CBaseTemplateDlg::DefinitionUrl(text);
    const std::string shown = word.substr(0, 40);
    ASSERT_TRUE(url.isValid()) << shown << ": " << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), "https") << shown;
    EXPECT_EQ(url.host(), "www.dictionary.com") << shown;
    EXPECT_EQ(url.path(), "/search") << shown;
    EXPECT_FALSE(url.hasFragment()) << shown;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 1) << shown;
    EXPECT_EQ(items[0].first, "q");
    EXPECT_EQ(items[0].second, text) << shown;
    // What the browser is handed is plain ASCII with nothing left to split.
    const QByteArray wire = url.toEncoded();
    for (const char c : wire) {
      EXPECT_TRUE(c > ' ' && c < 0x7f && c != '"' && c != '\'' && c != '`') << shown << ": " << wire.toStdString();
    }
  }
}

// File names from the settings go to file calls as they are, never through
// a shell: a dictionary under any of these names loads, saves in place and
// leaves nothing else behind; a relative sound name is the file of that
// name in the program's folder.
TEST(OutsideTextTest, SettingFileNamesReachTheFileAsWritten) {
  for (const std::string& name : HostileTexts()) {
    if (name.find('/') != std::string::npos || name.size() > 255) continue;  // not one file name
    TempDir dir;
    const fs::path file = dir / (name + ".dat");
    WriteFile(file, "tea\neat\n");
    Settings settings;
    settings.Dictionary = file.string();
    DictionaryStore store(&settings);
    ASSERT_TRUE(store.LoadDictionary()) << name;
    store.RemoveWord("tea");
    ASSERT_TRUE(store.SaveDictionary("ate")) << name;
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir.Path())) left.push_back(e.path());
    EXPECT_EQ(left, std::vector<fs::path>{file}) << name;
    EXPECT_NE(ReadFile(file).find("ate"), std::string::npos) << name;

    const fs::path program = dir / "program";
    EXPECT_EQ(ResolveAgainstProgramFolder(name + ".wav", program), program / (name + ".wav")) << name;
  }
}

}  // namespace
}  // namespace vz::test
