#pragma once
// TLvCell: every value, symbol, list, function and type name of the rule
// language is a cell. Cells are made by the pools of a memory manager
// (TLvCellMemoryManager) or free-standing by the host (TLvCell::Create).
//
// Host-facing rules:
// - Functions documented as taking "cell or none" accept nullptr.
// - A symbol's value is TLvCell::Value() of the SYM cell that
//   TLvCellMemoryManager::FindSymbol returns; bind a value with SetValue,
//   which stores a copy in the symbol's own pool.
// - Pool cells belong to their pool: never delete them. A value obtained
//   during one evaluation may be released after it; keep copies, not cells.
// - The four shared cells (SharedVoid, SharedNil, SharedTrue, SharedError)
//   exist once per process and ignore every setter.

#include "lisp/LvMemoryBudget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TLvCell;
class TLvCellMemoryManager;
class TLvCellPool;
class TLvLispCore;
class TLvTextFile;
class TLvTextIndex;
struct TLvBuiltin;

enum class TLvTag : std::uint8_t {
  Void = 0,
  Nil = 1,
  T = 2,
  Int = 3,
  Real = 4,
  Str = 5,           // the text is the cell's name
  Sym = 6,           // a variable; owns its value cell
  Ref = 7,           // a reference to a symbol by name
  Builtin = 8,       // a built-in of the core
  External = 9,      // a function registered by the host
  Command = 10,      // an external command (the system registers none)
  Pair = 11,         // a dotted pair
  List = 12,         // head of a list chain
  ListChain = 13,    // every later cell of a list chain
  Function = 14,     // a user function: parameter list and body
  FunctionRef = 15,  // a user function named by the reader
  Type = 16,         // a type name, naming a tag
  File = 21,
  Error = 22,
};

// A set of tags: bit n stands for tag n; kAnyTag matches every tag.
using TLvTypeSet = std::uint32_t;
inline constexpr TLvTypeSet kAnyTag = 1u << 17;

constexpr TLvTypeSet TagBit(TLvTag tag) { return 1u << static_cast<unsigned>(tag); }

template <typename... Tags>
constexpr TLvTypeSet TypeSet(Tags... tags) {
  return (TagBit(tags) | ... | 0u);
}

constexpr bool InTypeSet(TLvTag tag, TLvTypeSet set) {
  return (set & kAnyTag) != 0 || (set & TagBit(tag)) != 0;
}

inline constexpr TLvTypeSet kNumberTypes = TypeSet(TLvTag::Int, TLvTag::Real);

// A host function: receives the unevaluated argument chain (none when the
// call has no arguments) and returns a cell of the temporary pool, a shared
// cell or none.
using TLvExternalFunction = std::function<TLvCell*(TLvCell* arguments)>;

// Deep copy of source (cell or none) into destination (defined below).
inline void CopyCell(TLvCellMemoryManager* manager, const TLvCell* source, TLvCell* destination);

// Pool id of a cell that belongs to no pool.
inline constexpr int kNoPool = -7;
// Pool ids of the fixed pools; heap level n has id n, temporary pool n has
// kFirstTempPoolId + n.
inline constexpr int kFunctionPoolId = -1;
inline constexpr int kExternalPoolId = -2;
inline constexpr int kBuiltinPoolId = -3;
inline constexpr int kTypePoolId = -4;
inline constexpr int kCommandPoolId = -5;
inline constexpr int kReaderPoolId = -6;
inline constexpr int kFirstTempPoolId = 50000;

class TLvCell {
 public:
  // A free-standing cell (no pool): INT 0, REAL 0.0, no references, a TYPE
  // names tag NIL. Cells that copies and appends create beneath it are owned
  // by it and go with it.
  static std::unique_ptr<TLvCell> Create(TLvTag tag);

