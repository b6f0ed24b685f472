#include "config/CombineRecordLists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvListBuilder.h"
#include "lisp/LvText.h"

namespace zo::conf_builtins {
namespace {

constexpr int kMaxPlaces = 40;

// Where the text of each place 1..40 stands among the others: normalising
// compares places as texts, so that "10" comes before "9".
int PlaceRank(std::size_t place) {
  static const std::array<int, kMaxPlaces + 1> kRanks = [] {
    std::array<int, kMaxPlaces + 1> ranks{};
    std::array<int, kMaxPlaces + 1> places{};
    std::iota(places.begin(), places.end(), 0);
    std::sort(places.begin(), places.end(),
              [](int x, int y) { return std::to_string(x) < std::to_string(y); });
    for (std::size_t rank = 0; rank < places.size(); ++rank)
      ranks[static_cast<std::size_t>(places[rank])] = static_cast<int>(rank);
    return ranks;
  }();
  return kRanks[place];
}

std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('-', start);
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

int TCombineRecordLists::TPieces::Id(std::string_view text) {
  const auto [at, added] = ids_.try_emplace(std::string(text), static_cast<int>(texts_.size()));
  if (added) texts_.emplace_back(text);
  return at->second;
}

// Normalising sorts the modules by the texts code + "-" + length + "-" +
// place without case. No piece holds a "-", so neither text's code (or
// length) with its "-" can begin the other's: the codes with their "-"
// decide, then the lengths with theirs, then the places.
void TCombineRecordLists::TPieces::RankAll() {
  std::vector<int> order(texts_.size());
  std::iota(order.begin(), order.end(), 0);
  const auto compare = [this](int x, int y) {
    return CompareIgnoringAsciiCase(Text(x) + "-", Text(y) + "-");
  };
  std::sort(order.begin(), order.end(), [&](int x, int y) { return compare(x, y) < 0; });
  ranks_.assign(texts_.size(), 0);
  for (std::size_t i = 1; i < order.size(); ++i)
    ranks_[static_cast<std::size_t>(order[i])] =
        ranks_[static_cast<std::size_t>(order[i - 1])] + (compare(order[i - 1], order[i]) < 0 ? 1 : 0);
}

TCombineRecordLists::TCombineRecordLists(TLvCellMemoryManager& manager, const TModuleCombinations& found,
                                         double extra)
    : manager_(manager), found_(found), extra_(extra) {
  // Piece 0 of each kind is the empty one: a line without modules reads as
  // one empty length and one empty code.
  lengthPieces_.Id("");
  codePieces_.Id("");
  for (const TModuleText& module : found.modules) {
    moduleLength_.push_back(lengthPieces_.Id(module.length));
    for (const std::string_view piece : Pieces(module.code)) moduleCodes_.push_back(codePieces_.Id(piece));
    moduleCodesEnd_.push_back(moduleCodes_.size());
  }
  lengthPieces_.RankAll();
  codePieces_.RankAll();
  for (int id = 0; id < lengthPieces_.Count(); ++id) {
    double value = 0;
    pieceValues_.push_back(ParseSequenceNumber(lengthPieces_.Text(id), value) ? value : 0.0);
  }
  codeCells_.assign(static_cast<std::size_t>(codePieces_.Count()), nullptr);
}

// The first module stays first; each further one takes its length piece
// and the code piece at its place, and the code pieces beyond the lengths
// (codes that hold a "-") stay at the end.
void TCombineRecordLists::Normalize(std::span<const std::uint8_t> line) {
  lengths_.clear();
  codes_.clear();
  if (line.empty()) {
    lengths_.push_back(0);
    codes_.push_back(0);
  }
  for (const std::uint8_t module : line) {
    lengths_.push_back(moduleLength_[module]);
    for (std::size_t at = module == 0 ? 0 : moduleCodesEnd_[module - 1u]; at < moduleCodesEnd_[module]; ++at)
      codes_.push_back(moduleCodes_[at]);
  }
  pairs_.clear();
  for (std::size_t place = 1; place < lengths_.size(); ++place)
    pairs_.push_back(std::uint64_t{static_cast<std::uint32_t>(codePieces_.Rank(codes_[place]))} << 24 |
                     std::uint64_t{static_cast<std::uint32_t>(lengthPieces_.Rank(lengths_[place]))} << 16 |
                     std::uint64_t{static_cast<std::uint32_t>(PlaceRank(place))} << 8 | place);
  std::sort(pairs_.begin(), pairs_.end());
  const std::size_t count = lengths_.size();
  key_.resize(count + 1 + codes_.size());
  char32_t* const lengths = key_.data();
  char32_t* const codes = lengths + count + 1;
  for (std::size_t place = 0; place < count; ++place) {
    const std::size_t from = place == 0 ? 0 : pairs_[place - 1] & 0xFF;
    lengths[place] = static_cast<char32_t>(lengths_[from]);
    codes[place] = static_cast<char32_t>(codes_[from]);
  }
  lengths[count] = kKeySeparator;
  for (std::size_t place = count; place < codes_.size(); ++place) codes[place] = static_cast<char32_t>(codes_[place]);
}

TCombineRecordLists::TLineCells& TCombineRecordLists::LineCells() {
  const auto [at, added] = lines_.try_emplace(key_);
  if (!added) return at->second;
  const std::size_t separator = key_.find(kKeySeparator);
  const std::u32string_view lengths = std::u32string_view(key_).substr(0, separator);
  const std::u32string_view codes = std::u32string_view(key_).substr(separator + 1);
  TLvListBuilder numbers(manager_), codeList(manager_);
  for (const char32_t piece : lengths) numbers.AppendCell(Real(pieceValues_[piece]));
  for (const char32_t piece : codes) codeList.AppendCell(CodeCell(piece));
  at->second = {numbers.List(), codeList.List(), Str(Joined(lengthPieces_, lengths)), Str(Joined(codePieces_, codes)),
                {}};
  return at->second;
}

std::string TCombineRecordLists::Joined(const TPieces& pieces, std::u32string_view ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += '-';
    text += pieces.Text(static_cast<int>(ids[i]));
  }
  return text;
}

TLvCell* TCombineRecordLists::List(const TCombineRec& rec) {
  Normalize(found_.Line(rec));
  TLineCells& line = LineCells();
  const TTotals totals{std::bit_cast<std::uint64_t>(rec.sum), std::bit_cast<std::uint64_t>(rec.diff), rec.count};
  // Each further holder is counted, so that keeping the answer copies a
  // shared list once.
  for (const auto& [made, list] : line.lists)
    if (made == totals && list->AddOwner()) return list;
  if (!line.lists.empty() && !(line.numbers->AddOwner() && line.codes->AddOwner())) {
    // A line shared past what a count holds starts over with lists of its own.
    lines_.erase(key_);
    return List(rec);
  }
  TLvListBuilder list(manager_);
  for (TLvCell* field : {line.numbers, line.codes, line.lengthsText, line.codesText, Real(rec.sum + extra_),
                         Real(rec.diff), Int(rec.count)})
    list.AppendCell(field);
  line.lists.emplace_back(totals, list.List());
  return list.List();
}

TLvCell* TCombineRecordLists::Real(double value) {
  TLvCell*& cell = reals_[std::bit_cast<std::uint64_t>(value)];
  if (cell == nullptr) {
    cell = manager_.NewTempCell(TLvTag::Real);
    cell->SetReal(value);
  }
  return cell;
}

TLvCell* TCombineRecordLists::Int(std::int32_t value) {
  TLvCell*& cell = ints_[value];
  if (cell == nullptr) {
    cell = manager_.NewTempCell(TLvTag::Int);
    cell->SetInt(value);
  }
  return cell;
}

TLvCell* TCombineRecordLists::Str(std::string_view text) {
  TLvCell* cell = manager_.NewTempCell(TLvTag::Str);
  cell->SetStr(text);
  return cell;
}

TLvCell* TCombineRecordLists::CodeCell(std::size_t piece) {
  TLvCell*& cell = codeCells_[piece];
  if (cell == nullptr) cell = Str(codePieces_.Text(static_cast<int>(piece)));
  return cell;
}

}  // namespace zo::conf_builtins
