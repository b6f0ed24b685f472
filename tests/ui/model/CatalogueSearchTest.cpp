// The product search over the demo catalogue tree (a folder with the rows
// "Configuratore ZO" and "Configuratore ZO mini", each with the attribute
// nodes of its descriptor): by description as the start-up searches, by
// value code, the "next" search round the tree, and the failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DemoEngineFixture.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/CatalogueViews.h"
#include "config/LdsLookups.h"
#include "platform/FilePath.h"
#include "ui/model/CatalogueSearch.h"

namespace zo {
namespace {

class CatalogueSearchTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    DemoEngineFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Cmdb_OpenTable(*headless_.Layer(), menu_, "ZUZEZOV", "A2_TREE.DB", true, ""));
    views_.MenuTable = menu_.get();
    views_.DescriptorFolder = WithTrailingSlash((Work() / "Lds").string());
    views_.LoadMenuTree(1, "PROVE");
    ASSERT_EQ(views_.Tree.Count() > 3, true) << "rows and attribute nodes";
  }
  void TearDown() override {
    views_.MenuTable = nullptr;
    menu_.reset();
    DemoEngineFixture::TearDown();
  }

  TSearchHit Search(const std::string& text, TSearchMode mode, bool next = false) {
    state_.Mode = mode;
    state_.NextPending = next;
    return SearchProductCode(views_, state_, text);
  }
  std::string Loaded() { return Engine().Tables().Header.Name; }
  std::string Value(const std::string& attribute) {
    return Engine().Tables().Attrib(FindAttrib(Engine().Tables(), attribute)).CurrentValue;
  }
  // The catalogue row above the hit, whatever groups lie between.
  static std::string RowOf(const TSearchHit& hit) {
    if (hit.Node == nullptr || hit.Node->Parent() == nullptr) return "";
    const auto* row = hit.Node->Parent();
    while (row->IsAttribNode() && row->Parent() != nullptr) row = row->Parent();
    return row->Record.Caption;
  }

  std::unique_ptr<TR8Table> menu_;
  TCatalogueViews views_{Engine()};
  TSearchState state_;
};

TEST_F(CatalogueSearchTest, TheStartUpSearchOpensTheFamilysConfiguratorAndAppliesItsFirstProductValue) {
  // As typed: the search does not mind the case.
  const TSearchHit hit = Search("Configuratore ZO", TSearchMode::Description);
  ASSERT_NE(hit.Node, nullptr);
  EXPECT_EQ(RowOf(hit), "Configuratore ZO");
  EXPECT_EQ(Loaded(), "ZO");
  // The first price-list attribute of ZO is the profile; its first value is applied.
  EXPECT_EQ(hit.Node->Record.Attrib, FindAttrib(Engine().Tables(), "LINEA"));
  EXPECT_EQ(hit.Value, "ZO50");
  EXPECT_EQ(Value("LINEA"), "ZO50");  // the descriptor's default profile, listed first
  EXPECT_EQ(views_.Tree.Selected, hit.Node);
  EXPECT_FALSE(state_.NextPending);

  const TSearchHit mini = Search("configuratore zo mini", TSearchMode::Description);
  EXPECT_EQ(RowOf(mini), "Configuratore ZO mini");
  EXPECT_EQ(Loaded(), "ZOMINI");
}

TEST_F(CatalogueSearchTest, ACodeIsFoundAsAValueAndNextWalksOnRoundTheTree) {
  // MPR is an optic of both descriptors.
  const TSearchHit first = Search("mpr", TSearchMode::Code);
  EXPECT_EQ(RowOf(first), "Configuratore ZO");
  EXPECT_EQ(first.Value, "MPR");
  EXPECT_EQ(Value("OTTICA"), "MPR");
  const TSearchHit second = Search("MPR", TSearchMode::Code, true);
  EXPECT_EQ(RowOf(second), "Configuratore ZO mini");
  EXPECT_EQ(Loaded(), "ZOMINI");
  EXPECT_EQ(Value("OTTICA"), "MPR");
  const TSearchHit third = Search("MPR", TSearchMode::Code, true);
  EXPECT_EQ(third.Node, first.Node) << "past the last node the walk goes on at the first";
  EXPECT_EQ(Loaded(), "ZO");

  // A code names a value, never a row: the caption of a row does not match.
  EXPECT_EQ(Search("Configuratore ZO", TSearchMode::Code).Node, nullptr);
  EXPECT_EQ(Search("ZO70", TSearchMode::Code).Node->Record.Attrib, FindAttrib(Engine().Tables(), "LINEA"));
  EXPECT_EQ(Value("LINEA"), "ZO70");
}

TEST_F(CatalogueSearchTest, NothingFoundLeavesNoDescriptorAndAnEmptyTextDoesNothing) {
  LoadZo();
  EXPECT_EQ(Search("", TSearchMode::Description).Node, nullptr);
  EXPECT_EQ(Loaded(), "ZO") << "an empty text touches nothing";
  EXPECT_EQ(Search("Configuratore XY", TSearchMode::Description).Node, nullptr);
  EXPECT_EQ(Search("XY99", TSearchMode::Code).Node, nullptr);
  EXPECT_EQ(Loaded(), "");
  EXPECT_EQ(views_.Tree.Selected, nullptr);
}

TEST_F(CatalogueSearchTest, ADescriptorThatFailsToLoadIsPassedOver) {
  // ZO can neither be read nor compiled: its row and attribute nodes are
  // skipped, and the mini row, whose caption begins the same, is the hit.
  for (const char* file : {"ZO.cd", "ZO.lds"}) std::ofstream(Work() / "Lds" / file, std::ios::trunc) << "garbage\n";
  const TSearchHit hit = Search("Configuratore ZO", TSearchMode::Description);
  EXPECT_EQ(RowOf(hit), "Configuratore ZO mini");
  EXPECT_EQ(Loaded(), "ZOMINI");
}

}  // namespace
}  // namespace zo
