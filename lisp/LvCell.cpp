/*
 * Implements the cells that carry the values of the rule language: a tag, a name that is also a
 * string's text, and a value area read according to the tag. Setters change a cell in place unless
 * it is shared, SetValue binds a value to a symbol, and the copy functions build structures in the
 * destination's pool, sharing list parts where their lifetime allows it. That sharing rests on
 * owner counts, serials, pool ids and flags, so code that writes over a cell or relinks a list
 * must test them first.
 */
#include "lisp/LvCell.h"

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvStackGuard.h"
#include "lisp/LvText.h"
#include "lisp/LvTextIndex.h"
#include "platform/FilePath.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zo {

namespace {

// The work list of a walk over a tree of cells, kept from one walk to the
// next: copies of small lists are made at every call of a rule, and their
// walks then allocate nothing. A large list goes with the walk that grew it.
// No walk starts another while it runs.
template <typename Item>
class TWorkList {
 public:
  // A walk may return early and leave items behind, as HoldsCopyOf does at the first difference,
  // so the list is emptied at the start of a walk and not at its end.
  TWorkList() { Items().clear(); }
  ~TWorkList() {
    constexpr std::size_t kKeptCapacity = 1024;
    // Swapping with an empty vector gives the memory back, which clear would not do.
    if (Items().capacity() > kKeptCapacity) std::vector<Item>().swap(Items());
  }
  TWorkList(const TWorkList&) = delete;
  TWorkList& operator=(const TWorkList&) = delete;