  // The process-wide shared cells. Nil and T inline: every comparison
  // answers one of them.
  static TLvCell* SharedVoid();
  static TLvCell* SharedNil() {
    static TLvCell* const cell = NewShared(TLvTag::Nil);
    return cell;
  }
  static TLvCell* SharedTrue() {
    static TLvCell* const cell = NewShared(TLvTag::T);
    return cell;
  }
  static TLvCell* SharedError();
  // The shared INT cell of a small value, none for any other value: the
  // arithmetic hands these back for the counters and indexes of a rule,
  // since a temporary never changes once made.
  static TLvCell* SharedSmallInt(std::int32_t value) {
    const std::uint32_t index = static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(kSmallestSharedInt);
    return index < sharedSmallInts_.size() ? sharedSmallInts_[index] : nullptr;
  }

  // A text kept within its string object takes nothing the budget counts:
  // most cells go without touching the count.
  ~TLvCell() {
    if (const std::size_t storage = TLvMemoryBudget::StorageOf(name_); storage != 0) [[unlikely]]
      TLvMemoryBudget::NoteHeldBytes(storage, 0);
  }
  TLvCell(const TLvCell&) = delete;
  TLvCell& operator=(const TLvCell&) = delete;

  TLvTag Tag() const { return tag_; }
  bool IsType(TLvTag tag) const { return tag_ == tag; }
  // NIL, T, INT, REAL, STR, SYM, REF, built-in, external function.
  bool IsAtom() const;
  bool IsShared() const { return (flags_ & kShared) != 0; }
  // Unlinked from its pool, its storage waiting to be released: nothing live
  // may still hold it.
  bool IsReleased() const { return (flags_ & kReleased) != 0; }

  const std::string& Name() const { return name_; }
  // The name's length in UTF-16 code units and a part of it (Utf16Length and
  // Utf16Substr): a long name is indexed at its first use, so that a scan of
  // a string costs its characters once, not once a step.
  std::size_t TextLength() const;
  std::string TextPart(std::size_t start, std::size_t count) const;
  // Unique in the process: a cell made where a freed one was has another.
  std::uint64_t Serial() const { return serial_; }
  const std::string& Help() const;
  int Slot() const { return slot_; }
  int PoolId() const { return poolId_; }
  int Mark() const { return mark_; }
  // The manager of the cell's pool; none for free-standing and shared cells.
  TLvCellMemoryManager* Manager() const { return manager_; }
  // The pool that holds the cell now; none for free cells and for cells
  // already released by their pool.
  TLvCellPool* Pool() const;

  // Raw values by tag (INT/error, REAL, TYPE's named tag).
  std::int32_t IntValue() const { return value_.integer; }
  double RealValue() const { return value_.real; }
  TLvTag NamedTag() const { return static_cast<TLvTag>(value_.integer); }
  // A SYM's own bound value; none when unbound or for a copy of a symbol.
  TLvCell* Value() const { return tag_ == TLvTag::Sym && !Has(kSymbolCopy) ? value_.links.car : nullptr; }
  const TLvBuiltin* Builtin() const;
  TLvLispCore* BuiltinCore() const;
  const TLvExternalFunction* ExternalFunction() const;
  // A file cell's mode (0 closed, 1 read, 2 write, 3 append) and its text
  // file, which copies of the cell share; the file goes with the last of them.
  int FileMode() const { return tag_ == TLvTag::File ? value_.file.mode : 0; }
  TLvTextFile* TextFile() const;

  // First element and rest of a PAIR, LIST, LISTCHAIN or user function
  // (parameter list and body); none for every other tag and for no cell.
  static TLvCell* Car(const TLvCell* cell) {
    return cell != nullptr && cell->HasLinks() ? cell->value_.links.car : nullptr;
  }
  static TLvCell* Cdr(const TLvCell* cell) {
    return cell != nullptr && cell->HasLinks() ? cell->value_.links.cdr : nullptr;
  }
  // Makes a LIST evaluate to the value it holds as its car, unevaluated:
  // compiled code hands a list to a built-in as an argument form this way.
  void HoldValue(TLvCell* value) {
    SetCar(value);
    Set(kValueHolder, true);
  }
  bool HoldsValue() const { return Has(kValueHolder); }
  // Inline: every list a built-in makes is linked here.
  void SetCar(TLvCell* cell) {
    if (!IsShared() && HasLinks()) value_.links.car = cell;
  }
  void SetCdr(TLvCell* cell) {
    if (!IsShared() && HasLinks()) value_.links.cdr = cell;
  }
  // Counts one more link that holds this list or pair of the temporary
  // pool: the lists of one answer that share parts say so, as a heap level's
  // lists do, and a copy then makes each part once. False, with nothing
  // counted, for a cell of another pool or kind, or when the count is full.
  [[nodiscard]] bool AddOwner();

