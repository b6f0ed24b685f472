/*
 * Checks an index from names to cells that ignores the case of letters. Every call takes a name
 * together with its hash, and the Find helper computes the hash from the same name it looks up.
 * The index is given bare pointers, so the tests hold the owning pointers for as long as they look
 * cells up.
 */
#include "lisp/LvCell.h"
#include "lisp/LvNameIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zo::test {
namespace {

const TLvNameIndex::TEntry* Find(const TLvNameIndex& index, std::string_view name) {
  return index.Find(name, TLvNameIndex::Hash(name));
}

TEST(NameIndexTest, NamesAreFoundWithoutCaseAndHeldOncePerName) {
  TLvNameIndex index;
  auto first = TLvCell::Create(TLvTag::Sym);
  auto second = TLvCell::Create(TLvTag::Sym);
  EXPECT_EQ(TLvNameIndex::Hash("Conf_Error$"), TLvNameIndex::Hash("CONF_ERROR$"));
  index.Add("Conf_Error$", TLvNameIndex::Hash("Conf_Error$"), first.get());
  index.Add("conf_error$", TLvNameIndex::Hash("conf_error$"), second.get());
  ASSERT_NE(Find(index, "CONF_ERROR$"), nullptr);
  EXPECT_EQ(Find(index, "CONF_ERROR$")->cell, first.get()) << "the first entry of a name stays";
  EXPECT_EQ(Find(index, "conf_error"), nullptr);
  EXPECT_EQ(Find(index, ""), nullptr);
  // Yet another mix of cases still hits the entry. One removal empties the index, so the second
  // Add left no entry of its own behind.
  index.Remove("CONF_error$", TLvNameIndex::Hash("CONF_error$"));
  EXPECT_TRUE(index.Empty());
}

TEST(NameIndexTest, EntriesOutliveTheRewritingOfTheKeyText) {
  // Many names, long ones among them, dropped and indexed again many times:
  // the text of the keys is rewritten now and then under the entries.
  TLvNameIndex index;
  std::vector<std::unique_ptr<TLvCell>> cells;
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back((i % 3 == 0 ? "a_rather_long_variable_name_" : "v") + std::to_string(i));
    cells.push_back(TLvCell::Create(TLvTag::Sym));
    index.Add(names.back(), TLvNameIndex::Hash(names.back()), cells.back().get());
  }
  for (int round = 0; round < 50; ++round) {
    // Even rounds take out and put back the names at even indices, odd rounds the others, so 20
    // entries stay in place while 20 change.
    for (int i = round % 2; i < 40; i += 2) index.Remove(names[i], TLvNameIndex::Hash(names[i]));
    for (int i = round % 2; i < 40; i += 2) index.Add(names[i], TLvNameIndex::Hash(names[i]), cells[i].get());
  }
  for (int i = 0; i < 40; ++i) {
    const TLvNameIndex::TEntry* entry = Find(index, names[i]);
    ASSERT_NE(entry, nullptr) << names[i];
    EXPECT_EQ(entry->cell, cells[i].get()) << names[i];
  }
  EXPECT_EQ(Find(index, "v1000"), nullptr);
}

}  // namespace
}  // namespace zo::test