  static std::vector<Item>& Items() {
    // There is one list for each thread and item type. HoldsCopyOf and CopyStructure use different
    // pair types and so have separate lists.
    thread_local std::vector<Item> items;
    return items;
  }
};

// Refuses only infinity: 1e308 times 10 throws, while a NaN passes through unchanged.
double CheckedResult(double result) {
  if (std::isinf(result)) throw ELispFloatFault::Overflow();
  return result;
}

// Callers widen an operand to 64 bits before they calculate, so 2147483647 + 1 arrives here as
// 2147483648 and throws instead of wrapping.
std::int32_t CheckedInt(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw ELispIntOverflow();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::unique_ptr<TLvCell> TLvCell::Create(TLvTag tag) {
  return std::unique_ptr<TLvCell>(new TLvCell(tag, nullptr, kNoPool));
}

TLvCell* TLvCell::NewShared(TLvTag tag) {
  auto* cell = new TLvCell(tag, nullptr, kNoPool);  // lives as long as the process
  // From here on the setters that test IsShared leave the cell alone, so its value has to be
  // written directly, as MakeSharedSmallInts does.
  cell->flags_ = kShared;
  return cell;
}

TLvCell* TLvCell::SharedVoid() {
  static TLvCell* const cell = NewShared(TLvTag::Void);
  return cell;
}

TLvCell* TLvCell::SharedError() {
  static TLvCell* const cell = NewShared(TLvTag::Error);
  return cell;
}

std::array<TLvCell*, TLvCell::kSharedIntCount> TLvCell::MakeSharedSmallInts() {
  std::array<TLvCell*, kSharedIntCount> cells{};
  // The numbers rise without a gap in array order: position i holds kSmallestSharedInt + i.
  std::int32_t number = kSmallestSharedInt;
  for (TLvCell*& cell : cells) {
    cell = NewShared(TLvTag::Int);
    cell->value_.integer = number++;
  }
  return cells;
}

// Made when the program starts: an arithmetic run earlier finds none and
// makes its results as temporaries.
const std::array<TLvCell*, TLvCell::kSharedIntCount> TLvCell::sharedSmallInts_ = MakeSharedSmallInts();

TLvCell* TLvCell::TReturnedValue::Result(TLvCellMemoryManager& manager) {
  // A small integer is answered with its shared cell and takes nothing from the pool. Any other
  // value goes into a new temporary. A string's text is moved into that cell, so the result of a
  // string can be taken only once.
  if (tag_ == TLvTag::Int)
    if (TLvCell* shared = SharedSmallInt(value_.integer)) return shared;
  TLvCell* result = manager.NewTempCell(tag_);
  result->value_ = value_;
  if (tag_ == TLvTag::Str) result->TakeStr(std::move(text_));
  return result;
}

void TLvCell::ExtrasDeleter::operator()(Extras* extras) const { delete extras; }

std::unique_ptr<TLvCell::Extras, TLvCell::ExtrasDeleter> TLvCell::NewExtras() {
  return std::unique_ptr<Extras, ExtrasDeleter>(new Extras);
}

const TLvTextIndex* TLvCell::TextIndex() const {
  // A short name is read whole at no cost worth an index.
  constexpr std::size_t kShortestIndexed = 256;
  if (name_.size() < kShortestIndexed) return nullptr;
  if (!extras_) extras_ = NewExtras();
  // The index is built at the first request and kept. A changed length gives a stale index away,
  // but an edit that keeps the length does not, which is why the text setters call ForgetTextIndex
  // themselves.
  if (!extras_->textIndex || extras_->textIndex->Bytes() != name_.size())
    extras_->textIndex = std::make_unique<const TLvTextIndex>(name_);
  return extras_->textIndex.get();
}

void TLvCell::ForgetTextIndex() {
  if (extras_) extras_->textIndex.reset();
}

// The index and the direct count have to agree, since only the size of the text decides which of
// them answers.
std::size_t TLvCell::TextLength() const {
  const TLvTextIndex* index = TextIndex();
  return index != nullptr ? index->Length() : Utf16Length(name_);
}

std::string TLvCell::TextPart(std::size_t start, std::size_t count) const {
  const TLvTextIndex* index = TextIndex();
  return index != nullptr ? index->Substr(name_, start, count) : Utf16Substr(name_, start, count);
}

// Depends on the order of the TLvTag enumerators: a tag inserted between Nil and External becomes
// an atom.
bool TLvCell::IsAtom() const { return tag_ >= TLvTag::Nil && tag_ <= TLvTag::External; }

const std::string& TLvCell::Help() const {
  static const std::string empty;
  return extras_ ? extras_->help : empty;
}

// Gives none for a free-standing cell and for a released one, so a caller needs another way to
// make parts then; BindComparedWith falls back on NewPart.
TLvCellPool* TLvCell::Pool() const {
  if (manager_ == nullptr || Has(kReleased)) return nullptr;
  return manager_->PoolById(poolId_);
}

const TLvBuiltin* TLvCell::Builtin() const {
  return tag_ == TLvTag::Builtin ? value_.builtin.builtin : nullptr;
}

TLvLispCore* TLvCell::BuiltinCore() const { return tag_ == TLvTag::Builtin ? value_.builtin.core : nullptr; }

const TLvExternalFunction* TLvCell::ExternalFunction() const {
  return tag_ == TLvTag::External ? value_.external : nullptr;
}

void TLvCell::RenewFunctionPoolStamp() {
  if (manager_ != nullptr) manager_->FunctionPool().Touch();
}

// Changes only the tag and the value area. A name the cell had before stays, which is why the
// in-place writers below test for an empty name.
void TLvCell::SetReal(double value) {
  if (IsShared()) return;
  tag_ = TLvTag::Real;
  Set(kSymbolCopy, false);
  value_.real = value;
  NoteChange();
}

// Goes through the nested readings from the innermost outwards and gives each one that reads this
// cell its own copy of the text. A reading that has already saved keeps its first copy, so a
// second change does not replace the text it began with.
void TLvCell::TTextAsRead::SaveTexts(const TLvCell& cell) {
  for (TTextAsRead* read = innermost_; read != nullptr; read = read->outer_)
    if (read->cell_ == &cell && !read->saved_) read->saved_ = cell.name_;
}

void TLvCell::AppendStr(std::string_view text) {
  // A text past the budget leaves the cell as it was and throws nothing here. Unlike SetStr, this
  // does not turn a cell of another tag into a string.
  if (IsShared() || tag_ != TLvTag::Str || TLvMemoryBudget::RefusesText(name_.size() + text.size())) return;
  // Readings of this text must save it while it is still unchanged, so this comes before the text
  // grows.
  TTextAsRead::BeforeChange(*this);
  ForgetTextIndex();
  ChangeName([text](std::string& own) { AppendText(own, text); });
  NoteChange();
}

std::string TLvCell::ReleaseStr() {
  if (IsShared() || tag_ != TLvTag::Str) return {};
  TTextAsRead::BeforeChange(*this);
  ForgetTextIndex();
  NoteChange();
  std::string text;
  ChangeName([&text](std::string& own) {
    text = std::move(own);
    // A moved-from string has an unspecified value; clearing it leaves the cell a definite empty
    // string.
    own.clear();
  });
  return text;
}

void TLvCell::SetStr(std::string_view text) {
  if (IsShared() || TLvMemoryBudget::RefusesText(text.size())) return;
  TTextAsRead::BeforeChange(*this);
  tag_ = TLvTag::Str;
  Set(kSymbolCopy, false);
  ForgetTextIndex();
  ChangeName([text](std::string& own) { own = text; });
  NoteName();
  NoteChange();
}

void TLvCell::TakeStr(std::string&& text) {
  // A refused text is not moved from, so the caller still holds it.
  if (IsShared() || TLvMemoryBudget::RefusesText(text.size())) return;
  TTextAsRead::BeforeChange(*this);
  tag_ = TLvTag::Str;
  Set(kSymbolCopy, false);
  ForgetTextIndex();
  ChangeName([&text](std::string& own) { own = std::move(text); });
  NoteName();
  NoteChange();
}

void TLvCell::SetName(std::string_view name) {
  if (IsShared()) return;
  ForgetTextIndex();
  ChangeName([name](std::string& own) { own = name; });
  NoteName();
  // A function reference found its function by its former name.
  if (tag_ == TLvTag::FunctionRef) ClearValue();
  NoteChange();
}

void TLvCell::SetHelp(std::string_view help) {
  if (IsShared()) return;
  if (!extras_) extras_ = NewExtras();
  extras_->help = help;
}

void TLvCell::SetNil() {
  if (IsShared()) return;
  tag_ = TLvTag::Nil;
  Set(kSymbolCopy, false);
  value_.links.car = nullptr;
  NoteChange();
}

void TLvCell::SetTrue() {
  if (IsShared()) return;
  tag_ = TLvTag::T;
  Set(kSymbolCopy, false);
  value_.links.car = nullptr;
  NoteChange();
}

void TLvCell::SetNamedTag(TLvTag tag) {
  if (IsShared()) return;
  tag_ = TLvTag::Type;
  Set(kSymbolCopy, false);
  value_.integer = static_cast<std::int32_t>(tag);
  NoteChange();
}

TLvTextFile* TLvCell::TextFile() const {
  return tag_ == TLvTag::File && extras_ ? extras_->file.get() : nullptr;
}

void TLvCell::SetFile(int mode, std::shared_ptr<TLvTextFile> file) {
  if (IsShared()) return;
  tag_ = TLvTag::File;
  Set(kSymbolCopy, false);
  value_.file = {mode};
  if (!extras_) extras_ = NewExtras();
  extras_->file = std::move(file);
  NoteChange();
}

// The mode belongs to the cell while the file object is shared, so a change here does not reach
// the cells copied from this one.
void TLvCell::SetFileMode(int mode) {
  if (tag_ == TLvTag::File) value_.file.mode = mode;
}

// Both cells hold the same file object afterwards, and it lives until the last holder lets go. A
// source without extras leaves this cell with no file.
void TLvCell::ShareFile(const TLvCell& source) {
  if (!extras_) extras_ = NewExtras();
  extras_->file = source.extras_ ? source.extras_->file : nullptr;
}

// Makes an empty NIL cell to serve as a part of this one. It lies in this cell's own pool or, for
// a free-standing cell, in the owner's list of parts. CopyStructure passes the root of the copy as
// owner, so a free-standing tree is freed as a whole with its root.
TLvCell* TLvCell::NewPart(TLvCell& owner) const {
  if (manager_ != nullptr) {
    // A cell already unlinked from its pool gets its parts as temporaries,
    // never in a pool that has since reused its id.
    if (Has(kReleased)) return manager_->NewTempCell(TLvTag::Nil);
    return manager_->NewCellInPool(poolId_, TLvTag::Nil);
  }
  if (!owner.extras_) owner.extras_ = NewExtras();
  owner.extras_->parts.push_back(Create(TLvTag::Nil));
  TLvCell* part = owner.extras_->parts.back().get();
  part->flags_ = kOwnedPart;
  return part;
}

// Follows the binding that the name has at the moment of the call, not the one it had when the
// symbol was copied. Without a manager or a binding the result is none.
TLvCell* TLvCell::ResolveByName(const TLvCell& symbol) {
  if (symbol.manager_ == nullptr) return nullptr;
  const TLvCell* bound = symbol.manager_->FindVariable(symbol.name_);
  return bound != nullptr ? bound->Value() : nullptr;
}

void TLvCell::MakeReference() {
  // Only a symbol copy can change its tag this way, because its value area already holds a target
  // number. A symbol with its own value holds a pointer there, which a Ref would read as a number.
  if (IsShared() || tag_ != TLvTag::Sym || !Has(kSymbolCopy)) return;
  tag_ = TLvTag::Ref;
  Set(kSymbolCopy, false);
  NoteChange();
}

bool TLvCell::SameReference(const TLvCell& a, const TLvCell& b) {
  const auto refers = [](const TLvCell& cell) {
    return cell.IsType(TLvTag::Ref) || cell.IsType(TLvTag::Sym);
  };
  return refers(a) && refers(b) && a.ReferenceTarget() == b.ReferenceTarget();
}

// Compares tag, name and value for each pair of cells and puts the links of lists and pairs on the
// work list. A function reference is compared by its name alone. Tags without a case, such as
// File, give no, and the caller then makes a fresh copy.
bool TLvCell::HoldsCopyOf(const TLvCell* copy, const TLvCell* source) {
  // Iterative, as CopyStructure is: a long body never deepens the stack.
  const TWorkList<std::pair<const TLvCell*, const TLvCell*>> workList;
  auto& work = workList.Items();
  work.emplace_back(copy, source);
  while (!work.empty()) {
    const auto [to, from] = work.back();
    work.pop_back();
    // A part a copy shares is the source's own.
    if (to == from) continue;
    if (to == nullptr || from == nullptr || to->tag_ != from->tag_ || to->name_ != from->name_) return false;
    switch (from->tag_) {
      case TLvTag::Void:
      case TLvTag::Nil:
      case TLvTag::T:
      case TLvTag::Str:
      case TLvTag::FunctionRef:
        break;
      case TLvTag::Int:
      case TLvTag::Error:
      case TLvTag::Type:
        if (to->value_.integer != from->value_.integer) return false;
        break;
      case TLvTag::Real:
        // Compared by bits and not with ==, so 0.0 and -0.0 differ while a NaN matches its own
        // copy.
        if (std::bit_cast<std::uint64_t>(to->value_.real) != std::bit_cast<std::uint64_t>(from->value_.real))
          return false;
        break;
      case TLvTag::Sym:
      case TLvTag::Ref:
        if (to->ReferenceTarget() != from->ReferenceTarget()) return false;
        break;
      case TLvTag::Builtin:
        if (to->value_.builtin.builtin != from->value_.builtin.builtin ||
            to->value_.builtin.core != from->value_.builtin.core)
          return false;
        break;
      case TLvTag::External:
        if (to->value_.external != from->value_.external) return false;
        break;
      case TLvTag::Pair:
      case TLvTag::List:
      case TLvTag::ListChain:
        work.emplace_back(to->value_.links.car, from->value_.links.car);
        work.emplace_back(to->value_.links.cdr, from->value_.links.cdr);
        break;
      default:
        return false;
    }
  }
  return true;
}

bool TLvCell::HoldsFunctionCopy(const TLvCell& copy, const TLvCell& source) const {
  const auto compared = [&copy, &source] {
    return HoldsCopyOf(copy.value_.links.car, source.value_.links.car) &&
           HoldsCopyOf(copy.value_.links.cdr, source.value_.links.cdr);
  };
  // Only a defined function is remembered: a temporary cell may be written anew in place.
  if (manager_ == nullptr || source.poolId_ != kFunctionPoolId) return compared();
  const TLvCellMemoryManager::TFunctionCopy found = manager_->FunctionCopy(copy, source);
  // The pair that last proved equal is remembered, so the same question asked at the next pass
  // costs one comparison of keys instead of a walk through the body. A failed comparison is not
  // remembered.
  if (found == manager_->lastFunctionCopy_) return true;
  if (!compared()) return false;
  manager_->lastFunctionCopy_ = found;
  return true;
}

// Names a value by the serial of the cell that holds it. A symbol with its own value reads the
// serial from its present value cell; a symbol copy or a Ref carries the number taken when it was
// copied. A symbol without a value gives 0.
std::uint64_t TLvCell::ReferenceTarget() const {
  if (tag_ == TLvTag::Sym && !Has(kSymbolCopy))
    return value_.links.car != nullptr ? value_.links.car->serial_ : 0;
  return value_.target;
}

void TLvCell::SetValue(const TLvCell* value) {
  if (IsShared() || tag_ != TLvTag::Sym || Has(kSymbolCopy)) return;
  const bool compared = value_.links.car != nullptr && value != nullptr;
  BindComparedWith(value, compared && manager_ != nullptr ? ResolveByName(*this) : value_.links.car);
}

// Compares with this symbol's own value and so spares the lookup by name that SetValue makes.
void TLvCell::SetInnermostValue(const TLvCell* value) {
  if (IsShared() || tag_ != TLvTag::Sym || Has(kSymbolCopy)) return;
  BindComparedWith(value, value_.links.car);
}

// Binds a value in one of three ways. A value that counts as unchanged is left alone, a changed
// number or string of the same tag is written into the present value cell, and anything else is
// copied into a new cell that takes its place. With 5 bound, assigning 7 rewrites the same cell,
// while assigning "a" makes a new one.
void TLvCell::BindComparedWith(const TLvCell* value, const TLvCell* old) {
  TLvCell* own = value_.links.car;
  if (own != nullptr && value != nullptr) {
    // A symbol given as the value is compared by what it stands for. If a copy has to be made, it
    // is bound as a reference further down.
    const TLvCell* fresh = value;
    if (value->tag_ == TLvTag::Sym)
      fresh = value->manager_ != nullptr ? ResolveByName(*value) : value->Value();
    if (old != nullptr && fresh != nullptr && old->tag_ == fresh->tag_) {
      // A value that stays as it is changes nothing; one that changes is
      // written over the own value cell (rule R1 of MEMORY.md).
      switch (old->tag_) {
        case TLvTag::Nil:
          return;
        case TLvTag::Int:
          if (old->value_.integer != fresh->value_.integer) own->SetInt(fresh->value_.integer);
          return;
        case TLvTag::Real:
          // Reals that differ by no more than 1e-6 count as the same value: with 1.0 bound,
          // 1.0000005 leaves the cell as it is, and 1.00001 is written.
          if (std::fabs(old->value_.real - fresh->value_.real) > 1e-6) own->SetReal(fresh->value_.real);
          return;
        case TLvTag::Str:
          if (old->name_ != fresh->name_) own->SetStr(fresh->name_);
          return;
        default:
          break;
      }
    }
    // A function assigned again as it stands (a lambda made at each pass of a
    // loop) keeps the copy the variable holds instead of copying its body anew.
    if (fresh != nullptr && fresh->tag_ == TLvTag::Function && own->tag_ == TLvTag::Function &&
        own->name_ == fresh->name_ && HoldsFunctionCopy(*own, *fresh))
      return;
  }
  // The new value is copied before the old one goes, so that it may share
  // what it keeps of it; the old one is no longer a symbol's own value.
  if (own != nullptr) own->Set(kBoundValue, false);
  TLvCell* copy = nullptr;
  if (value != nullptr) {
    TLvCellPool* pool = Pool();
    copy = pool != nullptr ? pool->NewCell(TLvTag::Nil) : NewPart(*this);
    CopyCell(manager_, value, copy);
    if (value->tag_ == TLvTag::Sym) copy->MakeReference();
    copy->Set(kBoundValue, true);
  }
  value_.links.car = copy;
  if (own != nullptr && manager_ != nullptr) {
    // The old cell is marked here, not deleted. Readings of its text save it first, and the mark
    // of -1 then keeps the cell from being overwritten in place or shared into a copy.
    TTextAsRead::BeforeChange(*own);
    manager_->MarkCell(own, -1);
    manager_->NoteDroppedValue(*own);
  }
}

// Writes a new list over the symbol's present one, cell by cell, when both have the same shape. On
// false nothing has been written, and the caller must bind the value the usual way. (1 5 "a") fits
// over (1 2 3), six cells each, but (1 2) does not, because its chain ends earlier. madeSince is
// the lowest serial an own cell may have to be written.
bool TLvCell::OverwriteOwnList(const TLvCell& value, std::uint64_t madeSince) {
  // A longer list goes the usual way: the walk below is bounded.
  constexpr std::size_t kMostCells = 16;
  constexpr TLvTypeSet kWritable = TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Int, TLvTag::Real, TLvTag::Str,
                                           TLvTag::Pair, TLvTag::List, TLvTag::ListChain);
  constexpr TLvTypeSet kLinks = TypeSet(TLvTag::Pair, TLvTag::List, TLvTag::ListChain);
  constexpr std::uint8_t kRefusedFlags = kShared | kReleased | kReaderLinked | kBoundValue;
  TLvCell* own = IsShared() || tag_ != TLvTag::Sym || Has(kSymbolCopy) ? nullptr : value_.links.car;
  if (own == nullptr || (TagBit(own->tag_) & kLinks) == 0 || (TagBit(value.tag_) & kLinks) == 0) return false;
  // Only the root is the symbol's bound value; the flags tell the rest at once.
  const auto ownWritable = [&](const TLvCell& cell, std::uint8_t boundFlag) {
    // The masked comparison tests two things at once: no refused flag is set, and kBoundValue is
    // set on the root alone. everShared_ is needed beside the owner count, because a part shared
    // with a copy in another pool is not counted.
    return (cell.flags_ & kRefusedFlags) == boundFlag && cell.manager_ == manager_ && cell.poolId_ == poolId_ &&
           cell.extraOwners_ == 0 && !cell.everShared_ && cell.mark_ != -1 && cell.serial_ >= madeSince &&
           (TagBit(cell.tag_) & kWritable) != 0 && (cell.tag_ == TLvTag::Str || cell.name_.empty());
  };
  // Temporaries only: a fresh list then holds no cell of the own one.
  const auto freshReadable = [&](const TLvCell& cell) {
    return cell.poolId_ >= kFirstTempPoolId && !cell.IsShared() && cell.extraOwners_ == 0 &&
           (TagBit(cell.tag_) & kWritable) != 0 && (cell.tag_ == TLvTag::Str || cell.name_.empty());
  };
  // Not zeroed: only the first count of each are read.
  std::array<TLvCell*, kMostCells> owns;
  std::array<const TLvCell*, kMostCells> freshes;
  owns[0] = own;
  freshes[0] = &value;
  std::size_t count = 1;
  // Every pair is checked before any cell is written.
  for (std::size_t at = 0; at < count; ++at) {
    const TLvCell* to = owns[at];
    const TLvCell* from = freshes[at];
    if (!ownWritable(*to, at == 0 ? kBoundValue : 0) || !freshReadable(*from)) return false;
    const bool toLinks = (TagBit(to->tag_) & kLinks) != 0;
    if (toLinks != ((TagBit(from->tag_) & kLinks) != 0)) return false;
    if (!toLinks) continue;
    const Links toParts = to->value_.links;
    const Links fromParts = from->value_.links;
    if ((toParts.car == nullptr) != (fromParts.car == nullptr) || (toParts.cdr == nullptr) != (fromParts.cdr == nullptr))
      return false;
    const std::size_t parts = (toParts.car != nullptr ? 1 : 0) + (toParts.cdr != nullptr ? 1 : 0);
    // Tested before the parts are stored, so the arrays cannot overrun. A flat list of eight
    // elements uses eight links and eight elements and just fits.
    if (count + parts > kMostCells) return false;
    if (toParts.car != nullptr) {
      owns[count] = toParts.car;
      freshes[count++] = fromParts.car;
    }
    if (toParts.cdr != nullptr) {
      owns[count] = toParts.cdr;
      freshes[count++] = fromParts.cdr;
    }
  }
  for (std::size_t at = 0; at < count; ++at) {
    TLvCell* to = owns[at];
    const TLvCell* from = freshes[at];
    // A string's text is its name, so it has to be copied, or removed when a number takes the
    // string's place; CopyOwnFields does both.
    if (to->tag_ == TLvTag::Str || from->tag_ == TLvTag::Str) {
      CopyOwnFields(*from, *to);
    } else {
      // Neither has a name, nor a kind whose copy takes more than its tag
      // and value; a list cell keeps its own links.
      to->tag_ = from->tag_;
      to->Set(kSymbolCopy, false);
      if ((TagBit(to->tag_) & kLinks) == 0) to->value_ = from->value_;
    }
    // A cell written anew is a new value to whatever remembers cells by serial.
    to->serial_ = ++lastSerial_;
  }
  return true;
}

// Takes an element without making a cell for it where it can. None, NIL, T and nameless numbers
// are kept by value. A string is kept as a pointer, so it must be a temporary with a single owner
// and has to live until the element is used. On false the caller must treat the value in another
// way.
bool TLvCell::TListElement::Keep(TLvCell* value) {
  constexpr TLvTypeSet kKeptByValue = TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Int, TLvTag::Real);
  text_ = nullptr;
  value_ = {};
  if (value == nullptr) {
    tag_ = TLvTag::Nil;
    return true;
  }
  if ((TagBit(value->tag_) & kKeptByValue) != 0 && value->name_.empty()) {
    tag_ = value->tag_;
    value_ = value->value_;
    return true;
  }
  if (value->tag_ != TLvTag::Str || value->poolId_ < kFirstTempPoolId || value->IsShared() || value->extraOwners_ != 0)
    return false;
  tag_ = TLvTag::Str;
  text_ = value;
  return true;
}