  // Inline: every integer result of a built-in is set here.
  void SetInt(std::int32_t value) {
    if (IsShared()) return;
    tag_ = TLvTag::Int;
    Set(kSymbolCopy, false);
    value_.integer = value;
    NoteChange();
  }
  void SetReal(double value);
  void SetStr(std::string_view text);
  // A STR cell's text followed by the given one, two halves of a character
  // meeting there joined as strcat joins them; other cells are left alone.
  void AppendStr(std::string_view text);
  // SetStr with a text made for the cell, which it takes over.
  void TakeStr(std::string&& text);
  // A STR cell's text, moved out of a cell about to go (empty for others).
  [[nodiscard]] std::string ReleaseStr();
  void SetName(std::string_view name);
  void SetHelp(std::string_view help);
  void SetNil();
  void SetTrue();
  void SetNamedTag(TLvTag tag);  // a TYPE cell's named tag
  void SetFile(int mode, std::shared_ptr<TLvTextFile> file);
  void SetFileMode(int mode);
  // Binds a copy of value (cell or none) to this symbol. A same-kind number
  // or string is written over the old value cell in place, so that a form
  // that read the variable's value cell before sees the new value; any
  // other old cell is let go of and stays as it was (rule R1 of MEMORY.md).
  void SetValue(const TLvCell* value);
  // SetValue for a symbol just found as the innermost binding of its name,
  // which SetValue would look up again.
  void SetInnermostValue(const TLvCell* value);
  // Writes value, a small list of temporaries, over the cells of this
  // symbol's own list when both have the same shape, sparing the copy and
  // the free of a rebinding; true when done. Refused unless every own cell
  // was made since madeSince and no other list holds or ever shared it: the
  // caller vouches that no evaluation still running, nor any level above the
  // symbol's, holds the own list (rules R2 and R3 of MEMORY.md).
  [[nodiscard]] bool OverwriteOwnList(const TLvCell& value, std::uint64_t madeSince);
  // The result of a returning user function, whose level is the top one,
  // holding a copy of its value: the lists it took of the levels below stay
  // shared (rule R8 of MEMORY.md), so that a function handing back an
  // argument's list costs a cell, not a copy of the list.
  static void CopyOutOfCall(const TLvCell& value, TLvCell& result) {
    if (CopiesPlainly(value, result)) {
      result.CopyPlainly(value);
    } else {
      CopyGenerally(value, result, TLowerParts::kBelowCall);
    }
  }
  // Copies tag, name and value; lists and pairs share the source's elements.
  void Assign(const TLvCell* source);
  // A copy of a symbol becomes a REF to the same symbol by name.
  void MakeReference();
  // True when both are REF or SYM cells that refer to the same value cell
  // (all references to no value are the same).
  static bool SameReference(const TLvCell& a, const TLvCell& b);
  // True when copy (cell or none) holds what CopyCell would make of source
  // (cell or none). Cells it cannot judge, files and functions among them,
  // count as different.
  static bool HoldsCopyOf(const TLvCell* copy, const TLvCell* source);

  // Readings of cell or none.
  static double AsFloat(const TLvCell* cell) {
    if (cell != nullptr && cell->tag_ == TLvTag::Int) return cell->value_.integer;
    if (cell != nullptr && cell->tag_ == TLvTag::Real) return cell->value_.real;
    return AsFloatOfOtherTags(cell);
  }
  static std::int32_t AsInteger(const TLvCell* cell);  // REAL rounds half to even
  static bool IsTrue(const TLvCell* cell);

