// LV_Combine and LV_Combine1: the sequences of modules (one of the first
// list, then modules of the second, then repetitions of the longest) whose
// total comes close to a distance, ordered by how close. A type error or any
// other failure after the count check gives nil.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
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
constexpr int kMaxPositions = 40;
// Below this length a module leaves its position empty.
constexpr double kNoLength = 0.00000001;
// Realistic lines end far below this many steps; a call with tens of
// positions from a long second list would run for ages, and ends here with
// what it found.
constexpr long kMaxSteps = 20'000'000;

struct TModule {
  double length = 0;
  std::string code;
  std::string text;  // the length as the candidates write it
  std::string index;  // the entry number
};

struct TCombineRec {
  std::string lengths;
  std::string codes;
  double sum = 0;
  std::int32_t count = 0;
  double diff = 0;
  double absDiff = 0;
};

std::string Pattern(std::string_view format, double value) { return FormatNumberPattern(format, value, '.', ','); }

bool LessIgnoringCase(std::string_view a, std::string_view b) { return CompareIgnoringAsciiCase(a, b) < 0; }

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '-')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i > 0 ? "-" : "") + pieces[i];
  return text;
}

// A whole decimal number, else nothing.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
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

// The three texts of a sequence, grown and cut back as the search goes
// deeper and returns.
struct TSequenceTexts {
  std::string index, lengths, codes;

  void Append(const TModule& module) {
    const char* separator = index.empty() ? "" : "-";
    index.append(separator).append(module.index);
    lengths.append(separator).append(module.text);
    codes.append(separator).append(module.code);
  }
};

// Visits the tuples of positions in order (position 1 the most significant),
// keeping a sequence only while it is within a module of the target or sets
// a new best total beyond it. Which sequences are kept depends on that order,
// so the search keeps it and skips only the branches in which no tuple could
// be kept or move a best total.
class TCombination {
 public:
  TCombination(double target, int minEl, std::vector<TModule> a, std::vector<TModule> b, bool first)
      : target_(target), minEl_(minEl), a_(std::move(a)), b_(std::move(b)) {
    for (const TModule& m : a_)
      if (m.length > 0 && m.length < minLen_) minLen_ = m.length;
    double maxLen = -2147483647.0;
    std::size_t maxIdx = 0;
    for (std::size_t i = 0; i < b_.size(); ++i) {
      const double length = b_[i].length;
      if (length > 0 && length < minLen_) minLen_ = length;
      if (length > 0 && length > maxLen) {
        maxLen = length;
        maxIdx = i;
      }
    }
    c_ = {{maxLen, b_[maxIdx].code, {}, {}}, {0, "", {}, {}}};
    b_.push_back({0, "", {}, {}});
    for (std::vector<TModule>* list : {&a_, &b_, &c_}) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        (*list)[i].text = Pattern("0", (*list)[i].length);
        (*list)[i].index = std::to_string(i + 1);
      }
    }
    double n = std::nearbyint(target / maxLen + 0.5);
    if (std::isnan(n)) n = 0;
    if (!first && n < static_cast<double>(b_.size())) n = static_cast<double>(b_.size());
    n = std::min(n, double{kMaxPositions});
    if (n < minEl) n = minEl;
    // A large MinEl cannot push the sequence past its positions.
    n = std::clamp(n, 0.0, double{kMaxPositions});
    n_ = static_cast<int>(n);
    if (first && minEl == 1) n_ = 1;
    for (int k = 1; k <= n_; ++k) {
      choices_[k] = Choices(k);
      for (int i = 1; i <= choices_[k]; ++i) {
        const double length = Entry(k, i).length;
        if (length >= kNoLength) longest_[k] = std::max(longest_[k], length);
        wholeLengths_ = wholeLengths_ && length == std::floor(length) && std::fabs(length) < 1e9;
      }
    }
    for (int k = n_ - 1; k >= 0; --k) restLongest_[k] = restLongest_[k + 1] + longest_[k + 1];
  }

  double MinLen() const { return minLen_; }

  void Enumerate() {
    if (n_ == 0)
      Complete(0);  // no position: the one tuple is the empty line
    else
      Visit(1, 0);
  }

  std::vector<TCombineRec>& Candidates() { return candidates_; }

 private:
  int Choices(int k) const {
    if (k == 1) return static_cast<int>(a_.size());
    if (k <= minEl_) return static_cast<int>(b_.size());
    if (n_ > 10 && k < n_ - 3) return 1;
    return static_cast<int>(c_.size());
  }

  const TModule& Entry(int k, int index) const {
    const std::vector<TModule>& list = k == 1 ? a_ : k <= minEl_ ? b_ : c_;
    return list[index - 1];
  }

  // Every choice at position k after positions 1..k-1 that add up to sum.
  void Visit(int k, double sum) {
    for (int i = 1; i <= choices_[k]; ++i) {
      if (++steps_ > kMaxSteps) return;
      const TModule& module = Entry(k, i);
      if (module.length < kNoLength) {
        Continue(k, sum);
        continue;
      }
      const double total = sum + module.length;
      if (total > target_ + minLen_) {
        // Too long already: a new best long total is noted, and only a
        // last position can still keep the sequence.
        if (bestOver_ != 0 && total >= bestOver_) continue;
        bestOver_ = total;
        if (k < n_) continue;
      }
      const std::size_t marks[] = {texts_.index.size(), texts_.lengths.size(), texts_.codes.size()};
      texts_.Append(module);
      Continue(k, total);
      texts_.index.resize(marks[0]);
      texts_.lengths.resize(marks[1]);
      texts_.codes.resize(marks[2]);
    }
  }

  void Continue(int k, double sum) {
    if (k == n_)
      Complete(sum);
    else if (!AllTooShort(k, sum))
      Visit(k + 1, sum);
  }

  // True when no sequence after positions 1..k can beat the best short
  // total: each is turned away, the longest of them included. Whole lengths
  // add up exactly; other lengths are added in the order of the search,
  // which rounds alike, so that the longest still bounds them all.
  bool AllTooShort(int k, double sum) const {
    if (seen_.empty() || bestBelow_ == 0 || sum > bestBelow_) return false;
    if (wholeLengths_) return sum + restLongest_[k] <= bestBelow_;
    for (int j = k + 1; j <= n_; ++j) sum += longest_[j];
    return sum <= bestBelow_;
  }

  void Complete(double sum) {
    if (sum > target_ + minLen_) {
      if (bestAbove_ != 0 && bestAbove_ <= sum) return;
      bestAbove_ = sum;
    }
    if (sum < target_ - minLen_ && !seen_.empty()) {
      if (bestBelow_ != 0 && bestBelow_ >= sum) return;
      bestBelow_ = sum;
    }
    if (seen_.insert(texts_.index).second) AddCandidate(texts_.lengths, texts_.codes);
  }

  void AddCandidate(const std::string& lengths, const std::string& codes) {
    if (!lengthTexts_.insert(lengths).second) return;
    TCombineRec rec{lengths, codes};
    for (const std::string& piece : Split(lengths)) {
      double value = 0;
      if (!ParseNumber(piece, value)) continue;
      rec.sum += value;
      ++rec.count;
    }
    rec.diff = rec.sum - target_;
    rec.absDiff = std::fabs(rec.diff);
    candidates_.push_back(std::move(rec));
  }

  double target_;
  int minEl_;
  std::vector<TModule> a_, b_, c_;
  double minLen_ = 2147483647.0;
  int n_ = 0;
  std::array<int, kMaxPositions + 1> choices_{};
  // The longest module each position may add (0 when it adds none), and
  // their sum over the positions after k.
  std::array<double, kMaxPositions + 1> longest_{};
  std::array<double, kMaxPositions + 1> restLongest_{};
  bool wholeLengths_ = true;
  long steps_ = 0;
  double bestOver_ = 0, bestAbove_ = 0, bestBelow_ = 0;
  TSequenceTexts texts_;
  std::unordered_set<std::string> seen_;
  std::unordered_set<std::string> lengthTexts_;
  std::vector<TCombineRec> candidates_;
};