// A kept string gives back its own cell, while any other element gets a new temporary at each
// call.
TLvCell* TLvCell::TListElement::Cell(TLvCellMemoryManager& manager) const {
  if (text_ != nullptr) return text_;
  TLvCell* cell = manager.NewTempCell(tag_);
  cell->value_ = value_;
  return cell;
}

// Does the work of OverwriteOwnList for a flat list whose new elements have not been linked into a
// list. The own chain must have exactly as many links as there are elements, and strings may only
// replace strings: (1 "a") can become (2 "b") but not ("b" 2). On false nothing has been written.
bool TLvCell::OverwriteOwnElements(std::span<const TListElement> elements, std::uint64_t madeSince) {
  constexpr std::size_t kMostElements = 16;
  constexpr TLvTypeSet kWritable = TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Int, TLvTag::Real, TLvTag::Str);
  constexpr std::uint8_t kRefusedFlags = kShared | kReleased | kReaderLinked | kBoundValue;
  TLvCell* own = IsShared() || tag_ != TLvTag::Sym || Has(kSymbolCopy) ? nullptr : value_.links.car;
  if (own == nullptr || own->tag_ != TLvTag::List || elements.empty() || elements.size() > kMostElements)
    return false;
  // As OverwriteOwnList: only the root is the symbol's bound value.
  const auto ownWritable = [&](const TLvCell& cell, std::uint8_t boundFlag) {
    return (cell.flags_ & kRefusedFlags) == boundFlag && cell.manager_ == manager_ && cell.poolId_ == poolId_ &&
           cell.extraOwners_ == 0 && !cell.everShared_ && cell.mark_ != -1 && cell.serial_ >= madeSince;
  };
  // Every link and element is checked before any is written.
  std::array<TLvCell*, kMostElements> links;
  std::array<TLvCell*, kMostElements> owned;
  TLvCell* link = own;
  for (std::size_t at = 0; at < elements.size(); ++at, link = link->value_.links.cdr) {
    if (link == nullptr || link->tag_ != (at == 0 ? TLvTag::List : TLvTag::ListChain) || !link->name_.empty() ||
        !ownWritable(*link, at == 0 ? kBoundValue : 0))
      return false;
    TLvCell* element = link->value_.links.car;
    // A string's text goes only over a string, whose name it is.
    if (element == nullptr || !ownWritable(*element, 0) || (TagBit(element->tag_) & kWritable) == 0 ||
        (element->tag_ == TLvTag::Str) != (elements[at].text_ != nullptr) ||
        (element->tag_ != TLvTag::Str && !element->name_.empty()))
      return false;
    links[at] = link;
    owned[at] = element;
  }
  // A link left over means that the own list is longer than the new one.
  if (link != nullptr) return false;
  for (std::size_t at = 0; at < elements.size(); ++at) {
    TLvCell* to = owned[at];
    const TListElement& from = elements[at];
    if (from.text_ != nullptr) {
      CopyOwnFields(*from.text_, *to);
    } else {
      to->tag_ = from.tag_;
      to->Set(kSymbolCopy, false);
      to->value_ = from.value_;
    }
    // A cell written anew is a new value to whatever remembers cells by serial.
    links[at]->serial_ = ++lastSerial_;
    to->serial_ = ++lastSerial_;
  }
  return true;
}

