#pragma once
// The rule's lists of the candidates of LV_Combine and LV_Combine1, each
// (lengths codes "lengths" "codes" total distance count) with the modules
// after the first ordered by code, then length, then place.
//
// Tens of thousands of candidates are permutations of a few dozen sets of
// modules (57 for the 57,508 of a line of eleven positions), which read
// alike once ordered, totals included, and their numbers and codes are a
// handful of values. So the list of each ordered line, and each number and
// code, is made once and shared by the candidates that hold it: lists never
// change once made (ConsCells shares them the same way) and only the atoms
// a variable owns are changed in place, which these are not, so no rule can
// tell the difference. An answer takes a cell a candidate instead of sixty.
// A shared list counts its holders beyond the first (TLvCell::AddOwner), so
// that a rule that keeps the answer in a variable keeps each list once.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/ModuleCombination.h"

namespace zo {

class TLvCell;
class TLvCellMemoryManager;

namespace conf_builtins {

class TCombineRecordLists {
 public:
  // Cells are made in the manager's temporary pool; extra is added to each
  // reported total.
  TCombineRecordLists(TLvCellMemoryManager& manager, const TModuleCombinations& found, double extra);

  // The list of a candidate of found, or of a record whose line is empty.
  TLvCell* List(const TCombineRec& rec);

 private:
  // The distinct texts of the pieces of one kind (lengths or codes) between
  // the "-" of a line, and the order in which normalising sorts them.
  class TPieces {
   public:
    int Id(std::string_view text);
    int Count() const { return static_cast<int>(texts_.size()); }
    const std::string& Text(int id) const { return texts_[static_cast<std::size_t>(id)]; }
    int Rank(int id) const { return ranks_[static_cast<std::size_t>(id)]; }
    void RankAll();

   private:
    std::vector<std::string> texts_;
    std::vector<int> ranks_;
    std::unordered_map<std::string, int> ids_;
  };

  // A candidate's totals as their bits: candidates of one ordered line add
  // the same lengths, in other orders.
  struct TTotals {
    std::uint64_t sum, diff;
    std::int32_t count;
    bool operator==(const TTotals&) const = default;
  };

  // What the candidates of one ordered line share: its lists and texts, and
  // the list of the candidates of each totals (one, but for sums that round
  // apart).
  struct TLineCells {
    TLvCell* numbers;
    TLvCell* codes;
    TLvCell* lengthsText;
    TLvCell* codesText;
    std::vector<std::pair<TTotals, TLvCell*>> lists;
  };

  // Sets key_ to the pieces of a line, ordered.
  void Normalize(std::span<const std::uint8_t> line);
  // The cells of the line in key_, made at its first candidate.
  TLineCells& LineCells();
  static std::string Joined(const TPieces& pieces, std::u32string_view ids);
  TLvCell* Real(double value);
  TLvCell* Int(std::int32_t value);
  TLvCell* Str(std::string_view text);
  TLvCell* CodeCell(std::size_t piece);

  // Ends the length pieces of a line's key; no piece has this number.
  static constexpr char32_t kKeySeparator = std::numeric_limits<char32_t>::max();

  TLvCellMemoryManager& manager_;
  const TModuleCombinations& found_;
  double extra_;
  TPieces lengthPieces_, codePieces_;
  // Per module of found: its length piece, and where its code's pieces end
  // in moduleCodes_, which holds them one module after another.
  std::vector<int> moduleLength_;
  std::vector<int> moduleCodes_;
  std::vector<std::size_t> moduleCodesEnd_;
  std::vector<double> pieceValues_;  // per length piece, 0 for one that reads as no number
  // The line being normalised: its pieces as found, the sort keys of the
  // modules after the first, and its length pieces, kKeySeparator and its
  // code pieces, ordered.
  std::vector<int> lengths_, codes_;
  std::vector<std::uint64_t> pairs_;
  std::u32string key_;
  // The ordered lines made so far.
  std::unordered_map<std::u32string, TLineCells> lines_;
  std::unordered_map<std::uint64_t, TLvCell*> reals_;
  std::unordered_map<std::int32_t, TLvCell*> ints_;
  std::vector<TLvCell*> codeCells_;
};

}  // namespace conf_builtins
}  // namespace zo
