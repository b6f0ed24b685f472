// LV_Combine and LV_Combine1: the sequences of modules (one of the first
// list, then modules of the second, then repetitions of the longest) whose
// total comes close to a distance, ordered by how close; the search itself
// is in ModuleCombination. A type error or any other failure after the count
// check gives nil; a search past its limits raises an error, like a wrong
// count.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/CombineRecordLists.h"
#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "config/ModuleCombination.h"
#include "config/ModuleFilter.h"
#include "config/NumberPattern.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"
#include "lisp/LvText.h"

namespace zo {

TModuleFilter& ModuleFilter() {
  static TModuleFilter filter;
  return filter;
}

namespace conf_builtins {
namespace {

using namespace conf_args;

constexpr int kMaxEntries = 40;

std::string Pattern(std::string_view format, double value) { return FormatNumberPattern(format, value, '.', ','); }

bool IsExcluded(const std::vector<std::string>& excluded, double length) {
  const std::string formatted = Pattern("00", length);
  return std::any_of(excluded.begin(), excluded.end(),
                     [&](const std::string& e) { return CompareIgnoringAsciiCase(e, formatted) == 0; });
}

// Walks a lengths list and a codes list in step; an excluded length is
// skipped in both. A codes list shorter than its lengths fails.
std::vector<TModule> ReadModules(TLvCell* lengths, TLvCell* codes, const std::vector<std::string>* excluded) {
  std::vector<TModule> modules;
  while (!IsNil(lengths) && static_cast<int>(modules.size()) < kMaxEntries) {
    if (IsNil(codes)) throw std::out_of_range("codes list shorter than lengths");
    const double length = TLvCell::AsFloat(TLvCell::Eval(TLvCell::Car(lengths)));
    const bool skip = excluded != nullptr && IsExcluded(*excluded, length);
    if (!skip) modules.push_back({length, TLvCell::AsText(TLvCell::Eval(TLvCell::Car(codes)))});
    lengths = TLvCell::Cdr(lengths);
    codes = TLvCell::Cdr(codes);
  }
  return modules;
}

// The three orders of the candidates: by distance, the best short one
// first, the best long one first; each breaks ties by the count of modules.
double ByDistanceKey(const TCombineRec& r) { return r.absDiff * 100000 + r.count; }
double UnderFirstKey(const TCombineRec& r) {
  const double d = r.diff > 0 ? -100000 : r.diff;
  return -(d * 100000 - r.count);
}
double OverFirstKey(const TCombineRec& r) {
  const double d = r.diff < 0 ? 100000 : r.diff;
  return d * 100000 + r.count;
}

using TCandidateKey = double (*)(const TCombineRec&);

// The places of the candidates ordered by key, equal keys in the order found.
std::vector<std::size_t> CandidateOrder(const std::vector<TCombineRec>& records, TCandidateKey key) {
  std::vector<std::pair<double, std::size_t>> keyed(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) keyed[i] = {key(records[i]), i};
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::size_t> order(records.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  return order;
}

// The first place of CandidateOrder, found without ordering the rest.
std::size_t FirstCandidate(const std::vector<TCombineRec>& records, TCandidateKey key) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < records.size(); ++i)
    if (key(records[i]) < key(records[best])) best = i;
  return best;
}

void DebugListing(const TModuleCombinations& found, const std::vector<std::vector<std::size_t>>& orders) {
  TLvLispCore* core = ConfBuiltinCore();
  if (core == nullptr) return;
  for (std::size_t list = 0; list < orders.size(); ++list) {
    core->Warning("Lista " + std::to_string(list + 1) + std::string(25, '-'));
    int i = 0;
    for (const std::size_t place : orders[list]) {
      const TCombineRec& rec = found.candidates[place];
      core->Warning("N\xC2\xB0" + std::to_string(++i) + " " + found.Lengths(rec) + "(" + found.Codes(rec) + ")" +
                    " Cover " + Pattern("0", rec.sum) + " Distance " + Pattern("0", rec.diff) + " Elements " +
                    Pattern("0", rec.count));
    }
  }
}

bool SameModules(const std::vector<TModule>& x, const std::vector<TModule>& y) {
  return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const TModule& p, const TModule& q) {
    return std::bit_cast<std::uint64_t>(p.length) == std::bit_cast<std::uint64_t>(q.length) && p.code == q.code;
  });
}