void TLvCell::NoteFunction() {
  // The flag keeps a cell from entering the list twice when it is made a function again. Cells
  // outside the temporary pools are not recorded.
  if (poolId_ < kFirstTempPoolId || manager_ == nullptr || Has(kTempFunction)) return;
  Set(kTempFunction, true);
  manager_->tempFunctions_.push_back(this);
}

// Copies only the top cell. A list, pair or function takes over the source's links, so both cells
// lead to the same parts, and these must live as long as this cell does. CopyGenerally is the way
// to a copy that has parts of its own or counts the ones it shares.
void TLvCell::Assign(const TLvCell* source) {
  if (source == nullptr || IsShared()) return;
  tag_ = source->tag_;
  if (tag_ == TLvTag::Function) NoteFunction();
  Set(kSymbolCopy, false);
  ForgetTextIndex();
  AssignName(source->name_);
  NoteName();
  switch (source->tag_) {
    case TLvTag::Nil:
    case TLvTag::T:
      value_.links.car = nullptr;
      break;
    case TLvTag::Int:
      value_.integer = source->value_.integer;
      break;
    case TLvTag::External:
      value_.external = source->value_.external;
      break;
    case TLvTag::Real:
    case TLvTag::Builtin:
    case TLvTag::Function:
    case TLvTag::FunctionRef:
    case TLvTag::Ref:
    case TLvTag::Pair:
    case TLvTag::List:
    case TLvTag::ListChain:
      value_ = source->value_;
      break;
    case TLvTag::Sym:
      // The value area may still hold bits of another kind. Clearing it makes SetValue see a
      // symbol without a value, with nothing to compare or to drop.
      value_.links.car = nullptr;
      SetValue(source);
      break;
    case TLvTag::Type:
      value_.integer = source->value_.integer;
      break;
    case TLvTag::File:
      value_ = source->value_;
      ShareFile(*source);
      break;
    default:
      break;
  }
  NoteChange();
}