  // In-place arithmetic with an INT or REAL operand.
  void AddNumber(const TLvCell& operand);
  void SubtractNumber(const TLvCell& operand);
  void MultiplyNumber(const TLvCell& operand);
  void DivideNumber(const TLvCell& operand);
  TLvCell* Increment();

  // Appends a copy of item (cell or none) to the list this cell heads (a
  // symbol's value or a list of the caller's own); links that other lists
  // share are copied first.
  void Append(const TLvCell* item);

  // Printing (cell or none).
  static std::string AsText(const TLvCell* cell);
  static std::string PrintString(const TLvCell* cell);
  static std::string ListText(const TLvCell* cell);
  // Whether princ, print, write-line and write-char hand the value's text to
  // the host: the shared nil, T and void and values of no core print nothing,
  // while a small integer, shared only to spare a cell, prints as any number.
  bool PrintsItsText() const { return manager_ != nullptr || (IsShared() && tag_ == TLvTag::Int); }

  // The value of cell or none: atoms give themselves, symbols their binding,
  // lists apply their head. Inline, so that a built-in evaluating a number
  // or a variable makes no call, or one, instead of two.
  static TLvCell* Eval(TLvCell* cell);
  // Eval inside an evaluation's hold, where a list need not take one: in a
  // built-in or a user function being applied, as ApplyList runs only in a
  // hold. Not for the host, which may evaluate outside one.
  static TLvCell* EvalHeld(TLvCell* cell) { return Dispatch<EvalListHeld>(cell); }

 private:
  friend class TLvCellPool;
  friend class TLvCellMemoryManager;
  friend class TLvLispCore;
  friend void CopyCell(TLvCellMemoryManager* manager, const TLvCell* source, TLvCell* destination);

  enum Flag : std::uint8_t {
    kShared = 1,        // one of the four process-wide cells
    kReleased = 2,      // unlinked from its pool, awaiting release
    kBoundValue = 4,    // the value cell of a live symbol
    kReaderLinked = 8,  // resolved by the reader into a chain of the reader pool
    kSymbolCopy = 16,   // a copy of a symbol, which does not own a value
    kOwnedPart = 32,    // a free-standing cell owned by the cell it was made for
    kTempFunction = 64,  // a user function of a temporary pool, listed by the manager
    kValueHolder = 128,  // a LIST that evaluates to its car, unevaluated
  };

  struct Links {
    TLvCell* car;
    TLvCell* cdr;
  };
  struct BuiltinLink {
    const TLvBuiltin* builtin;
    TLvLispCore* core;
  };
  struct FileLink {
    std::int32_t mode;  // the file itself is shared through Extras
  };
  // A function reference remembers the function its name found and the
  // stamp of the function pool at that time (TLvCellMemoryManager::FindFunction).
  struct ResolvedFunction {
    TLvCell* function;
    std::uint64_t poolStamp;
  };
  union ValueArea {
    std::int32_t integer;  // INT, error, TYPE
    double real;           // REAL
    Links links;           // PAIR, LIST, LISTCHAIN, user function; SYM's value in car
    BuiltinLink builtin;   // built-in
    const TLvExternalFunction* external;
    FileLink file;
    std::uint64_t target;       // REF and symbol copies: serial of the referenced value
    ResolvedFunction resolved;  // function reference
  };
 public:
  // What the call of a user function keeps of its value while the cells of
  // the call go, to make its result after them: a plain value's tag and
  // value, or a string's text. A small integer then needs no cell at all.
  class TReturnedValue {
   public:
    // Keeps cell's (cell or none: NIL); false for any other value.
    bool Keep(const TLvCell* cell) {
      if (cell == nullptr) return true;
      if (!cell->HoldsPlainValue() && !cell->IsType(TLvTag::Str)) return false;
      tag_ = cell->tag_;
      value_ = cell->value_;
      if (tag_ == TLvTag::Str) text_ = cell->name_;
      return true;
    }
    // A new temporary holding it, or the shared cell of a small integer.
    TLvCell* Result(TLvCellMemoryManager& manager);

   private:
    TLvTag tag_ = TLvTag::Nil;
    ValueArea value_{};
    std::string text_;
  };

