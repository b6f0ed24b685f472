// LV_GCode* built-ins: article codes, drawings and memos of the code table
// A2_Gcod by record type and key values F1..F30, exact or with "*" held in
// the table, and the run-wide cache of their answers. Argument errors are
// raised; anything failing after them gives nil and caches nothing.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/TokenCutters.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvListBuilder.h"
#include "platform/Field.h"

namespace zo {
namespace {

TR8Table* gCodeTable = nullptr;

}  // namespace

void SetConfCodeTable(TR8Table* table) { gCodeTable = table; }

namespace conf_builtins {
namespace {

using namespace conf_args;

constexpr int kValueCount = 31;
// One more, always empty: the value after the last that the exact test asks.
using TLookupValues = std::array<std::string, kValueCount + 1>;

struct TCachedAnswer {
  std::string text;  // kept whole: a long memo must come back as it went in
  std::int32_t number = -1;
};

// Keys compare without regard to letter case.
std::string FoldCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::map<std::string, TCachedAnswer>& GCodeCache() {
  static std::map<std::string, TCachedAnswer> cache;
  return cache;
}

// V0..V30 joined with "%", the first part carrying the built-in's marker.
// The mode is part of the key, so one question asked in two modes gets two
// answers.
std::string CacheKey(std::string_view marker, const TLookupValues& values, int mode) {
  std::string key = values[0] + std::string(marker);
  for (int i = 1; i < kValueCount; ++i) {
    if (!key.empty()) key += '%';
    key += values[i];
  }
  return FoldCase(key) + "#" + std::to_string(mode);
}

std::string TrimmedText(std::string_view text) { return std::string(TrimText(text)); }

std::string GCodeFieldText(const TR8Table& table, std::string_view name) {
  return TrimmedText(table.FieldByName(name).AsString());
}
std::string KeyField(const TR8Table& table, int k) { return GCodeFieldText(table, "F" + std::to_string(k)); }

// The elements of the evaluated list argument, each evaluated again, as
// texts; n is how many were read.
TLookupValues ReadValues(TLvCell* arguments, int& n) {
  TLookupValues values;
  n = 0;
  for (TLvCell* link = Value(arguments, 0); !IsNil(link) && n < kValueCount; link = TLvCell::Cdr(link))
    values[n++] = TLvCell::AsText(TLvCell::Eval(TLvCell::Car(link)));
  return values;
}

// The open code table, reopened when needed; null when there is none.
TR8Table* OpenCodeTable() {
  if (gCodeTable == nullptr) return nullptr;
  if (!gCodeTable->Active() && !Cmdb_ReopenTable(*gCodeTable)) return nullptr;
  return gCodeTable;
}

TCachedAnswer AnswerOf(const TR8Table& table, int mode, bool withNumber) {
  TCachedAnswer answer;
  switch (mode) {
    case -1:
    case 0:
      answer.text = GCodeFieldText(table, "codice") + "|" + GCodeFieldText(table, "disegno");
      break;
    case 1: answer.text = GCodeFieldText(table, "codice"); break;
    case 2: answer.text = GCodeFieldText(table, "disegno"); break;
    case 3: answer.text = GCodeFieldText(table, "strmemo"); break;
    case 4:
      if (withNumber) {
        answer.text = GCodeFieldText(table, "strmemo");
        answer.number = static_cast<std::int32_t>(table.FieldByName("progressivo").AsInteger());
      }
      break;
    default: break;
  }
  return answer;
}

// The first record of the record type that matches, in the order of the key
// fields; the empty answer when none does. The range is removed again.
template <typename Matches>
TCachedAnswer Scan(TR8Table& table, const std::string& keyFields, const std::string& recordType, Matches matches,
                   int mode, bool withNumber) {
  Cmdb_SetIndex(table, keyFields);
  Cmdb_CancelRange(table);
  Cmdb_SetRangeEqual(table, {TVariant(recordType)});
  TCachedAnswer answer;
  for (table.First(); !table.Eof(); table.Next()) {
    if (!matches(table)) continue;
    answer = AnswerOf(table, mode, withNumber);
    break;
  }
  Cmdb_CancelRange(table);
  return answer;
}

struct TLookup {
  std::string_view name;
  std::string_view marker;
  std::string keyFields;
  int maxKeyValues;  // more key values give nil without reading the table
  bool withNumber;   // mode 4 answers the memo and the sequence number
};

template <typename MakeTest>
TLvCell* CachedLookup(const TLookup& lookup, TLvCell* arguments, MakeTest makeTest, TCachedAnswer& answer,
                      int& mode) {
  CheckArgCountIn(lookup.name, arguments, {1, 2});
  Check(lookup.name, arguments, 0, kListLike);
  const bool hasMode = !IsNil(TLvCell::Cdr(arguments));
  if (hasMode) Check(lookup.name, arguments, 1, kInt);
  return Guarded([&]() -> TLvCell* {
    int n = 0;
    const TLookupValues values = ReadValues(arguments, n);
    mode = hasMode ? Integer(arguments, 1) : -1;
    if (n - 1 > lookup.maxKeyValues) return nullptr;
    TR8Table* table = OpenCodeTable();
    if (table == nullptr) return nullptr;
    const std::string key = CacheKey(lookup.marker, values, mode);
    auto& cache = GCodeCache();
    if (const auto found = cache.find(key); found != cache.end()) {
      answer = found->second;
    } else {
      answer = Scan(*table, lookup.keyFields, values[0], makeTest(values, n), mode, lookup.withNumber);
      cache[key] = answer;
    }
    return TLvCell::SharedTrue();
  });
}

}  // namespace

TLvCell* GCode(TLvCell* arguments) {
  const TLookup lookup{"LV_GCode", "", "Tiporecord", kValueCount, false};
  TCachedAnswer answer;
  int mode = -1;
  // Fk must equal Vk for k up to n, so the field after the last given value
  // must be empty.
  const auto exact = [](const TLookupValues& values, int n) {
    return [&values, n](const TR8Table& table) {
      for (int k = 1; k <= n; ++k)
        if (KeyField(table, k) != values[k]) return false;
      return true;
    };
  };
  if (IsNil(CachedLookup(lookup, arguments, exact, answer, mode))) return nullptr;
  return NewStr(answer.text);
}

TLvCell* GCode02(TLvCell* arguments) {
  const TLookup lookup{"LV_GCode02", "_GCODE02", "Tiporecord;Codice;Progressivo", 6, false};
  TCachedAnswer answer;
  int mode = -1;
  // The exact key, every cyclic run of 1 to m-1 positions held as "*" by
  // the record, and all positions "*".
  const auto runs = [](const TLookupValues& values, int n) {
    const int m = n - 1;
    std::vector<std::vector<std::string>> patterns;
    std::vector<std::string> exactKey(values.begin() + 1, values.begin() + 1 + m);
    patterns.push_back(exactKey);
    for (int w = 1; w <= m - 1; ++w) {
      for (int j = 1; j <= m; ++j) {
        std::vector<std::string> pattern = exactKey;
        for (int step = 0; step < w; ++step) {
          const int b = (j - 1 + step) % m + 1;
          pattern[m - b] = "*";
        }
        patterns.push_back(std::move(pattern));
      }
    }
    patterns.emplace_back(m, "*");
    return [patterns = std::move(patterns), m](const TR8Table& table) {
      std::vector<std::string> fields;
      for (int k = 1; k <= m; ++k) fields.push_back(KeyField(table, k));
      for (const auto& pattern : patterns)
        if (pattern == fields) return true;
      return false;
    };
  };
  if (IsNil(CachedLookup(lookup, arguments, runs, answer, mode)) || answer.text.empty()) return nullptr;
  return NewStr(answer.text);
}

TLvCell* GCode03(TLvCell* arguments) {
  const TLookup lookup{"LV_GCode03", "_GCODE03", "Tiporecord;Progressivo", 10, true};
  TCachedAnswer answer;
  int mode = -1;
  // Any subset of the positions may be held as "*": each field is its value
  // or "*".
  const auto subsets = [](const TLookupValues& values, int n) {
    return [&values, n](const TR8Table& table) {
      for (int k = 1; k < n; ++k) {
        const std::string field = KeyField(table, k);
        if (field != values[k] && field != "*") return false;
      }
      return true;
    };
  };
  if (IsNil(CachedLookup(lookup, arguments, subsets, answer, mode)) || answer.text.empty()) return nullptr;
  if (mode != 4) return NewStr(answer.text);
  TLvListBuilder list(Cmm());
  list.AppendCell(NewStr(answer.text));
  list.AppendCell(NewInt(answer.number));
  return list.List();
}

TLvCell* GCode01(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_GCode01";
  CheckArgCountIn(kName, arguments, {1});
  Check(kName, arguments, 0, kListLike);
  return Guarded([&]() -> TLvCell* {
    TLvCell* request = Value(arguments, 0);
    const std::string recordType = TLvCell::AsText(TLvCell::Eval(TLvCell::Car(request)));
    request = TLvCell::Cdr(request);
    const std::string collected = TrimmedText(TLvCell::AsText(TLvCell::Eval(TLvCell::Car(request))));
    std::vector<std::pair<std::string, std::string>> pairs;
    for (TLvCell* link = TLvCell::Cdr(request); !IsNil(link) && pairs.size() < 31; link = TLvCell::Cdr(link)) {
      TLvCell* pair = TLvCell::Car(link);
      pairs.emplace_back(TrimmedText(TLvCell::AsText(TLvCell::Eval(TLvCell::Car(pair)))),
                         TrimmedText(TLvCell::AsText(TLvCell::Eval(TLvCell::Car(TLvCell::Cdr(pair))))));
    }
    // Without a pair there is no field to test.
    if (pairs.empty()) return nullptr;
    TR8Table* table = OpenCodeTable();
    if (table == nullptr) return nullptr;
    Cmdb_SetIndex(*table, "Tiporecord");
    Cmdb_CancelRange(*table);
    Cmdb_SetRangeEqual(*table, {TVariant(recordType)});
    std::vector<std::string> items;
    for (table->First(); !table->Eof(); table->Next()) {
      bool matches = true;
      for (const auto& [field, value] : pairs) matches = matches && GCodeFieldText(*table, field) == value;
      if (!matches) continue;
      const std::string value = GCodeFieldText(*table, collected);
      if (value.empty()) continue;
      const std::string item = "\"" + value + "\"";
      if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    Cmdb_CancelRange(*table);
    if (items.empty()) return nullptr;
    std::string text = "(";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? " " : "") + items[i];
    return NewStr(text + ")");
  });
}

}  // namespace conf_builtins
}  // namespace zo