double TLvCell::AsFloatOfOtherTags(const TLvCell* cell) {
  if (cell == nullptr) return 0.0;
  switch (cell->tag_) {
    case TLvTag::T:
      return 1.0;
    case TLvTag::Error:
      return cell->value_.integer;
    case TLvTag::Sym:
      // A symbol may lead to another symbol, so the stack is checked before each further step.
      CheckStackDepth();
      // A symbol copy has a target number where the links would be, so its value can be reached
      // only by name.
      return AsFloat(cell->Has(kSymbolCopy) ? ResolveByName(*cell) : cell->value_.links.car);
    default:
      return 0.0;
  }
}

std::int32_t TLvCell::AsInteger(const TLvCell* cell) {
  if (cell == nullptr) return 0;
  switch (cell->tag_) {
    case TLvTag::T:
      return 1;
    case TLvTag::Int:
    case TLvTag::Error:
      return cell->value_.integer;
    case TLvTag::Real: {
      const double rounded = std::nearbyint(cell->value_.real);  // half to even
      // Written as a negated range so that a NaN, for which both comparisons are false, is refused
      // too. 2.5 gives 2, 3.5 gives 4, and 3e9 throws.
      if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
            rounded <= std::numeric_limits<std::int32_t>::max()))
        throw ELispRangeError();
      return static_cast<std::int32_t>(rounded);
    }
    case TLvTag::Sym:
      CheckStackDepth();
      return AsInteger(cell->Has(kSymbolCopy) ? ResolveByName(*cell) : cell->value_.links.car);
    default:
      return 0;
  }
}

// None, NIL, a zero number, an empty string and an empty list are false. A symbol is judged by its
// value. Tags without a case, Pair and Ref among them, are false.
bool TLvCell::IsTrue(const TLvCell* cell) {
  if (cell == nullptr) return false;
  switch (cell->tag_) {
    case TLvTag::T:
      return true;
    case TLvTag::Int:
    case TLvTag::Error:
      return cell->value_.integer != 0;
    case TLvTag::Real:
      return cell->value_.real != 0.0;
    case TLvTag::Str:
    case TLvTag::Builtin:
    case TLvTag::Command:
    case TLvTag::Function:
      return !cell->name_.empty();
    case TLvTag::Sym:
      CheckStackDepth();
      return IsTrue(cell->Has(kSymbolCopy) ? ResolveByName(*cell) : cell->value_.links.car);
    case TLvTag::List:
    case TLvTag::ListChain:
      return ListLength(cell) > 0;
    default:
      return false;
  }
}