  // An element of a list being assigned, kept as its argument's value stood
  // when read, before the arguments after it run: a plain value by itself,
  // a string as the temporary that list makes of it, which nothing else holds.
  class TListElement {
   public:
    // Keeps value (cell or none: nil); false for a value of any other kind.
    [[nodiscard]] bool Keep(TLvCell* value);
    // A temporary holding it, as list would make the element.
    TLvCell* Cell(TLvCellMemoryManager& manager) const;

   private:
    friend class TLvCell;
    // Left unset until Keep: a call keeps a few in an array of many.
    TLvTag tag_;
    ValueArea value_;
    TLvCell* text_;  // a string's
  };
  // The copies one copy operation made of lists that several links hold,
  // so that each is made once however many of them the operation copies:
  // the answers that share lists, tens of thousands of candidates on a few
  // dozen lists, would take sixty times their cells otherwise. A built-in
  // that copies element after element keeps one for all of them.
  class TSharedCopies {
   public:
    // A new temporary holding a copy of item; a list this operation copied
    // before gives that copy again, held once more, as the source was.
    TLvCell* TempCopy(TLvCellMemoryManager& manager, const TLvCell& item);

   private:
    friend class TLvCell;
    struct TMade;
    struct TMadeDeleter {
      void operator()(TMade* made) const;
    };
    // The copy made of part before into the pool poolId, counted as held
    // once more; none when there is none or it counts no more holders.
    TLvCell* Taken(const TLvCell& part, std::int32_t poolId);
    void Note(const TLvCell& part, TLvCell& copy);
    // Made at the first list noted: most copies meet none.
    std::unique_ptr<TMade, TMadeDeleter> made_;
  };
  // Writes the elements over those of this symbol's own list of as many
  // elements, all plain values or strings, sparing a new list, its copy
  // and the free of the old one; true when done. Refused as OverwriteOwnList
  // refuses, on the same warrant from the caller.
  [[nodiscard]] bool OverwriteOwnElements(std::span<const TListElement> elements, std::uint64_t madeSince);

  // The text of a variable's string as strcat read it, while the rest of
  // strcat's arguments run: a form among them that writes the string over
  // or lets it go first leaves its text here (rule R4 of MEMORY.md).
  class TTextAsRead {
   public:
    explicit TTextAsRead(const TLvCell& cell) : cell_(&cell), outer_(innermost_) { innermost_ = this; }
    ~TTextAsRead() { innermost_ = outer_; }
    TTextAsRead(const TTextAsRead&) = delete;
    TTextAsRead& operator=(const TTextAsRead&) = delete;
    // Whether the cell still holds the text as read.
    bool Unchanged() const { return !saved_; }
    const std::string& Text() const { return saved_ ? *saved_ : cell_->name_; }
    // Before cell's text is written over or the cell let go of.
    static void BeforeChange(const TLvCell& cell) {
      if (innermost_ != nullptr) [[unlikely]]
        SaveTexts(cell);
    }

   private:
    static void SaveTexts(const TLvCell& cell);
    const TLvCell* cell_;
    TTextAsRead* outer_;
    std::optional<std::string> saved_;
    static inline TTextAsRead* innermost_ = nullptr;
  };

 private:
  // Help text, the parts a free-standing cell owns and a file cell's text
  // file; rare, so kept apart.
  struct Extras {
    std::string help;
    std::vector<std::unique_ptr<TLvCell>> parts;
    std::shared_ptr<TLvTextFile> file;
    std::unique_ptr<const TLvTextIndex> textIndex;  // of name_, made by TextIndex
  };
  // Destroyed out of line: most cells have no extras, and destroying a cell
  // is on the path of every call of a user function.
  struct ExtrasDeleter {
    void operator()(Extras* extras) const;
  };
  static std::unique_ptr<Extras, ExtrasDeleter> NewExtras();
  // The index of a long name, none for a short one; every change of the
  // name forgets it.
  const TLvTextIndex* TextIndex() const;
  void ForgetTextIndex();