// The first module stays first; the others follow ordered by code, then
// length, then place in the sequence.
void Normalize(TCombineRec& rec) {
  std::vector<std::string> lengths = Split(rec.lengths);
  std::vector<std::string> codes = Split(rec.codes);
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
  for (const std::string& piece : Split(rec.lengths)) {
    double value = 0;
    form.numbers.push_back(ParseNumber(piece, value) ? value : 0.0);
  }
  form.codes = Split(rec.codes);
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
  std::vector<TCombineRec> records;
  std::vector<std::optional<TCandidateForm>> forms;
  double minLen = 0;

  bool Answers(bool f, double t, int m, const std::vector<TModule>& x, const std::vector<TModule>& y) const {
    return f == first && std::bit_cast<std::uint64_t>(t) == std::bit_cast<std::uint64_t>(target) && m == minEl &&
           SameModules(x, a) && SameModules(y, b);
  }

  const TCandidateForm& Form(std::size_t place) {
    if (!forms[place]) forms[place] = CandidateForm(records[place]);
    return *forms[place];
  }
};

TCombineSearch NewSearch(bool first, double target, int minEl, std::vector<TModule> a, std::vector<TModule> b) {
  TCombineSearch search{first, target, minEl, a, b, {}, {}, 0};
  TCombination combination(target, minEl, std::move(a), std::move(b), first);
  combination.Enumerate();
  search.records = std::move(combination.Candidates());
  search.forms.resize(search.records.size());
  search.minLen = combination.MinLen();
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
  return Guarded([&]() -> TLvCell* {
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
    if (!search.Answers(first, target, minEl, a, b)) search = NewSearch(first, target, minEl, std::move(a), std::move(b));
    const std::vector<TCombineRec>& records = search.records;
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
    if (first && target < search.minLen) {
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
}

}  // namespace

TLvCell* Combine(TLvCell* arguments) { return RunCombine("LV_Combine", arguments, false); }
TLvCell* Combine1(TLvCell* arguments) { return RunCombine("LV_Combine1", arguments, true); }

}  // namespace conf_builtins
}  // namespace zo
