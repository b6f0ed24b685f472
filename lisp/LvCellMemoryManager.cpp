#include "lisp/LvCellMemoryManager.h"

#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvText.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

namespace zo {
namespace {

bool collectionSuspended = false;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TLvCellMemoryManager::THold::THold(TLvCellMemoryManager& manager, TKind kind)
    : manager_(manager), kind_(kind) {
  ++manager_.holds_;
}

TLvCellMemoryManager::THold::~THold() {
  if (--manager_.holds_ != 0) return;
  manager_.ForgetAllDroppedValues();
  if (kind_ == kOperation) manager_.ReleaseRetired();
}

TLvCellMemoryManager::TLvCellMemoryManager(TLvLispCore& core)
    : core_(core),
      arena_(sizeof(TLvCell)),
      scratchArena_(sizeof(TLvCell)),
      builtinPool_(*this, kBuiltinPoolId),
      externalPool_(*this, kExternalPoolId),
      typePool_(*this, kTypePoolId),
      functionPool_(*this, kFunctionPoolId),
      commandPool_(*this, kCommandPoolId),
      readerPool_(*this, kReaderPoolId) {
  PushHeap();
  PushTempPool();
}

TLvCellMemoryManager::~TLvCellMemoryManager() {
  // Nothing runs any more: the pools destroy their cells at once, which
  // needs no memory, however little is left.
  ReleaseRetired();
  commandPool_.Clear();
  functionPool_.Clear();
  typePool_.Clear();
  builtinPool_.Clear();
  externalPool_.Clear();
  readerPool_.Clear();
  for (std::size_t level = openLevels_; level-- > 0;) levels_[level]->Clear();
  DropKeptLevels();
  for (auto& pool : tempPools_) pool->Clear();
  tokenizerCache_.clear();
  readerResetPending_ = false;
}

void TLvCellMemoryManager::Reset() {
  THold hold(*this);
  ForgetAllDroppedValues();
  for (std::size_t level = openLevels_; level-- > 0;) levels_[level]->Clear();
  DropKeptLevels();
  for (auto& pool : tempPools_) pool->Clear();
  tokenizerCache_.clear();
  formTexts_.clear();
}

TLvCellPool* TLvCellMemoryManager::PoolById(int id) {
  switch (id) {
    case kFunctionPoolId:
      return &functionPool_;
    case kExternalPoolId:
      return &externalPool_;
    case kBuiltinPoolId:
      return &builtinPool_;
    case kTypePoolId:
      return &typePool_;
    case kCommandPoolId:
      return &commandPool_;
    case kReaderPoolId:
      return &readerPool_;
    default:
      break;
  }
  if (id >= 0 && id < HeapLevelCount()) return levels_[static_cast<std::size_t>(id)].get();
  if (id >= kFirstTempPoolId && id - kFirstTempPoolId < TempPoolCount())
    return tempPools_[static_cast<std::size_t>(id - kFirstTempPoolId)].get();
  return nullptr;
}

TLvCellPool& TLvCellMemoryManager::HeapLevel(int level) {
  if (level < 0 || level >= HeapLevelCount()) throw std::out_of_range("no such heap level");
  return *levels_[static_cast<std::size_t>(level)];
}

void TLvCellMemoryManager::PushHeap() {
  if (openLevels_ < levels_.size()) levels_[openLevels_]->DropKept();
  PushCallLevel();
}

void TLvCellMemoryManager::DropKeptLevels() {
  for (std::size_t level = openLevels_; level < levels_.size(); ++level) levels_[level]->DropKept();
}

void TLvCellMemoryManager::RaisePopHeapError() { RaiseLispError("Errore PopHeap su CMM.", nullptr); }

void TLvCellMemoryManager::PopHeap() {
  if (openLevels_ < 2) RaisePopHeapError();
  THold hold(*this);
  recordedLevels_ = std::min(recordedLevels_, --openLevels_);
  ForgetDroppedValues(*levels_[openLevels_]);
  levels_[openLevels_]->Clear();
}

void TLvCellMemoryManager::PushTempPool() {
  tempPools_.push_back(std::make_unique<TLvCellPool>(*this, kFirstTempPoolId + TempPoolCount()));
}

TLvCell* TLvCellMemoryManager::NewCell(TLvTag tag) {
  switch (tag) {
    case TLvTag::Builtin:
      return builtinPool_.NewCell(tag);
    case TLvTag::External:
      return externalPool_.NewCell(tag);
    case TLvTag::Command:
      return commandPool_.NewCell(tag);
    case TLvTag::Function:
      return functionPool_.NewCell(tag);
    case TLvTag::Type:
      return typePool_.NewCell(tag);
    default:
      return TopLevel().NewCell(tag);
  }
}

TLvCell* TLvCellMemoryManager::NewGlobalCell(TLvTag tag) {
  return tag == TLvTag::Sym ? levels_.front()->NewCell(tag) : NewCell(tag);
}

TLvCell* TLvCellMemoryManager::NewReaderCell(TLvTag tag) { return readerPool_.NewCell(tag); }

TLvCell* TLvCellMemoryManager::NewFunctionCell(TLvTag tag) { return functionPool_.NewCell(tag); }

TLvCell* TLvCellMemoryManager::NewCellInPool(int poolId, TLvTag tag) {
  if (poolId == kNoPool) return new TLvCell(tag, nullptr, kNoPool);
  TLvCellPool* pool = PoolById(poolId);
  return pool != nullptr ? pool->NewCell(tag) : nullptr;
}

TLvCell* TLvCellMemoryManager::FindSymbol(std::string_view name, TLvTypeSet flags) {
  if (name.empty() || (name.size() == 3 && SameName(name, "NIL")) ||
      (name.size() == 1 && (name[0] == 'T' || name[0] == 't')))
    return nullptr;
  if (IsDigit(name.front()) && name != "1+" && name != "1-") return nullptr;
  const std::uint32_t hash = TLvNameIndex::Hash(name);
  if (name.front() == '$' || name.back() == '$')
    return levels_.front()->FindSymbol(name, hash, TagBit(TLvTag::Sym));
  const auto selects = [flags](TLvTypeSet bits) { return (flags & (bits | kAnyTag)) != 0; };
  TLvCell* found = nullptr;
  if (selects(TagBit(TLvTag::Builtin)) &&
      (found = builtinPool_.FindSymbol(name, hash, TagBit(TLvTag::Builtin))) != nullptr)
    return found;
  // A longer name with a sign in front is a signed number.
  if (name.size() > 1 && (name.front() == '+' || name.front() == '-')) return nullptr;
  constexpr TLvTypeSet kOtherFixedPools =
      TypeSet(TLvTag::External, TLvTag::Type, TLvTag::Function, TLvTag::FunctionRef, TLvTag::Command);
  if (selects(kOtherFixedPools) && (found = FindInOtherFixedPools(name, hash, flags)) != nullptr)
    return found;
  if (!selects(TypeSet(TLvTag::Sym, TLvTag::Ref))) return nullptr;
  // Most lookups find a variable of the running function, indexed in the top level.
  if ((found = levels_[openLevels_ - 1]->FindIndexed(name, hash, flags)) != nullptr) return found;
  // A lookup of any tag may find a string by its text, which no record holds.
  if ((flags & kAnyTag) != 0) {
    for (std::size_t level = openLevels_; level-- > 0;)
      if ((found = levels_[level]->FindSymbol(name, hash, flags)) != nullptr) return found;
    return nullptr;
  }
  return FindPastTopLevel(name, hash, flags);
}

TLvCell* TLvCellMemoryManager::FindPastTopLevel(std::string_view name, std::uint32_t hash, TLvTypeSet flags) {
  // The levels not recorded, when they are a few small ones, are left so
  // when no cell of them bears the name: recorded, they could not answer. A
  // call that reads globals, or a leaf of a recursion whose callers are
  // recorded, then records nothing.
  if (recordedLevels_ < openLevels_ && !UnrecordedLevelsLackName(name)) RecordLevelNames();
  const TLvLevelsOfName::TLevels* levels = levelsOfName_.Find(hash);
  if (levels == nullptr) return nullptr;
  // A level whose cells of the name are no variables has none for a lookup
  // of variables to find: searched, it was scanned whole at every miss.
  const bool variablesOnly = flags == TagBit(TLvTag::Sym);
  for (auto entry = levels->rbegin(); entry != levels->rend(); ++entry) {
    TLvCellPool& level = *levels_[TLvLevelsOfName::LevelOf(*entry)];
    TLvCell* found = variablesOnly && !TLvLevelsOfName::HoldsVariable(*entry) ? level.FindIndexedOnly(name, hash, flags)
                                                                               : level.FindSymbol(name, hash, flags);
    if (found != nullptr) return found;
  }
  return nullptr;
}

void TLvCellMemoryManager::NoteLevelName(int level, std::uint32_t hash, bool variable) {
  const auto number = static_cast<std::uint32_t>(level);
  // A cell of a closed level, released but still being written, names nothing.
  if (number >= openLevels_) return;
  TLvLevelsOfName::TLevels& levels = levelsOfName_.Get(hash);
  const std::uint32_t entry = TLvLevelsOfName::Entry(number, variable);
  // A level listed keeps the name's entry; a variable of it marks the entry for good.
  if (!levels.empty() && TLvLevelsOfName::LevelOf(levels.back()) == number) {
    levels.back() |= entry;
    return;
  }
  // Usually the level is the top one, above every level listed.
  if (levels.empty() || TLvLevelsOfName::LevelOf(levels.back()) < number) {
    levels.push_back(entry);
  } else {
    const auto at = std::ranges::lower_bound(levels, number, {}, TLvLevelsOfName::LevelOf);
    if (at != levels.end() && TLvLevelsOfName::LevelOf(*at) == number) {
      *at |= entry;
      return;
    }
    levels.insert(at, entry);
  }
  levels_[number]->levelNames_.push_back(hash);
}

bool TLvCellMemoryManager::UnrecordedLevelsLackName(std::string_view name) const {
  constexpr std::size_t kLevelsSearched = 4;
  if (recordedLevels_ == 0 || openLevels_ - recordedLevels_ > kLevelsSearched) return false;
  for (std::size_t level = recordedLevels_; level < openLevels_; ++level)
    if (!levels_[level]->FewCellsNoneNamed(name)) return false;
  return true;
}

void TLvCellMemoryManager::RecordLevelNames() {
  for (; recordedLevels_ < openLevels_; ++recordedLevels_) {
    const auto level = static_cast<int>(recordedLevels_);
    for (const TLvCell* cell : levels_[recordedLevels_]->Slots())
      if (cell != nullptr && !cell->Name().empty() && cell->NamesVariable())
        NoteLevelName(level, TLvNameIndex::Hash(cell->Name()), cell->IsVariable());
  }
}

void TLvCellMemoryManager::ForgetTempFunction(TLvCell& cell) {
  cell.Set(TLvCell::kTempFunction, false);
  const auto at = std::find(tempFunctions_.begin(), tempFunctions_.end(), &cell);
  if (at != tempFunctions_.end()) {
    *at = tempFunctions_.back();
    tempFunctions_.pop_back();
  }
}

void TLvCellMemoryManager::ForgetTempFunctions(int poolId) {
  std::erase_if(tempFunctions_, [poolId](TLvCell* cell) {
    if (cell->PoolId() != poolId) return false;
    cell->Set(TLvCell::kTempFunction, false);
    return true;
  });
}

void TLvCellMemoryManager::ForgetLevelNames(TLvCellPool& level) {
  if (level.levelNames_.empty()) return;
  const auto number = static_cast<std::uint32_t>(level.Id());
  for (const std::uint32_t hash : level.levelNames_) {
    TLvLevelsOfName::TLevels* levels = levelsOfName_.Find(hash);
    if (levels == nullptr) continue;
    if (!levels->empty() && TLvLevelsOfName::LevelOf(levels->back()) == number) {
      levels->pop_back();
    } else if (const auto at = std::ranges::lower_bound(*levels, number, {}, TLvLevelsOfName::LevelOf);
               at != levels->end() && TLvLevelsOfName::LevelOf(*at) == number) {
      levels->erase(at);
    }
  }
  level.levelNames_.clear();
}

TLvCell* TLvCellMemoryManager::FindInOtherFixedPools(std::string_view name, std::uint32_t hash,
                                                     TLvTypeSet flags) {
  const auto selects = [flags](TLvTypeSet bits) { return (flags & (bits | kAnyTag)) != 0; };
  TLvCell* found = nullptr;
  if (selects(TagBit(TLvTag::External)) &&
      (found = externalPool_.FindSymbol(name, hash, TagBit(TLvTag::External))) != nullptr)
    return found;
  if (selects(TagBit(TLvTag::Type)) &&
      (found = typePool_.FindSymbol(name, hash, TagBit(TLvTag::Type))) != nullptr)
    return found;
  if (selects(TypeSet(TLvTag::Function, TLvTag::FunctionRef)) &&
      (found = functionPool_.FindSymbol(name, hash, TagBit(TLvTag::Function))) != nullptr)
    return found;
  if (selects(TagBit(TLvTag::Command)) &&
      (found = commandPool_.FindSymbol(name, hash, TagBit(TLvTag::Command))) != nullptr)
    return found;
  return nullptr;
}

TLvCell* TLvCellMemoryManager::FindSymbolFlat(std::string_view name, TLvTypeSet flags) {
  TLvCell* found = nullptr;
  if ((flags & TypeSet(TLvTag::Sym, TLvTag::Ref)) != 0 &&
      (found = TopLevel().FindSymbol(name, TypeSet(TLvTag::Sym, TLvTag::Ref))) != nullptr)
    return found;
  const std::pair<TLvTag, TLvCellPool*> fixedPools[] = {{TLvTag::Builtin, &builtinPool_},
                                                        {TLvTag::External, &externalPool_},
                                                        {TLvTag::Type, &typePool_},
                                                        {TLvTag::Function, &functionPool_},
                                                        {TLvTag::Command, &commandPool_}};
  for (const auto& [tag, pool] : fixedPools)
    if ((flags & TagBit(tag)) != 0 && (found = pool->FindSymbol(name, TagBit(tag))) != nullptr) return found;
  return nullptr;
}

TLvCell* TLvCellMemoryManager::FindOrCreateGlobal(std::string_view name, TLvTag tag, bool create) {
  TLvCell* cell = FindSymbol(name, TagBit(tag));
  if (cell == nullptr && create) {
    cell = NewGlobalCell(tag);
    cell->SetName(name);
  }
  return cell;
}

TLvCell* TLvCellMemoryManager::FindOrCreateLocal(std::string_view name, TLvTag tag, bool create) {
  TLvCell* cell = FindSymbolFlat(name, TagBit(tag));
  if (cell == nullptr && create) {
    cell = NewCell(tag);
    cell->SetName(name);
  }
  return cell;
}

TLvCell* TLvCellMemoryManager::AllSymbols() {
  ForgetMappedLambda();
  TLvCell* head = NewTempCell(TLvTag::List);
  TLvCell* last = head;
  const auto add = [&](TLvCell* cell) {
    if (TLvCell::Car(last) != nullptr) {
      TLvCell* link = NewTempCell(TLvTag::ListChain);
      last->SetCdr(link);
      last = link;
    }
    last->SetCar(cell);
  };
  for (TLvCellPool* pool : {&builtinPool_, &externalPool_, &typePool_, &functionPool_, &commandPool_})
    for (TLvCell* cell : pool->Slots())
      if (cell != nullptr && !IsSetAside(cell)) add(cell);
  for (std::size_t level = 0; level < openLevels_; ++level)
    for (TLvCell* cell : levels_[level]->Slots())
      if (cell != nullptr) add(cell);
  return head;
}

void TLvCellMemoryManager::FreeCellAnywhere(TLvCell*& cell) {
  if (cell == nullptr || cell->IsShared()) return;
  if (cell->PoolId() == kNoPool) {
    // Parts belong to the free-standing cell they were made for.
    if (!cell->Has(TLvCell::kOwnedPart)) delete cell;
    cell = nullptr;
    return;
  }
  THold hold(*this);
  TLvCellPool* pool = cell->Pool();
  if (pool != nullptr) {
    pool->FreeCell(cell);
  } else {
    cell = nullptr;
  }
}

void TLvCellMemoryManager::MarkCell(TLvCell* cell, int mark) {
  if (cell == nullptr || cell->PoolId() < 0) return;
  if (TLvCellPool* pool = cell->Pool()) pool->MarkCell(cell, mark);
}

void TLvCellMemoryManager::Collect() {
  if (collectionSuspended) return;
  // A loop's pass destroys the temporaries it made when it ends: a pool
  // that holds nothing older is left to it, not retired cell by cell.
  const bool tempPoolLeftToPass = Held() && innermostPass_ != nullptr && innermostPass_->HoldsWholeTempPool();
  THold hold(*this);
  ForgetAllDroppedValues();
  std::vector<TLvCell*> leftoverVoids;
  examinedSlots_.resize(openLevels_);
  for (std::size_t level = 0; level < openLevels_; ++level)
    examinedSlots_[level] = levels_[level]->CollectGarbage(leftoverVoids);
  // Few collections find a void left over, so the lists are looked at only
  // then; those of one level may hold cells of another.
  std::vector<TLvCell*> heldLeftovers;
  if (!leftoverVoids.empty()) {
    TLvCellPool::THeldVoids heldVoids;
    for (std::size_t level = 0; level < openLevels_; ++level) levels_[level]->AddHeldVoidCells(heldVoids);
    for (TLvCell* cell : leftoverVoids) {
      TLvCellPool* pool = cell->Pool();
      if (pool == nullptr) continue;
      if (heldVoids.contains(cell)) {
        heldLeftovers.push_back(cell);
      } else {
        pool->FreeLeftover(cell);
      }
    }
  }
  for (std::size_t level = 0; level < openLevels_; ++level) levels_[level]->Compact(examinedSlots_[level]);
  // The list that holds such a void may go without a mark that tells.
  for (const TLvCell* cell : heldLeftovers)
    if (TLvCellPool* pool = cell->Pool()) pool->NoteChangedSlot(cell->Slot());
  if (!tempPoolLeftToPass) TempPool().Clear();
}

void TLvCellMemoryManager::ResetReaderPool() {
  THold hold(*this);
  readerPool_.Clear();
  readerPool_.SetLiveCount(0);
  tokenizerCache_.clear();
  formTexts_.clear();
  readerResetPending_ = false;
}

void TLvCellMemoryManager::ClearExternalFunctions() {
  THold hold(*this);
  externalPool_.Clear();
}

TLvCell* TLvCellMemoryManager::RegisterBuiltin(const TLvBuiltin& builtin, TLvLispCore& core) {
  TLvCell* cell = NewCell(TLvTag::Builtin);
  cell->SetName(UpperAscii(builtin.name));
  if (!builtin.help.empty()) cell->SetHelp(builtin.help);
  cell->value_.builtin = {&builtin, &core};
  FindSymbol(cell->Name(), TagBit(TLvTag::Builtin));
  return cell;
}

TLvCell* TLvCellMemoryManager::RegisterExternal(std::string_view name, std::string_view help,
                                                TLvExternalFunction function) {
  externalFunctions_.push_back(std::move(function));
  TLvCell* cell = NewCell(TLvTag::External);
  cell->SetName(UpperAscii(name));
  if (!help.empty()) cell->SetHelp(help);
  cell->value_.external = &externalFunctions_.back();
  FindSymbol(cell->Name(), TagBit(TLvTag::External));
  return cell;
}

TLvCell* TLvCellMemoryManager::DefineConstant(std::string_view name, std::string_view help, TLvCell* value) {
  const std::string key = UpperAscii(name);
  TLvCell* symbol = FindSymbol(key, TagBit(TLvTag::Sym));
  if (symbol == nullptr) {
    symbol = NewCell(TLvTag::Sym);
    symbol->SetName(key);
    if (!help.empty()) symbol->SetHelp(help);
  }
  if (TLvCell* old = symbol->Value()) old->Set(TLvCell::kBoundValue, false);
  symbol->value_.links.car = value;
  if (value != nullptr && !value->IsShared()) value->Set(TLvCell::kBoundValue, true);
  return symbol;
}

TLvCell* TLvCellMemoryManager::RegisterTypeName(std::string_view name, std::string_view help, TLvTag tag) {
  TLvCell* cell = FindOrCreateGlobal(UpperAscii(name), TLvTag::Type, true);
  if (!help.empty()) cell->SetHelp(help);
  cell->SetNamedTag(tag);
  return cell;
}

void TLvCellMemoryManager::NoteReaderLink(TLvCell& cell) {
  if (!cell.IsShared()) cell.Set(TLvCell::kReaderLinked, true);
}

const TLvCellMemoryManager::TLvCachedForm* TLvCellMemoryManager::FindCachedForm(const std::string& formText) {
  ApplyPendingReaderReset();
  const auto it = tokenizerCache_.find(formText);
  return it != tokenizerCache_.end() ? &it->second : nullptr;
}

void TLvCellMemoryManager::StoreCachedForm(const std::string& formText, TLvCell* chain,
                                           std::string remaining) {
  tokenizerCache_.emplace(formText, TLvCachedForm{chain, std::move(remaining)});
}

std::shared_ptr<const TLvCellMemoryManager::TLvFormTexts> TLvCellMemoryManager::FindFormTexts(
    std::string_view text) const {
  const auto it = formTexts_.find(text);
  return it != formTexts_.end() ? it->second : nullptr;
}

void TLvCellMemoryManager::StoreFormTexts(std::string_view text, TLvFormTexts forms) {
  // Rule formulas are short; a loaded file is read once.
  constexpr std::size_t kLongestRemembered = 16 * 1024;
  if (text.size() > kLongestRemembered) return;
  formTexts_.emplace(std::string(text), std::make_shared<const TLvFormTexts>(std::move(forms)));
}

void TLvCellMemoryManager::NoteDroppedValue(TLvCell& value) {
  // A function value is never marked; it is let go of all the same.
  if (Held() && value.poolId_ >= 0 && value.poolId_ < kFirstTempPoolId &&
      (value.mark_ == -1 || value.IsType(TLvTag::Function)))
    droppedValues_.push_back(&value);
}

void TLvCellMemoryManager::DestroyDroppedValues(std::size_t first, std::uint64_t firstSerial) {
  if (!Held() || first > droppedValues_.size()) return;
  auto kept = droppedValues_.begin() + static_cast<std::ptrdiff_t>(first);
  // The walks destroy together: a part two values reach is unlinked, not
  // gone, when the second walk reaches it.
  TDoomedCells doomed(*this);
  for (auto at = kept; at != droppedValues_.end(); ++at) {
    TLvCell* value = *at;
    if (value->serial_ < firstSerial) {
      *kept++ = value;
      continue;
    }
    // Bound again or freed some other way meanwhile: not this list's to destroy.
    if (value->Has(TLvCell::kReleased) || value->Has(TLvCell::kBoundValue) ||
        !(value->mark_ == -1 || value->IsType(TLvTag::Function)))
      continue;
    if (TLvCellPool* pool = value->Pool()) pool->DestroyUnreachable(value, firstSerial, doomed.Cells());
  }
  droppedValues_.erase(kept, droppedValues_.end());
}

void TLvCellMemoryManager::DestroyDroppedAtoms(std::size_t first, std::uint64_t firstSerial,
                                               const TLvCell* spared) {
  if (!Held() || first > droppedValues_.size()) return;
  constexpr TLvTypeSet kAtoms = TypeSet(TLvTag::Int, TLvTag::Real, TLvTag::Str);
  auto kept = droppedValues_.begin() + static_cast<std::ptrdiff_t>(first);
  for (auto at = kept; at != droppedValues_.end(); ++at) {
    TLvCell* value = *at;
    const bool own = value != spared && value->serial_ >= firstSerial && InTypeSet(value->tag_, kAtoms) &&
                     value->mark_ == -1 && !value->Has(TLvCell::kReleased) && !value->Has(TLvCell::kBoundValue);
    TLvCellPool* pool = own ? value->Pool() : nullptr;
    if (pool == nullptr) {
      *kept++ = value;
    } else {
      pool->DestroyUnreachable(value, firstSerial);
    }
  }
  droppedValues_.erase(kept, droppedValues_.end());
}

void TLvCellMemoryManager::DestroyRetired(std::size_t first, std::uint64_t firstSerial) {
  if (!Held() || first > released_.size()) return;
  auto kept = released_.begin() + static_cast<std::ptrdiff_t>(first);
  for (auto at = kept; at != released_.end(); ++at) {
    TLvCell* cell = *at;
    if (cell->serial_ < firstSerial || cell->poolId_ >= kFirstTempPoolId || cell->Has(TLvCell::kReaderLinked)) {
      *kept++ = cell;
    } else {
      DestroyCell(cell);
    }
  }
  released_.erase(kept, released_.end());
}

void TLvCellMemoryManager::DestroyRetiredTemporaries(std::size_t first, std::uint64_t firstSerial) {
  if (!Held() || first > releasedSlots_.size()) return;
  auto kept = releasedSlots_.begin() + static_cast<std::ptrdiff_t>(first);
  for (auto at = kept; at != releasedSlots_.end(); ++at) {
    bool keepsCells = false;
    for (TLvCell*& cell : *at) {
      if (cell == nullptr) continue;
      if (cell->serial_ < firstSerial || cell->poolId_ < kFirstTempPoolId || cell->Has(TLvCell::kReaderLinked)) {
        keepsCells = true;
        continue;
      }
      DestroyCell(cell);
      cell = nullptr;
      --releasedInSlots_;
    }
    if (!keepsCells) continue;
    if (kept != at) std::swap(*kept, *at);
    ++kept;
  }
  // A list whose cells are all gone serves the next temporary pool cleared,
  // which a loop that collects at each pass does at each pass.
  for (auto at = kept; at != releasedSlots_.end() && spareSlots_.size() < kMostSpareSlotLists; ++at)
    if (at->capacity() > 0 && at->capacity() <= kLongestSpareSlotList) spareSlots_.push_back(std::move(*at));
  releasedSlots_.erase(kept, releasedSlots_.end());
}

void TLvCellMemoryManager::ForgetAllDroppedValues() {
  droppedValues_.clear();
  // Each open level's values are listed from its start on: from now on, the
  // start of the list. An index left past the end made a level miss its own
  // values when it closed, and the list kept them after they were destroyed.
  for (std::size_t level = 0; level < openLevels_; ++level) levels_[level]->firstDroppedValue_ = 0;
  ++droppedValuesForgotten_;
}

void TLvCellMemoryManager::ForgetDroppedValues(const TLvCellPool& level) {
  if (level.firstDroppedValue_ >= droppedValues_.size()) return;
  const auto first =
      droppedValues_.begin() + static_cast<std::ptrdiff_t>(std::min(level.firstDroppedValue_, droppedValues_.size()));
  droppedValues_.erase(std::remove_if(first, droppedValues_.end(),
                                      [&level](const TLvCell* value) { return value->poolId_ == level.Id(); }),
                       droppedValues_.end());
}

void TLvCellMemoryManager::Retire(TLvCell* cell) {
  // A chain of the reader pool may point at this cell: cached forms go too.
  if (cell->Has(TLvCell::kReaderLinked)) readerResetPending_ = true;
  released_.push_back(cell);
}

void TLvCellMemoryManager::ApplyPendingReaderReset() {
  if (readerResetPending_) ResetReaderPool();
}

const TLvSlotList& TLvCellMemoryManager::RetireSlots(TLvSlotList& slots, std::size_t count) {
  std::size_t cells = 0;
  for (std::size_t slot = 0; slot < count; ++slot) {
    if (slots[slot] == nullptr) continue;
    if (slots[slot]->Has(TLvCell::kReaderLinked)) readerResetPending_ = true;
    ++cells;
  }
  // An empty pool leaves nothing to release: listed all the same, a loop
  // that defines a function, which empties the reader pool, grew the list
  // by an entry a pass until its text ended.
  static const TLvSlotList kNoCells;
  if (cells == 0) return kNoCells;
  releasedSlots_.emplace_back();
  slots.resize(count);
  releasedSlots_.back().swap(slots);
  releasedInSlots_ += cells;
  if (!spareSlots_.empty()) {
    // What a spare list holds past the pool's count is never read.
    slots.swap(spareSlots_.back());
    spareSlots_.pop_back();
    slots.resize(slots.capacity());
  }
  return releasedSlots_.back();
}

void TLvCellMemoryManager::ReleaseRetired() {
  while (holds_ == 0 && (readerResetPending_ || !released_.empty() || !releasedSlots_.empty())) {
    ApplyPendingReaderReset();
    // Destroying cells never retires others, so the lists can be walked in place.
    for (TLvCell* cell : released_) DestroyCell(cell);
    released_.clear();
    for (const auto& slots : releasedSlots_)
      for (TLvCell* cell : slots)
        if (cell != nullptr) DestroyCell(cell);
    releasedSlots_.clear();
    releasedInSlots_ = 0;
  }
}

void TLvCellMemoryManager::TrimStorage() {
  if (Held()) return;
  DropKeptLevels();
  try {
    scratchArena_.Trim();
    arena_.Trim();
  } catch (const std::bad_alloc&) {
    // Nothing is changed until its lists are made: the storage stays as it was.
  }
}

bool TLvCellMemoryManager::CollectionSuspended() { return collectionSuspended; }

void TLvCellMemoryManager::SetCollectionSuspended(bool suspended) { collectionSuspended = suspended; }

}  // namespace zo