  TLvCell(TLvTag tag, TLvCellMemoryManager* manager, int poolId)
      : manager_(manager), serial_(++lastSerial_), poolId_(poolId), tag_(tag) {
    ClearValue();
    if (tag == TLvTag::Type) value_.integer = static_cast<std::int32_t>(TLvTag::Nil);
    if (tag == TLvTag::Function) NoteFunction();
  }
  static TLvCell* NewShared(TLvTag tag);

  bool Has(Flag flag) const { return (flags_ & flag) != 0; }
  void Set(Flag flag, bool on) {
    flags_ = on ? static_cast<std::uint8_t>(flags_ | flag) : static_cast<std::uint8_t>(flags_ & ~flag);
  }
  bool HasLinks() const {
    return tag_ == TLvTag::Pair || tag_ == TLvTag::List || tag_ == TLvTag::ListChain ||
           tag_ == TLvTag::Function;
  }
  void ClearValue() { value_.links = {nullptr, nullptr}; }
  // Lookups of variables visit only the heap levels known to hold a cell of
  // the name: every name given to a cell of a level is recorded there
  // (defined with the memory manager).
  inline void NoteName();
  // A string's name is its text, which no variable lookup looks for: keeping
  // it out of the record spares hashing every text assigned and a record
  // entry per text ever held.
  bool NamesVariable() const { return tag_ != TLvTag::Str; }
  // A symbol that binds a value: a lookup of variables finds no other cell
  // (a copy of a symbol inside a value is none).
  bool IsVariable() const { return tag_ == TLvTag::Sym && !Has(kSymbolCopy); }
  // A redefinition turns the user functions of the temporary pools of its
  // name into references: the manager lists them, so it need not walk the
  // pools. Called whenever a cell takes the tag.
  void NoteFunction();
  // SetValue's work: a value of the kind of old, the innermost binding's
  // value of the name, updates the own value in place (not when equal).
  void BindComparedWith(const TLvCell* value, const TLvCell* old);
  // Whether the user function copy holds copies of source's parameter list
  // and body; a defined function found so before, with neither replaced in
  // any part, is not compared again.
  bool HoldsFunctionCopy(const TLvCell& copy, const TLvCell& source) const;
  // This cell holds the text file of source from now on.
  void ShareFile(const TLvCell& source);
  // Lookups among user functions depend on the names and tags of the
  // function pool's cells: a change to one of them renews the pool's stamp.
  // Every change of the name goes through here: the memory budget of a
  // rule counts the storage of texts (rule R11 of MEMORY.md).
  template <class Change>
  void ChangeName(Change change) {
    const std::size_t before = TLvMemoryBudget::StorageOf(name_);
    change(name_);
    if (const std::size_t after = TLvMemoryBudget::StorageOf(name_); after != before)
      TLvMemoryBudget::NoteHeldBytes(before, after);
  }
  void AssignName(const std::string& name) {
    ChangeName([&name](std::string& own) { own = name; });
  }
  void NoteChange() {
    if (poolId_ == kFunctionPoolId) RenewFunctionPoolStamp();
  }
  void RenewFunctionPoolStamp();
  // Inline in every copy walk: out of line, it made copying a list a fifth slower.
  [[gnu::always_inline]] static inline void CopyOwnFields(const TLvCell& from, TLvCell& to);
  // CopyCell's usual case, a number or constant into a cell without a name,
  // takes a few stores; everything else goes out of line.
  static bool CopiesPlainly(const TLvCell& source, const TLvCell& destination) {
    return source.HoldsPlainValue() && destination.name_.empty() && destination.poolId_ != kFunctionPoolId;
  }
  // A number or constant without a name: its tag and value say all of it.
  bool HoldsPlainValue() const {
    constexpr TLvTypeSet kPlainValues =
        TypeSet(TLvTag::Void, TLvTag::Nil, TLvTag::T, TLvTag::Int, TLvTag::Real, TLvTag::Error);
    return (TagBit(tag_) & kPlainValues) != 0 && name_.empty();
  }
  void CopyPlainly(const TLvCell& source) {
    tag_ = source.tag_;
    Set(kSymbolCopy, false);
    value_ = source.value_;
  }
  // Whether a copy may take the parts of a heap level below the copy's
  // (kBelowCall: below the level of the call whose value it copies).
  enum class TLowerParts : std::uint8_t { kCopied, kShared, kBelowCall };
  static void CopyGenerally(const TLvCell& source, TLvCell& destination,
                            TLowerParts lowerParts = TLowerParts::kCopied, TSharedCopies* shared = nullptr);
  // The copy of a user function's argument into its parameter, which takes
  // the parts of a caller's list: they were made before the call, so neither
  // the call's loops nor its assignments destroy them while it runs.
  static void CopyArgument(const TLvCell& source, TLvCell& destination) {
    if (CopiesPlainly(source, destination)) {
      destination.CopyPlainly(source);
    } else {
      CopyGenerally(source, destination, TLowerParts::kShared);
    }
  }
  // Whether a copy into the link cell parent may take part itself instead of
  // a copy of it: lists and pairs of a heap level never change once made
  // (TLvCell::Append copies what it would change), so a value copied within
  // its level, (setq big (cons 1 big)) for one, or an argument into a level
  // above (lowerParts kShared), shares the structure below its first cell
  // and costs a few cells instead of the whole list. A symbol's own value is
  // never shared, so it may be changed in place. The forms of user functions
  // are shared among them too. Any other copy into a level above takes of a
  // level below only parts made before the outermost loop running began: a
  // variable there may be bound anew while the copy lives, and a loop's pass
  // destroys the old list when it was made during the loop. The copy of a
  // call's value past its level (lowerParts kBelowCall) takes such parts of
  // the levels below the call's, which outlive it, into a temporary.
  static bool SharesInto(const TLvCell& part, const TLvCell& parent, TLowerParts lowerParts);
  // Takes a link of a heap level's list that is shared, or of a level below,
  // for this list alone, copying it, before the list is changed in place.
  TLvCell* Unshared(TLvCell* link, TLvCell& owner);
  // The deep copy of a list, pair or function for CopyCell.
  static void CopyStructure(const TLvCell& source, TLvCell& destination, TLowerParts lowerParts,
                            TSharedCopies& shared);
  std::uint64_t ReferenceTarget() const;
  // A new cell beneath this one: in this cell's pool, or owned by owner when
  // this cell is free-standing.
  TLvCell* NewPart(TLvCell& owner) const;
  static TLvCell* ApplyList(TLvCell* list);
  static TLvCell* EvalList(TLvCell* list);
  // Eval, with the function that evaluates a list.
  template <TLvCell* (*kEvalList)(TLvCell*)>
  [[gnu::always_inline]] static TLvCell* Dispatch(TLvCell* cell);
  // EvalList without taking the hold, which EvalHeld's callers hold.
  static TLvCell* EvalListHeld(TLvCell* list);
  static TLvCell* EvalVariable(const TLvCell* cell);
  static TLvCell* ApplyListOutsideEvaluation(TLvCell* list);
  static TLvCell* EvalOtherTags(TLvCell* cell);
  [[noreturn]] static void RaiseUnknownFunction(TLvCell* list);
  static double AsFloatOfOtherTags(const TLvCell* cell);
  static TLvCell* ResolveByName(const TLvCell& symbol);

