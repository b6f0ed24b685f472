// The list of the rows shown in an order, which is the list of the rows in
// storage order itself while the rows lie in that order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/LargeBlock.h"
#include "platform/MemTable.h"

namespace zo {
namespace {

struct TModelRow {
  std::int64_t id = 0;
  std::int64_t key = 0;
  friend bool operator==(const TModelRow&, const TModelRow&) = default;
};

void DefineIdAndKey(TMemTable& table) {
  table.AddFieldDef({"Id", TFieldType::Integer});
  table.AddFieldDef({"Key", TFieldType::Integer});
}

TModelRow ModelRowOf(const TRowValues& row) { return {row[0].Integer(), row[1].Integer()}; }

std::vector<TModelRow> Shown(TMemTable& table) {
  std::vector<TModelRow> rows;
  for (table.First(); !table.Eof(); table.Next())
    rows.push_back({table.FieldByName("Id").AsInteger(), table.FieldByName("Key").AsInteger()});
  return rows;
}

std::vector<TModelRow> Stored(const TMemTable& table) {
  std::vector<TModelRow> rows;
  for (const TRowValues& row : table.AllRows()) rows.push_back(ModelRowOf(row));
  return rows;
}

// Bytes of large blocks a table of `keys` (in storage order) ordered by Key maps.
std::size_t MappedForKeys(const std::vector<std::int64_t>& keys) {
  const std::size_t before = LargeBlockBytesMapped();
  TMemTable table;
  DefineIdAndKey(table);
  table.SetIndexFieldNames("Key");
  table.Open();
  table.ReplaceAllRows(keys.size(), [next = keys.begin(), id = std::int64_t{0}](TRowBuilder& row) mutable {
    row.SetInteger(0, ++id);
    row.SetInteger(1, *next++);
  });
  return LargeBlockBytesMapped() - before;
}

// Rows that arrive in key order are shown from the list of the rows: their
// table maps one list less than the same rows out of order, whose order needs
// a list of its own.
TEST(MemTableOrder, RowsInKeyOrderAreShownFromTheirOwnList) {
  constexpr std::size_t kRows = 100000;  // lists of 800 kB, in large blocks
  std::vector<std::int64_t> keys(kRows);
  for (std::size_t i = 0; i < kRows; ++i) keys[i] = static_cast<std::int64_t>(i / 3);  // keys held thrice
  const std::size_t inOrder = MappedForKeys(keys);
  std::swap(keys.front(), keys.back());
  const std::size_t outOfOrder = MappedForKeys(keys);
  EXPECT_GE(outOfOrder, inOrder + kRows * sizeof(void*));
}

// A table against a plain model of its two lists, the rows in storage order
// and the rows shown: seeded posts, edits, deletes, new orders, bulk loads and
// replacements in and out of key order, with the rows taken between them and
// read on other threads while the table goes on changing.
TEST(MemTableOrder, RandomChangesAndOrdersAgreeWithAPlainModel) {
  std::mt19937 random(1057);
  TMemTable table("Model");
  DefineIdAndKey(table);
  table.Open();
  std::vector<TModelRow> stored, shown;
  std::string order;
  std::int64_t nextId = 1;
  const auto keyOf = [&order](const TModelRow& row) { return order == "Key" ? row.key : row.id; };
  const auto place = [&](const TModelRow& row) {
    const auto at = order.empty() ? shown.end()
                                  : std::upper_bound(shown.begin(), shown.end(), row, [&](const auto& a, const auto& b) {
                                      return keyOf(a) < keyOf(b);
                                    });
    shown.insert(at, row);
  };
  const auto resort = [&] {
    shown = stored;
    if (!order.empty())
      std::stable_sort(shown.begin(), shown.end(), [&](const auto& a, const auto& b) { return keyOf(a) < keyOf(b); });
  };
  // Rows with ascending or random keys.
  const auto newRows = [&](std::size_t count) {
    std::vector<TModelRow> rows;
    const bool ascending = random() % 2 == 0;
    for (std::size_t i = 0; i < count; ++i)
      rows.push_back({nextId++, ascending ? static_cast<std::int64_t>(i / 2) : static_cast<std::int64_t>(random() % 20)});
    return rows;
  };
  const auto moveTo = [&](std::size_t position) {
    table.First();
    for (std::size_t i = 0; i < position; ++i) table.Next();
  };
  std::vector<std::pair<std::future<std::vector<TModelRow>>, std::vector<TModelRow>>> taken;
  for (int step = 0; step < 600; ++step) {
    const unsigned choice = random() % 12;
    if (choice < 3 || shown.empty()) {
      const TModelRow row{nextId++, static_cast<std::int64_t>(random() % 20)};
      table.Append();
      table.FieldByName("Id").SetValue(row.id);
      table.FieldByName("Key").SetValue(row.key);
      table.Post();
      stored.push_back(row);
      place(row);
    } else if (choice < 5) {
      const std::size_t position = random() % shown.size();
      TModelRow row = shown[position];
      row.key = static_cast<std::int64_t>(random() % 20);
      moveTo(position);
      table.Edit();
      table.FieldByName("Key").SetValue(row.key);
      table.Post();
      *std::find_if(stored.begin(), stored.end(), [&](const auto& r) { return r.id == row.id; }) = row;
      if (order.empty()) {
        shown[position] = row;
      } else {
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(position));
        place(row);
      }
    } else if (choice < 7) {
      const std::size_t position = random() % shown.size();
      const std::int64_t id = shown[position].id;
      moveTo(position);
      table.Delete();
      shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(position));
      std::erase_if(stored, [id](const auto& r) { return r.id == id; });
    } else if (choice == 7) {
      order = std::vector<std::string>{"", "Key", "Id"}[random() % 3];
      table.SetIndexFieldNames(order);
      resort();
    } else if (choice == 8) {
      const std::vector<TModelRow> rows = newRows(random() % 40);
      table.SetEnableIndexes(false);
      for (const TModelRow& row : rows)
        table.AppendBuiltRow([&row](TRowBuilder& built) {
          built.SetInteger(0, row.id);
          built.SetInteger(1, row.key);
        });
      table.SetEnableIndexes(true);
      table.UpdateIndexes();
      stored.insert(stored.end(), rows.begin(), rows.end());
      resort();
    } else if (choice == 9) {
      stored = newRows(random() % 60);
      table.ReplaceAllRows(stored.size(), [next = stored.begin()](TRowBuilder& built) mutable {
        built.SetInteger(0, next->id);
        built.SetInteger(1, next->key);
        ++next;
      });
      resort();
    } else if (choice == 10) {
      taken.emplace_back(std::async(std::launch::async,
                                    [rows = table.SnapshotRows()] {
                                      std::vector<TModelRow> read;
                                      for (std::size_t i = 0; i < rows.size(); ++i) read.push_back(ModelRowOf(rows[i]));
                                      return read;
                                    }),
                         stored);
    } else if (random() % 6 == 0) {
      table.EmptyTable();
      stored.clear();
      shown.clear();
    }
    ASSERT_EQ(Shown(table), shown) << "step " << step;
    ASSERT_EQ(Stored(table), stored) << "step " << step;
  }
  ASSERT_GT(taken.size(), 20u);
  for (auto& [read, model] : taken) EXPECT_EQ(read.get(), model);
}

}  // namespace
}  // namespace zo
