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
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

bool LessIgnoringCase(std::string_view a, std::string_view b) { return CompareIgnoringAsciiCase(a, b) < 0; }

std::string Join(const std::vector<std::string>& pieces) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i > 0 ? "-" : "") + pieces[i];
  return text;
}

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
    if (!skip) modules.push_back({length, TLvCell::AsText(TLvCell::Eval(TLvCell::Car(codes))), {}, {}});
    lengths = TLvCell::Cdr(lengths);
    codes = TLvCell::Cdr(codes);
  }
  return modules;
}

// The first module stays first; the others follow ordered by code, then
// length, then place in the sequence.
void Normalize(TCombineRec& rec) {
  std::vector<std::string> lengths = SplitSequence(rec.lengths);
  std::vector<std::string> codes = SplitSequence(rec.codes);
  struct TPair {
    std::string key, code, length;
  };
  std::vector<TPair> pairs;
  for (std::size_t i = 1; i < lengths.size(); ++i) {
    const std::string code = i < codes.size() ? codes[i] : std::string();
    pairs.push_back({code + "-" + lengths[i] + "-" + std::to_string(i), code, lengths[i]});
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const TPair& x, const TPair& y) { return LessIgnoringCase(x.key, y.key); });
  std::vector<std::string> newLengths{lengths[0]}, newCodes{codes[0]};
  for (const TPair& pair : pairs) {
    newLengths.push_back(pair.length);
    newCodes.push_back(pair.code);
  }
  // Codes that held "-" themselves leave pieces beyond the lengths; they
  // stay at the end.
  for (std::size_t i = lengths.size(); i < codes.size(); ++i) newCodes.push_back(codes[i]);
  rec.lengths = Join(newLengths);
  rec.codes = Join(newCodes);
}

// What a candidate hands back once its modules are normalized: the lengths
// as numbers, the codes, and both as texts.
struct TCandidateForm {
  std::vector<double> numbers;
  std::vector<std::string> codes;
  std::string lengths, codesText;
};

TCandidateForm CandidateForm(TCombineRec rec) {
  Normalize(rec);
  TCandidateForm form;
  for (const std::string& piece : SplitSequence(rec.lengths)) {
    double value = 0;
    form.numbers.push_back(ParseSequenceNumber(piece, value) ? value : 0.0);
  }
  form.codes = SplitSequence(rec.codes);
  form.lengths = std::move(rec.lengths);
  form.codesText = std::move(rec.codes);
  return form;
}

TLvCell* RecordList(const TCandidateForm& form, const TCombineRec& rec, double extra) {
  TLvListBuilder numbers(Cmm());
  for (const double value : form.numbers) numbers.AppendCell(NewReal(value));
  TLvListBuilder codes(Cmm());
  for (const std::string& code : form.codes) codes.AppendCell(NewStr(code));
  TLvListBuilder list(Cmm());
  list.AppendCell(numbers.List());
  list.AppendCell(codes.List());
  list.AppendCell(NewStr(form.lengths));
  list.AppendCell(NewStr(form.codesText));
  list.AppendCell(NewReal(rec.sum + extra));
  list.AppendCell(NewReal(rec.diff));
  list.AppendCell(NewInt(rec.count));
  return list.List();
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
  std::vector<std::size_t> order(records.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return key(records[x]) < key(records[y]); });
  return order;
}

// The first place of CandidateOrder, found without ordering the rest.
std::size_t FirstCandidate(const std::vector<TCombineRec>& records, TCandidateKey key) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < records.size(); ++i)
    if (key(records[i]) < key(records[best])) best = i;
  return best;
}

void DebugListing(const std::vector<TCombineRec>& records, const std::vector<std::vector<std::size_t>>& orders) {
  TLvLispCore* core = ConfBuiltinCore();
  if (core == nullptr) return;
  for (std::size_t list = 0; list < orders.size(); ++list) {
    core->Warning("Lista " + std::to_string(list + 1) + std::string(25, '-'));
    int i = 0;
    for (const std::size_t place : orders[list]) {
      const TCombineRec& rec = records[place];
      core->Warning("N\xC2\xB0" + std::to_string(++i) + " " + rec.lengths + "(" + rec.codes + ")" + " Cover " +
                    Pattern("0", rec.sum) + " Distance " + Pattern("0", rec.diff) + " Elements " +
                    Pattern("0", rec.count));
    }
  }
}

bool SameModules(const std::vector<TModule>& x, const std::vector<TModule>& y) {
  return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const TModule& p, const TModule& q) {
    return std::bit_cast<std::uint64_t>(p.length) == std::bit_cast<std::uint64_t>(q.length) && p.code == q.code;
  });
}

// One search, the arguments it ran on and the candidates it found; the
// forms of the candidates are made when first handed back.
struct TCombineSearch {
  bool first = false;
  double target = 0;
  int minEl = 0;
  std::vector<TModule> a, b;
  TModuleCombinations found;
  std::vector<std::optional<TCandidateForm>> forms;

  bool Answers(bool f, double t, int m, const std::vector<TModule>& x, const std::vector<TModule>& y) const {
    return f == first && std::bit_cast<std::uint64_t>(t) == std::bit_cast<std::uint64_t>(target) && m == minEl &&
           SameModules(x, a) && SameModules(y, b);
  }

  const TCandidateForm& Form(std::size_t place) {
    if (!forms[place]) forms[place] = CandidateForm(found.candidates[place]);
    return *forms[place];
  }
};

TCombineSearch NewSearch(bool first, double target, int minEl, std::vector<TModule> a, std::vector<TModule> b) {
  TCombineSearch search{first, target, minEl, a, b, {}, {}};
  search.found = CombineModules(target, minEl, std::move(a), std::move(b), first);
  search.forms.resize(search.found.candidates.size());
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
    const std::vector<TCombineRec>& records = search.found.candidates;
    if (debug == 1)
      DebugListing(records, {CandidateOrder(records, ByDistanceKey), CandidateOrder(records, UnderFirstKey),
                             CandidateOrder(records, OverFirstKey)});
    if (records.empty()) return nullptr;
    TLvListBuilder result(Cmm());
    if (mode == 0) {
      for (const std::size_t place : CandidateOrder(records, ByDistanceKey))
        result.AppendCell(RecordList(search.Form(place), records[place], extra));
      return result.List();
    }
    if (mode != 1) return nullptr;
    if (first && target < search.found.minLen) {
      const TCombineRec none{"", "", 0, 0, -target, std::fabs(target)};
      result.AppendCell(RecordList(CandidateForm(none), none, extra));
    } else {
      const std::size_t under = FirstCandidate(records, UnderFirstKey);
      result.AppendCell(RecordList(search.Form(under), records[under], extra));
    }
    const std::size_t over = FirstCandidate(records, OverFirstKey);
    result.AppendCell(RecordList(search.Form(over), records[over], extra));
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