  // The cells of SharedSmallInt, made at start-up; none before.
  static constexpr std::int32_t kSmallestSharedInt = -128;
  static constexpr std::size_t kSharedIntCount = 1152;  // up to 1023
  static const std::array<TLvCell*, kSharedIntCount> sharedSmallInts_;
  static std::array<TLvCell*, kSharedIntCount> MakeSharedSmallInts();

  // Serial numbers identify value cells for REF comparisons without keeping
  // pointers to cells that may since have been released.
  static inline std::uint64_t lastSerial_ = 0;

  std::string name_;
  // Mutable for the index of the name, which TextIndex makes when first asked.
  mutable std::unique_ptr<Extras, ExtrasDeleter> extras_;
  TLvCellMemoryManager* manager_;
  std::uint64_t serial_;
  std::int32_t slot_ = -1;
  std::int32_t poolId_;
  // 0, or -1 for garbage: no other mark is ever given.
  std::int16_t mark_ = 0;
  TLvTag tag_;
  std::uint8_t flags_ = 0;
  // Links of a heap level that point at this link cell beyond the first
  // (TLvCell::SharesInto): the cell goes only when the last of them goes.
  std::uint16_t extraOwners_ = 0;
  // Some link has shared this cell (extraOwners_ counted it) since it was
  // made. A holder marked garbage stops counting but still points at it, so
  // such a cell is never written over in place (rule R3 of MEMORY.md).
  bool everShared_ = false;
  ValueArea value_;
};