// Adds into this cell, so the caller must own it. An integer stays one only while the operand is
// an integer too: 2 + 3 leaves 5, and 2 + 0.5 turns the cell into the real 2.5. Cells that hold no
// number are left unchanged.
void TLvCell::AddNumber(const TLvCell& operand) {
  if (IsShared()) return;
  if (tag_ == TLvTag::Int || tag_ == TLvTag::Error) {
    if (operand.tag_ == TLvTag::Int) {
      SetInt(CheckedInt(std::int64_t{value_.integer} + operand.value_.integer));
    } else {
      SetReal(CheckedResult(value_.integer + AsFloat(&operand)));
    }
  } else if (tag_ == TLvTag::Real) {
    value_.real = CheckedResult(value_.real + AsFloat(&operand));
  }
}

void TLvCell::SubtractNumber(const TLvCell& operand) {
  if (IsShared()) return;
  if (tag_ == TLvTag::Int || tag_ == TLvTag::Error) {
    if (operand.tag_ == TLvTag::Int) {
      SetInt(CheckedInt(std::int64_t{value_.integer} - operand.value_.integer));
    } else {
      SetReal(CheckedResult(value_.integer - AsFloat(&operand)));
    }
  } else if (tag_ == TLvTag::Real) {
    value_.real = CheckedResult(value_.real - AsFloat(&operand));
  }
}

void TLvCell::MultiplyNumber(const TLvCell& operand) {
  if (IsShared()) return;
  // Turns an integer into a real so that the next line applies to it: 3 times 4 leaves 12.0.
  // Integer overflow cannot occur this way, only an infinite result.
  if (tag_ == TLvTag::Int) SetReal(value_.integer);
  if (tag_ == TLvTag::Real) value_.real = CheckedResult(value_.real * AsFloat(&operand));
}

void TLvCell::DivideNumber(const TLvCell& operand) {
  if (IsShared()) return;
  // Division is done in reals as well: 7 by 2 leaves 3.5.
  if (tag_ == TLvTag::Int) SetReal(value_.integer);
  if (tag_ != TLvTag::Real) return;
  const double divisor = AsFloat(&operand);
  if (divisor == 0.0) {
    // 0 or a NaN divided by 0 is an invalid operation; 5 divided by 0 is a division by zero.
    throw value_.real == 0.0 || std::isnan(value_.real) ? ELispFloatFault::InvalidOperation()
                                                        : ELispFloatFault::ZeroDivide();
  }
  value_.real = CheckedResult(value_.real / divisor);
}

TLvCell* TLvCell::Increment() {
  // A shared cell comes back with its old number, so a caller that needs the sum must pass a cell
  // of its own.
  if (IsShared()) return this;
  if (tag_ == TLvTag::Int) {
    value_.integer = CheckedInt(std::int64_t{value_.integer} + 1);
  } else if (tag_ == TLvTag::Real) {
    value_.real = CheckedResult(value_.real + 1.0);
  }
  return this;
}

// Puts a copy of the item at the end of the list, after turning NIL into a list. Each call walks
// the whole chain, so building a long list this way takes time that grows with the square of its
// length.
void TLvCell::Append(const TLvCell* item) {
  if (IsShared()) return;
  TLvCell* last = this;
  if (tag_ == TLvTag::Nil) {
    tag_ = TLvTag::List;
    ClearValue();
    NoteChange();
  } else if (tag_ == TLvTag::List) {
    while (last->value_.links.cdr != nullptr) {
      // A link that another list holds too is replaced by a private copy before it is followed, or
      // the new element would show up in that list as well.
      last->value_.links.cdr = Unshared(last->value_.links.cdr, *this);
      last = last->value_.links.cdr;
    }
  } else if (tag_ != TLvTag::ListChain) {
    return;
  }
  // A list just made from NIL has a first link without an element, which takes the item itself.
  // Otherwise the item needs a new link.
  if (last->value_.links.car != nullptr) {
    TLvCell* chain = NewPart(*this);
    chain->tag_ = TLvTag::ListChain;
    last->value_.links.cdr = chain;
    last = chain;
  }
  last->value_.links.car = nullptr;
  if (item == nullptr) return;
  TLvCell* copy = NewPart(*this);
  CopyCell(manager_, item, copy);
  last->value_.links.car = copy;
}

// Copies a cell's name, tag and value area into another; the parts of a
// list, pair or function are left to the caller. Reads the whole source
// before writing, so a cell may be copied onto itself.
void TLvCell::CopyOwnFields(const TLvCell& from, TLvCell& to) {
  const ValueArea value = from.value_;
  const TLvTag tag = from.tag_;
  // A symbol is copied as the number of its value cell and not as a pointer, so the copy has no
  // hold on that cell.
  const std::uint64_t target = tag == TLvTag::Sym || tag == TLvTag::Ref ? from.ReferenceTarget() : 0;
  to.tag_ = tag;  // before the name, which is recorded by tag
  if (!(from.name_.empty() && to.name_.empty())) {
    to.ForgetTextIndex();
    to.AssignName(from.name_);
    to.NoteName();
  }
  if (tag == TLvTag::Function) to.NoteFunction();
  // Tells later readers that the value area of a symbol holds a number. Without the flag
  // ReferenceTarget would follow that number as a pointer.
  to.Set(kSymbolCopy, tag == TLvTag::Sym);
  switch (tag) {
    case TLvTag::Pair:
    case TLvTag::List:
    case TLvTag::ListChain:
    case TLvTag::Function:
    case TLvTag::FunctionRef:  // a reference is resolved by its name at every use
      // The source's links must not stay in the copy; CopyStructure sets the new ones afterwards.
      to.ClearValue();
      break;
    case TLvTag::Sym:
    case TLvTag::Ref:
      to.value_.target = target;
      break;
    case TLvTag::File:
      to.value_ = value;
      to.ShareFile(from);
      break;
    default:
      to.value_ = value;
      break;
  }
  to.NoteChange();
}

// Parts go into the destination's own pool, so no manager is needed here.
void TLvCell::CopyGenerally(const TLvCell& source, TLvCell& destination, TLowerParts lowerParts,
                            TSharedCopies* shared) {
  if (!source.HasLinks()) {
    CopyOwnFields(source, destination);
  } else if (shared != nullptr) {
    CopyStructure(source, destination, lowerParts, *shared);
  } else {
    // Without a table from the caller, repeated parts are recognised within this one copy only.
    TSharedCopies own;
    CopyStructure(source, destination, lowerParts, own);
  }
}

// Each source is known by its serial as well: a cell made anew where one
// went is another list.
struct TLvCell::TSharedCopies::TMade {
  struct TCopy {
    std::uint64_t sourceSerial;
    TLvCell* copy;
  };
  std::unordered_map<const TLvCell*, TCopy> copies;
};

void TLvCell::TSharedCopies::TMadeDeleter::operator()(TMade* made) const { delete made; }

