// An opening depends on the document alone: whatever configuration the
// engine held before, a document opens to the same values, part list and
// article code. Seeded random configurations and documents of the demo
// family, documents with some of their values left out among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "config/ArticleCode.h"
#include "config/LdsLookups.h"
#include "config/PartList.h"
#include "config/ReevaluateConfiguration.h"
#include "tests/ui/model/DemoEngineFixture.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ConfigDocument.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 20261216;
constexpr int kDocuments = 12;
constexpr int kOpenings = 150;

// What an opening leaves: every value, the parts and the article code.
struct TOpened {
  std::string Values;
  std::vector<std::string> Parts;
  std::string ArticleCode;

  friend bool operator==(const TOpened&, const TOpened&) = default;
};

void PrintTo(const TOpened& opened, std::ostream* out) {
  *out << "\n  values: " << opened.Values << "\n  article: " << opened.ArticleCode << "\n  parts:";
  for (const std::string& part : opened.Parts) *out << " [" << part << "]";
}

class OpeningRandomTest : public DemoEngineFixture {
 protected:
  // The attributes a user sets: lists of more than one value, and the length.
  std::vector<int> Settable() {
    const TLdsTables& tables = Engine().Tables();
    std::vector<int> settable;
    for (int a = 1; a < tables.Counts.NextAttrib; ++a) {
      const TLdsAttrib& attrib = tables.Attrib(a);
      if (attrib.Name == "LUNGHEZZA" || (attrib.Kind != kAttribMisura && attrib.ValueCount > 1 &&
                                         attrib.Name.find('_') == std::string::npos))
        settable.push_back(a);
    }
    return settable;
  }

  // A few values set as clicks set them, each followed by the rules.
  void Configure(std::mt19937& random, int changes) {
    TLdsTables& tables = Engine().Tables();
    const std::vector<int> settable = Settable();
    for (int i = 0; i < changes; ++i) {
      const int a = settable[random() % settable.size()];
      const TLdsAttrib& attrib = tables.Attrib(a);
      std::string value;
      if (attrib.Kind == kAttribMisura) {
        value = std::to_string(560 + 280 * static_cast<int>(random() % 18));
      } else {
        value = tables.AttribValue(a, 1 + static_cast<int>(random() % attrib.ValueCount)).Text;
      }
      // The rules may refuse the value: the configuration then stays as it was.
      if (SetAttribValue(Engine(), a, value)) ReevaluateConfiguration(Engine());
    }
  }

  // The configuration's compact string with some of its values left out.
  std::string PartOf(const std::string& confSave, std::mt19937& random) {
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; (end = confSave.find('[', start)) != std::string::npos; start = end + 1)
      fields.push_back(confSave.substr(start, end - start));
    std::string document = fields[0] + "[" + fields[1] + "[";
    const unsigned keep = random() % 4;  // 0: none kept, 3: all kept
    for (std::size_t i = 2; i + 1 < fields.size(); i += 2)
      if (keep == 3 || random() % 3 < keep) document += fields[i] + "[" + fields[i + 1] + "[";
    return document;
  }

  fs::path Write(const std::string& confSave, int n) {
    const fs::path file = folder_.path() / ("document" + std::to_string(n) + ".qxc");
    std::string bytes = "\xFF\xFE";
    for (const char c : "<att_attrib><conf_save>" + confSave + "</conf_save></att_attrib>")
      bytes += std::string{c, '\0'};
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  TOpened Open(const fs::path& document) {
    EXPECT_TRUE(LoadConfigDocument(Engine(), modules_, document, Reload(modules_)));
    TOpened opened;
    opened.Values = BuildConfSaveString(Engine(), modules_);
    TPartList parts;
    BuildPartList(Engine(), parts, false);
    for (const Lds_partlist_item& item : parts)
      if (!item.Code.empty()) opened.Parts.push_back(item.Code + " x" + std::to_string(static_cast<int>(item.Qty)));
    TValueIndexSet set;
    GetCurrentValueIndexes(Engine().Tables(), set);
    opened.ArticleCode = GetArticleCode(Engine(), set);
    return opened;
  }

  TModuleCheckLists modules_;
};

TEST_F(OpeningRandomTest, ADocumentOpensTheSameWhateverTheConfigurationBefore) {
  std::mt19937 random(kSeed);
  std::vector<fs::path> documents;
  for (int n = 0; n < kDocuments; ++n) {
    Configure(random, 6);
    documents.push_back(Write(PartOf(BuildConfSaveString(Engine(), modules_), random), n));
  }
  // Each document opened once, one after the other: what it opens to.
  std::vector<TOpened> expected;
  for (const fs::path& document : documents) expected.push_back(Open(document));

  for (int opening = 0; opening < kOpenings; ++opening) {
    Configure(random, 1 + static_cast<int>(random() % 5));
    const std::size_t n = random() % documents.size();
    SCOPED_TRACE("opening " + std::to_string(opening) + " of " + documents[n].filename().string());
    ASSERT_EQ(Open(documents[n]), expected[n]);
  }
}

}  // namespace
}  // namespace zo::test