template <TLvCell* (*kEvalList)(TLvCell*)>
[[gnu::always_inline]] inline TLvCell* TLvCell::Dispatch(TLvCell* cell) {
  constexpr TLvTypeSet kThemselves = TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Int, TLvTag::Real, TLvTag::Str,
                                             TLvTag::Builtin, TLvTag::External, TLvTag::Pair, TLvTag::File);
  constexpr TLvTypeSet kVariables = TypeSet(TLvTag::Sym, TLvTag::Ref);
  constexpr TLvTypeSet kLists = TypeSet(TLvTag::List, TLvTag::ListChain);
  if (cell == nullptr) return nullptr;
  // Tested by sets, not through a switch's table: the evaluation of every
  // form of a rule starts here.
  const TLvTypeSet tag = TagBit(cell->tag_);
  if ((tag & kThemselves) != 0) return cell;
  if ((tag & kVariables) != 0) return EvalVariable(cell);
  if ((tag & kLists) != 0) return kEvalList(cell);
  return EvalOtherTags(cell);
}

[[gnu::always_inline]] inline TLvCell* TLvCell::Eval(TLvCell* cell) { return Dispatch<EvalList>(cell); }

// True for no cell and for a NIL cell.
inline bool IsNil(const TLvCell* cell) { return cell == nullptr || cell->IsType(TLvTag::Nil); }

// Cells reached by following cdr from a REF, LIST, LISTCHAIN or user
// function (the cell itself included); 0 for every other tag and for none.
inline int ListLength(const TLvCell* cell) {
  if (cell == nullptr) return 0;
  if (cell->IsType(TLvTag::Ref)) return 1;
  if (!cell->IsType(TLvTag::List) && !cell->IsType(TLvTag::ListChain) && !cell->IsType(TLvTag::Function))
    return 0;
  int length = 0;
  for (const TLvCell* c = cell; c != nullptr; c = TLvCell::Cdr(c)) ++length;
  return length;
}

// Deep copy of source (cell or none) into destination. New cells go into
// the destination's pool; for a free-standing destination they are owned by
// it. manager may be none for free-standing destinations.
inline void CopyCell([[maybe_unused]] TLvCellMemoryManager* manager, const TLvCell* source,
                     TLvCell* destination) {
  if (source == nullptr || destination == nullptr || destination->IsShared()) return;
  if (TLvCell::CopiesPlainly(*source, *destination)) {
    destination->CopyPlainly(*source);
  } else {
    TLvCell::CopyGenerally(*source, *destination);
  }
}

// A PAIR of the temporary pool holding deep copies of a and b.
TLvCell* MakePair(TLvCellMemoryManager& manager, const TLvCell* a, const TLvCell* b);

// A LIST of the temporary pool with one element per given cell (each filled
// by Assign and named after it); none when no cells are given.
TLvCell* MakeList(TLvCellMemoryManager& manager, const std::vector<const TLvCell*>& cells);

// Cell equality: the shared T cell or none. tolerance is cell or none.
TLvCell* CellsEqual(TLvCellMemoryManager& manager, const TLvCell* a, const TLvCell* b,
                    const TLvCell* tolerance);
bool ListsEqual(TLvCellMemoryManager& manager, const TLvCell* a, const TLvCell* b, const TLvCell* tolerance);

// The type keyword of a tag ("INT", "SUBR", "LIST", ...).
std::string TypeTagName(TLvTag tag);

// 0 for magnitudes below 1e-14, else x.
double ZeroIfTiny(double x);

}  // namespace zo