// Out of line: the loop that copies stays small.
[[gnu::noinline]] TLvCell* TLvCell::TSharedCopies::Taken(const TLvCell& part, std::int32_t poolId) {
  if (!made_) return nullptr;
  const auto made = made_->copies.find(&part);
  if (made == made_->copies.end()) return nullptr;
  TLvCell* copy = made->second.copy;
  // A finished copy is handed out only while the source is still the same cell, the copy lies in
  // the wanted pool and its owner count has room. Otherwise the caller makes another copy.
  if (made->second.sourceSerial != part.serial_ || copy->poolId_ != poolId ||
      copy->extraOwners_ == std::numeric_limits<std::uint16_t>::max())
    return nullptr;
  ++copy->extraOwners_;
  copy->everShared_ = true;
  return copy;
}

[[gnu::noinline]] void TLvCell::TSharedCopies::Note(const TLvCell& part, TLvCell& copy) {
  if (!made_) made_.reset(new TMade);
  // Replaces an older entry for the same address, which may belong to a cell that has since been
  // made anew.
  made_->copies[&part] = {part.serial_, &copy};
}

// Copies an item into the temporary pool, but gives a list or pair it has met before the same copy
// again, with one more owner. Numbers and strings are copied each time.
TLvCell* TLvCell::TSharedCopies::TempCopy(TLvCellMemoryManager& manager, const TLvCell& item) {
  constexpr TLvTypeSet kLinks = TypeSet(TLvTag::Pair, TLvTag::List, TLvTag::ListChain);
  const bool list = (TagBit(item.tag_) & kLinks) != 0;
  if (list)
    if (TLvCell* made = Taken(item, manager.TempPool().Id())) return made;
  TLvCell* copy = manager.NewTempCell(TLvTag::Nil);
  if (CopiesPlainly(item, *copy)) {
    copy->CopyPlainly(item);
  } else {
    CopyGenerally(item, *copy, TLowerParts::kCopied, this);
  }
  if (list) Note(item, *copy);
  return copy;
}

// Registers one more holder of a temporary list or pair. The count covers owners beyond the first,
// so 0 means one holder and 1 means two. On false the caller must not keep the cell as shared and
// has to copy it.
bool TLvCell::AddOwner() {
  constexpr TLvTypeSet kLinks = TypeSet(TLvTag::Pair, TLvTag::List, TLvTag::ListChain);
  if ((TagBit(tag_) & kLinks) == 0 || poolId_ < kFirstTempPoolId || IsShared() ||
      extraOwners_ == std::numeric_limits<std::uint16_t>::max())
    return false;
  ++extraOwners_;
  everShared_ = true;
  return true;
}

// Copies a cell and then decides for each of its two links: share the source's part, reuse a copy
// already made, or make a new cell. A new cell without links is filled at once; one with links
// waits on the work list. For (1 2) the root is copied, the 1 is filled at once, and the second
// link is taken up in the next turn.
void TLvCell::CopyStructure(const TLvCell& source, TLvCell& destination, TLowerParts lowerParts,
                            TSharedCopies& shared) {
  // Iterative, so that a long list never deepens the stack.
  const TWorkList<std::pair<const TLvCell*, TLvCell*>> workList;
  auto& work = workList.Items();
  const TLvCell* from = &source;
  TLvCell* to = &destination;
  // Every part goes into the destination's pool: found once, not per part.
  TLvCellPool* pool = destination.Pool();
  // A part that several links hold is made once and shared as it was.
  // Free-standing copies own each part alone.
  const std::int32_t poolId = pool != nullptr ? pool->Id() : 0;
  while (true) {
    const TLvCell* car = from->HasLinks() ? from->value_.links.car : nullptr;
    const TLvCell* cdr = from->HasLinks() ? from->value_.links.cdr : nullptr;
    // Has to stand between reading the links and setting them: it clears the links of the
    // destination, which may be the source itself.
    CopyOwnFields(*from, *to);
    for (auto [part, field] : {std::pair{car, &Links::car}, std::pair{cdr, &Links::cdr}}) {
      if (part == nullptr) continue;
      if (SharesInto(*part, *to, lowerParts)) {
        // Within one level the part counts its owners; an argument's part of
        // a level below stays its own level's alone.
        if (part->poolId_ == to->poolId_) ++const_cast<TLvCell*>(part)->extraOwners_;
        const_cast<TLvCell*>(part)->everShared_ = true;
        to->value_.links.*field = const_cast<TLvCell*>(part);
        continue;
      }
      // Only a part with several owners is looked up and noted, so an ordinary tree does not need
      // the table.
      const bool sharedPart = part->extraOwners_ > 0 && pool != nullptr;
      if (sharedPart) {
        if (TLvCell* made = shared.Taken(*part, poolId)) {
          to->value_.links.*field = made;
          continue;
        }
      }
      TLvCell* copy = pool != nullptr ? pool->NewCell(TLvTag::Nil) : to->NewPart(destination);
      to->value_.links.*field = copy;
      // Noted before it is filled, so another link to the same part finds the copy while its own
      // parts still wait on the work list.
      if (sharedPart) shared.Note(*part, *copy);
      // A number or string element, the usual one, needs no turn of the work list.
      if (part->HasLinks()) {
        work.emplace_back(part, copy);
      } else if (CopiesPlainly(*part, *copy)) {
        copy->CopyPlainly(*part);
      } else {
        CopyOwnFields(*part, *copy);
      }
    }
    if (work.empty()) return;
    std::tie(from, to) = work.back();
    work.pop_back();
  }
}

bool TLvCell::SharesInto(const TLvCell& part, const TLvCell& parent, TLowerParts lowerParts) {
  constexpr TLvTypeSet kLinks = TypeSet(TLvTag::Pair, TLvTag::List, TLvTag::ListChain);
  // A function defined by a function's body shares that body's forms, which
  // no evaluation changes: a defun in a recursion costs a few cells a call.
  const bool withinFunctions = part.poolId_ == kFunctionPoolId && parent.poolId_ == kFunctionPoolId;
  const bool intoTemporary = parent.poolId_ >= kFirstTempPoolId;
  // These conditions hold for every kind of sharing: a list or pair of the same manager, not
  // marked, not released and not a symbol's bound value. A negative pool id passes only between
  // two cells of the function pool. For a temporary parent the caller must also have asked for
  // kBelowCall.
  if ((TagBit(part.tag_) & kLinks) == 0 || part.manager_ == nullptr || part.manager_ != parent.manager_ ||
      (part.poolId_ < 0 && !withinFunctions) || (intoTemporary && lowerParts != TLowerParts::kBelowCall) ||
      part.mark_ != 0 || part.Has(kReleased) || part.Has(kBoundValue) || parent.Has(kReleased))
    return false;
  // What the levels below the returning call's hold outlives the call's
  // result, unless a running loop's pass may destroy it (rules R5 and R8).
  if (intoTemporary)
    return part.poolId_ < part.manager_->HeapLevelCount() - 1 && part.serial_ < part.manager_->LoopsBegan();
  // A level below outlives the copy, but its variable may be bound anew while
  // the copy lives: only what no running loop's passes can destroy is shared
  // (rules R3 and R8 of MEMORY.md).
  if (part.poolId_ < parent.poolId_)
    return lowerParts == TLowerParts::kShared || part.serial_ < part.manager_->LoopsBegan();
  // Within one level the count must have room for another owner; at 65535 extra owners the part is
  // copied instead.
  return part.poolId_ == parent.poolId_ && part.extraOwners_ < std::numeric_limits<std::uint16_t>::max();
}