// One search, the arguments it ran on and the candidates it found.
struct TCombineSearch {
  bool first = false;
  double target = 0;
  int minEl = 0;
  std::vector<TModule> a, b;
  TModuleCombinations found;

  bool Answers(bool f, double t, int m, const std::vector<TModule>& x, const std::vector<TModule>& y) const {
    return f == first && std::bit_cast<std::uint64_t>(t) == std::bit_cast<std::uint64_t>(target) && m == minEl &&
           SameModules(x, a) && SameModules(y, b);
  }
};

TCombineSearch NewSearch(bool first, double target, int minEl, std::vector<TModule> a, std::vector<TModule> b) {
  TCombineSearch search{first, target, minEl, a, b, {}};
  search.found = CombineModules(target, minEl, std::move(a), std::move(b), first);
  return search;
}

// Rules ask for the same line over and over (each part of each module asks
// for the modules): the last search answers a call with its arguments again.
TCombineSearch& LastSearch() {
  static TCombineSearch search;
  return search;
}

TLvCell* RunCombine(std::string_view name, TLvCell* arguments, bool first) {
  CheckArgCount(name, arguments, 9);
  std::string overLimit;
  TLvCell* answer = Guarded([&]() -> TLvCell* {
    constexpr TLvTypeSet kTypes[9] = {kNumber, kInt, kInt, kInt, kListLike, kListLike, kListLike, kListLike, kNumber};
    for (int i = 0; i < 9; ++i) Check(name, arguments, i, kTypes[i]);
    const double target = Float(arguments, 0);
    const int minEl = Integer(arguments, 1);
    const int mode = Integer(arguments, 2);
    const int debug = Integer(arguments, 3);
    double extra = Float(arguments, 8);
    const bool noFilter = extra == 1.0;
    if (noFilter) extra = 0;
    const TModuleFilter& filter = ModuleFilter();
    const bool filtered = filter.ModuleChoiceActive && !noFilter;
    std::vector<TModule> a =
        ReadModules(Value(arguments, 4), Value(arguments, 5), filtered ? &filter.ExcludedModulesIni : nullptr);
    if (a.empty()) return nullptr;
    std::vector<TModule> b =
        ReadModules(Value(arguments, 6), Value(arguments, 7), filtered ? &filter.ExcludedModulesInt : nullptr);
    // A full second list leaves no room for the empty module.
    if (b.empty() || static_cast<int>(b.size()) >= kMaxEntries) return nullptr;

    TCombineSearch& search = LastSearch();
    if (!search.Answers(first, target, minEl, a, b)) {
      try {
        search = NewSearch(first, target, minEl, std::move(a), std::move(b));
      } catch (const ECombineLimit& limit) {
        overLimit = limit.what();
        return nullptr;
      }
    }
    const TModuleCombinations& found = search.found;
    const std::vector<TCombineRec>& records = found.candidates;
    if (debug == 1)
      DebugListing(found, {CandidateOrder(records, ByDistanceKey), CandidateOrder(records, UnderFirstKey),
                           CandidateOrder(records, OverFirstKey)});
    if (records.empty() || (mode != 0 && mode != 1)) return nullptr;
    TCombineRecordLists lists(Cmm(), found, extra);
    TLvListBuilder result(Cmm());
    if (mode == 0) {
      for (const std::size_t place : CandidateOrder(records, ByDistanceKey))
        result.AppendCell(lists.List(records[place]));
      return result.List();
    }
    if (first && target < found.minLen) {
      // The empty line: no modules, no total.
      result.AppendCell(lists.List({.diff = -target, .absDiff = std::fabs(target)}));
    } else {
      result.AppendCell(lists.List(records[FirstCandidate(records, UnderFirstKey)]));
    }
    result.AppendCell(lists.List(records[FirstCandidate(records, OverFirstKey)]));
    return result.List();
  });
  // An incomplete answer would read as a line without better candidates:
  // the rule ends with the error instead.
  if (!overLimit.empty())
    RaiseLispError(std::string(name) + ":troppe combinazioni di moduli (" + overLimit + ")", arguments);
  return answer;
}

}  // namespace

TLvCell* Combine(TLvCell* arguments) { return RunCombine("LV_Combine", arguments, false); }
TLvCell* Combine1(TLvCell* arguments) { return RunCombine("LV_Combine1", arguments, true); }

}  // namespace conf_builtins
}  // namespace zo