// Returns a link that this cell may write to; the caller must store it in place of the old one. A
// link of this level with a single owner is returned as it is. Otherwise this cell gives up its
// share, so a count of 1 falls to 0, and gets a copy. A link of another level was not counted, so
// no count is lowered for it.
TLvCell* TLvCell::Unshared(TLvCell* link, TLvCell& owner) {
  if (link == nullptr) return link;
  const bool ownLevel = link->poolId_ == poolId_;
  if (ownLevel && link->extraOwners_ == 0) return link;
  if (ownLevel) --link->extraOwners_;
  TLvCell* copy = NewPart(owner);
  CopyCell(manager_, link, copy);
  return copy;
}

// Both halves are copied into temporaries of the pair, so the given cells do not become its parts
// themselves.
TLvCell* MakePair(TLvCellMemoryManager& manager, const TLvCell* a, const TLvCell* b) {
  TLvCell* pair = manager.NewTempCell(TLvTag::Pair);
  TLvCell* first = manager.NewTempCell(TLvTag::Nil);
  CopyCell(&manager, a, first);
  TLvCell* second = manager.NewTempCell(TLvTag::Nil);
  CopyCell(&manager, b, second);
  pair->SetCar(first);
  pair->SetCdr(second);
  return pair;
}

TLvCell* MakeList(TLvCellMemoryManager& manager, const std::vector<const TLvCell*>& cells) {
  // No cells give none and not an empty list cell.
  if (cells.empty()) return nullptr;
  TLvCell* head = nullptr;
  TLvCell* last = nullptr;
  for (const TLvCell* cell : cells) {
    TLvCell* element = manager.NewTempCell(TLvTag::Nil);
    // Assign ignores a missing cell, so the element made for it stays NIL. For a list it takes
    // over the links, so the new element leads to the given list's parts.
    element->Assign(cell);
    if (cell != nullptr) element->SetName(cell->Name());
    TLvCell* link =
        head == nullptr ? manager.NewTempCell(TLvTag::List) : manager.NewTempCell(TLvTag::ListChain);
    link->SetCar(element);
    if (head == nullptr) {
      head = link;
    } else {
      last->SetCdr(link);
    }
    last = link;
  }
  return head;
}

TLvCell* CellsEqual(TLvCellMemoryManager& manager, const TLvCell* a, const TLvCell* b,
                    const TLvCell* tolerance) {
  if (a == nullptr && b == nullptr) return TLvCell::SharedTrue();
  // A single missing value is compared as NIL, so none and NIL are equal.
  if (a == nullptr) a = manager.NewTempCell(TLvTag::Nil);
  if (b == nullptr) b = manager.NewTempCell(TLvTag::Nil);
  TLvCell* const yes = TLvCell::SharedTrue();
  if (tolerance != nullptr) {
    CheckOperand("EQUAL", tolerance, kNumberTypes);
    switch (a->Tag()) {
      case TLvTag::Nil:
        return b->IsType(TLvTag::Nil) ? yes : nullptr;
      case TLvTag::T:
        return b->IsType(TLvTag::T) ? yes : nullptr;
      case TLvTag::Int: {
        // The second value is rounded to an integer first. 10 and 12 at a tolerance of 2 give -2,
        // then 2, and are equal. Both steps are checked, because the absolute value of -2147483648
        // does not fit 32 bits.
        std::int64_t difference = CheckedInt(std::int64_t{TLvCell::AsInteger(a)} - TLvCell::AsInteger(b));
        difference = CheckedInt(std::llabs(difference));
        return difference <= TLvCell::AsInteger(tolerance) ? yes : nullptr;
      }
      case TLvTag::Real:
        return std::fabs(TLvCell::AsFloat(a) - TLvCell::AsFloat(b)) <= TLvCell::AsFloat(tolerance) ? yes
                                                                                                   : nullptr;
      case TLvTag::Str:
        // With a tolerance of any size strings are compared without regard to case; without one
        // they must match exactly.
        return EqualsIgnoringCase(TLvCell::PrintString(a), TLvCell::PrintString(b)) ? yes : nullptr;
      default:
        break;
    }
  } else {
    if (a->Tag() != b->Tag()) return nullptr;
    switch (a->Tag()) {
      case TLvTag::Nil:
      case TLvTag::T:
        return yes;
      case TLvTag::Int:
        return a->IntValue() == b->IntValue() ? yes : nullptr;
      case TLvTag::Real:
        return a->RealValue() == b->RealValue() ? yes : nullptr;
      case TLvTag::Str:
        return TLvCell::PrintString(a) == TLvCell::PrintString(b) ? yes : nullptr;
      default:
        break;
    }
  }
  switch (a->Tag()) {
    case TLvTag::Ref:
      // With a tolerance the tags have not been compared yet, so SameReference tests the tag of
      // the second value too.
      return TLvCell::SameReference(*a, *b) ? yes : nullptr;
    case TLvTag::Pair:
    case TLvTag::Type:
      // Compared by printed form, so a tolerance does not reach the halves of a pair.
      return TLvCell::PrintString(a) == TLvCell::PrintString(b) ? yes : nullptr;
    case TLvTag::List:
    case TLvTag::ListChain:
      return ListsEqual(manager, a, b, tolerance) ? yes : nullptr;
    default:
      return nullptr;
  }
}

bool ListsEqual(TLvCellMemoryManager& manager, const TLvCell* a, const TLvCell* b, const TLvCell* tolerance) {
  if (a == nullptr && b == nullptr) return true;
  if (a == nullptr || b == nullptr) return false;
  // Equal lengths let the loop below compare element by element without leaving a rest on either
  // side. The tolerance applies to each element: at 0.1, (1.0 2.0) equals (1.05 2.0).
  if (ListLength(a) != ListLength(b)) return false;
  // Nested lists come back here through CellsEqual, one step deeper for each level of nesting.
  CheckStackDepth();
  for (; a != nullptr && b != nullptr; a = TLvCell::Cdr(a), b = TLvCell::Cdr(b)) {
    if (CellsEqual(manager, TLvCell::Car(a), TLvCell::Car(b), tolerance) == nullptr) return false;
  }
  return true;
}

// Removes the residue of floating-point calculation: the computed sine of pi, about 1.2e-16,
// becomes 0.0. The bound is strict, so 1e-14 itself is kept.
double ZeroIfTiny(double x) { return std::fabs(x) < 1e-14 ? 0.0 : x; }

}  // namespace zo
