// The order of a memory table's rows and everything that depends on it:
// navigation, key search, ranges, filters and bookmarks.

#include <algorithm>

#include "platform/DatabaseError.h"
#include "platform/FilePath.h"
#include "platform/LargeBlock.h"
#include "platform/MemTable.h"
#include "platform/TextCompare.h"

namespace zo {
namespace {

// Parts are trimmed of spaces and empty ones dropped: " Name ; ;City" gives "Name" and "City".
std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The last part sets start to size + 1, so `<=` ends the loop after it; an empty text makes one
  // pass and yields nothing.
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    std::string part = names.substr(start, end - start);
    part.erase(0, part.find_first_not_of(' '));
    // For a part without other characters npos + 1 wraps to 0, so the erase is still valid.
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty()) parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

// A value as the order compares it, read in place from a stored cell or a
// key value.
struct TComparedValue {
  TVarType type = TVarType::Null;
  std::int64_t integer = 0;  // an Integer
  double real = 0;           // a Float
  TDateTime dateTime;        // a DateTime
  std::string_view bytes;    // a String or Blob
  // Compared sets either `variant`, or `cell` with `row`. These are borrowed pointers, so the
  // source must outlive this value.
  const TVariant* variant = nullptr;
  const TValueCell* cell = nullptr;
  const TValueCell* row = nullptr;

  TVariant Variant() const { return variant ? *variant : cell->Value(row); }
};

// The row goes along because a cell needs it to reach its DateTime, its bytes and its variant.
TComparedValue Compared(const TValueCell& cell, const TValueCell* row) {
  TComparedValue value;
  value.type = cell.Type();
  switch (value.type) {
    case TVarType::Integer: value.integer = cell.Integer(); break;
    case TVarType::Float: value.real = cell.Float(); break;
    case TVarType::DateTime: value.dateTime = cell.DateTime(row); break;
    case TVarType::String:
    case TVarType::Blob: value.bytes = cell.Bytes(row); break;
    // Other types leave the typed members at their defaults; CompareInPlace settles them by type
    // or through Variant().
    default: break;
  }
  value.cell = &cell;
  value.row = row;
  return value;
}

// The key value's address is kept, so the variant must outlive the result.
TComparedValue Compared(const TVariant& variant) {
  TComparedValue value;
  value.type = variant.Type();
  switch (value.type) {
    case TVarType::Integer: value.integer = variant.Integer(); break;
    case TVarType::Float: value.real = variant.Float(); break;
    case TVarType::DateTime: value.dateTime = variant.AsDateTime(); break;
    case TVarType::String: value.bytes = variant.String(); break;
    case TVarType::Blob:
      value.bytes = {reinterpret_cast<const char*>(variant.Blob().data()), variant.Blob().size()};
      break;
    default: break;
  }
  value.variant = &variant;
  return value;
}

// Nulls first; values of one kind compare in place, the rest as variants.
int CompareInPlace(const TComparedValue& a, const TComparedValue& b, const TTextRule& textRule) {
  // Settled before the types are compared, so two nulls are equal and a null key value matches
  // rows with a null in that field.
  if (a.type == TVarType::Null || b.type == TVarType::Null)
    return a.type == b.type ? 0 : a.type == TVarType::Null ? -1 : 1;
  if (a.type == b.type) {
    switch (a.type) {
      case TVarType::Integer: return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
      case TVarType::Float: return CompareReals(a.real, b.real);
      case TVarType::DateTime: return CompareDateTimes(a.dateTime, b.dateTime);
      case TVarType::String: return CompareText(a.bytes, b.bytes, textRule);
      case TVarType::Blob: {
        // Bytes compare as unsigned, and a blob that begins another one comes first. The result is
        // cut to -1, 0 or 1, which callers can negate for a descending order.
        const int c = a.bytes.compare(b.bytes);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
      }
      default: break;
    }
  }
  // Booleans, and values of two kinds, which fields holding values of any
  // kind keep.
  return CompareByStorageClass(a.Variant(), b.Variant(), textRule);
}

}  // namespace

// Builds the order from the named index, or from the field names if no index is named. It works on
// a local value and assigns order_ last, so an unknown index or field that throws leaves the old
// order in force. The rows are not moved: callers sort afterwards.
void TMemTable::ChooseOrder() {
  TOrder order;
  std::string fieldNames = indexFieldNames_;
  TTextCase textCase = textCase_;
  if (!indexName_.empty()) {
    const auto def = std::find_if(indexDefs_.begin(), indexDefs_.end(),
                                  [&](const TIndexDef& d) { return EqualsIgnoringCase(d.name, indexName_); });
    if (def == indexDefs_.end()) DatabaseError("Index '" + indexName_ + "' not found");
    fieldNames = def->fields;
    // One flag turns the whole order around; there is no direction per field.
    order.descending = def->Has(ixDescending);
    // An index without case follows the table's rule, or the Latin one on a
    // table that compares exactly.
    textCase = !def->Has(ixCaseInsensitive)     ? TTextCase::Exact
               : textCase_ == TTextCase::Exact ? TTextCase::Latin
                                               : textCase_;
  }
  for (const std::string& name : SplitNames(fieldNames)) {
    const TField& field = FieldByName(name);
    // Calculated values exist for the current row only: nothing to sort by.
    if (field.Calculated()) DatabaseError("Calculated field '" + field.FieldName() + "' cannot be a key field");
    order.fields.push_back(field.Index());
    // A field's own rule wins over the index's or table's. textRules runs parallel to fields, and
    // the comparisons index both with the same i.
    order.textRules.push_back(field.TextRule().value_or(textCase));
  }
  order_ = std::move(order);
}

// Rebuilds view_ from the records, then the span. cursor_ is left alone and may point at another
// row afterwards; ResortKeepingCurrent is the call that also puts it right.
void TMemTable::Resort() {
  // The list shown goes first, so that the heap serves a new one from its
  // pages rather than from fresh ones the kernel must clear, and so that the
  // list of the rows is shared no more where it was.
  view_.Clear();
  // The arena holds no pages past the rows, and the list of the rows gives
  // back whole huge pages of the room a load's growth left over: less lies
  // in the huge page the list ends in, and making the list exact would copy
  // it whole.
  if (records_->capacity() - records_->size() >= kHugePageSize / sizeof(TRecord*)) Records().shrink_to_fit();
  arena_.Trim();
  // Must be set before RefreshView below, which calls Resort again while a range is active and
  // this is false.
  sorted_ = true;
  const auto before = [this](const TRecord* a, const TRecord* b) { return CompareRecords(*a, *b) < 0; };
  // Rows mostly arrive in key order: checking is cheaper than sorting, and
  // rows in order are shown from their own list.
  if (order_.fields.empty() || std::is_sorted(records_->begin(), records_->end(), before)) {
    view_.Share(records_);
  } else {
    // A copy is sorted, so records_ keeps its own order, and the stable sort leaves rows with
    // equal keys in that order.
    auto sorted = std::make_shared<TRecordList>(records_->begin(), records_->end());
    std::stable_sort(sorted->begin(), sorted->end(), before);
    view_.Share(std::move(sorted));
  }
  RefreshView();
}

// Remembers the current record by pointer, since its position may change with the sort. If the
// record has left the span or is filtered out, the cursor goes to the first visible row; bof_ and
// eof_ are both set just when there is none.
void TMemTable::ResortKeepingCurrent() {
  const TRecord* current = cursor_ != kNoRow ? view_[cursor_] : nullptr;
  Resort();
  const std::size_t position = current ? PositionOf(current) : kNoRow;
  cursor_ = position != kNoRow && position >= spanBegin_ && position < spanEnd_ && IsVisible(*current)
                ? position
                : FirstVisibleFrom(spanBegin_);
  bof_ = eof_ = cursor_ == kNoRow;
}

// PlaceRecord can leave rows appended out of order. Key searches call this first, as their binary
// search needs a sorted view.
void TMemTable::EnsureSorted() {
  if (!sorted_) ResortKeepingCurrent();
}

// Sets the half-open span [spanBegin_, spanEnd_) of view positions that navigation, counting, key
// search and bookmarks stay within. An empty master gives an empty span, no active range the whole
// view.
void TMemTable::RefreshView() {
  spanBegin_ = 0;
  spanEnd_ = masterEmpty_ ? 0 : view_.size();
  if (masterEmpty_) return;
  if (!rangeActive_ || order_.fields.empty()) return;
  if (!sorted_) Resort();
  spanBegin_ = LowerBound(rangeLow_);
  // The high key may hold fewer values than the order has fields. CompareKey then looks at those
  // alone, so an order of two fields with high key {3} takes in (3,1) and (3,9) and ends before
  // (4,0).
  const auto end = std::upper_bound(view_.begin(), view_.end(), rangeHigh_,
                                    [this](const std::vector<TVariant>& key, const TRecord* record) {
                                      // upper_bound asks whether the key stands before the record,
                                      // which is a positive CompareKey.
                                      return CompareKey(*record, key) > 0;
                                    });
  // A low key beyond the high one would put the end before the beginning. With rows 1 to 6, low 5
  // and high 2 give 4 and 2; the end is raised to 4 and the span is empty.
  spanEnd_ = std::max(spanBegin_, static_cast<std::size_t>(end - view_.begin()));
}

// Tells where a record stands to a key in view order: negative before it, positive after it.
// Fields past the key's length are not looked at, so an empty key equals any record.
int TMemTable::CompareKey(const TRecord& record, const std::vector<TVariant>& key) const {
  const std::size_t count = std::min(key.size(), order_.fields.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int field = order_.fields[i];
    const int c = CompareInPlace(Compared(CellsOf(record)[field], CellsOf(record)), Compared(key[i]),
                                 order_.textRules[i]);
    // In a descending order a row with 7 against key 5 compares as 1 and returns -1, since it
    // stands earlier in the view.
    if (c != 0) return order_.descending ? -c : c;
  }
  return 0;
}

// Uses the same field comparison, rules and direction as CompareKey. The two must agree, or binary
// searches by key would go wrong in a view sorted by this.
int TMemTable::CompareRecords(const TRecord& a, const TRecord& b) const {
  for (std::size_t i = 0; i < order_.fields.size(); ++i) {
    const int field = order_.fields[i];
    const int c = CompareInPlace(Compared(CellsOf(a)[field], CellsOf(a)), Compared(CellsOf(b)[field], CellsOf(b)),
                                 order_.textRules[i]);
    if (c != 0) return order_.descending ? -c : c;
  }
  return 0;
}

// First position whose record does not stand before the key, or view_.size(). It searches the
// whole view rather than the span, so callers clamp the result, and the view must be sorted.
std::size_t TMemTable::LowerBound(const std::vector<TVariant>& key) const {
  const auto found = std::lower_bound(view_.begin(), view_.end(), key,
                                      [this](const TRecord* record, const std::vector<TVariant>& k) {
                                        return CompareKey(*record, k) < 0;
                                      });
  return static_cast<std::size_t>(found - view_.begin());
}

// Passes each value through ComparedAs with the data type of the order field at its place. Fewer
// values than fields make a partial key; more values, or no order at all, throw.
std::vector<TVariant> TMemTable::ConvertedKey(const std::vector<TVariant>& values) const {
  if (order_.fields.empty()) DatabaseError("No index currently active");
  if (values.size() > order_.fields.size()) DatabaseError("Too many key values");
  std::vector<TVariant> key;
  key.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    key.push_back(ComparedAs(values[i], Fields(order_.fields[i]).DataType()));
  return key;
}

// With filtering off neither the filter text nor the event is consulted. With it on, a record must
// pass both, and the event is not asked about one the text has rejected.
bool TMemTable::IsVisible(const TRecord& record) const {
  if (!filtered_) return true;
  if (filter_ && !filter_->Matches(ValuesOf(record))) return false;
  if (!events.onFilterRecord) return true;
  probe_ = &record;
  // The destructor clears probe_ on each way out, also when the handler throws, so the pointer
  // does not outlast the test.
  struct TReset {
    const TRecord*& probe;
    ~TReset() { probe = nullptr; }
  } reset{probe_};
  return events.onFilterRecord(const_cast<TMemTable&>(*this));
}

// Tests rows one by one from `position`, itself included, so long runs of hidden rows cost time. A
// position before the span is raised to its start; one past its end gives kNoRow.
std::size_t TMemTable::FirstVisibleFrom(std::size_t position) const {
  for (std::size_t p = std::max(position, spanBegin_); p < spanEnd_; ++p)
    if (IsVisible(*view_[p])) return p;
  return kNoRow;
}

std::size_t TMemTable::LastVisibleBefore(std::size_t position) const {
  // `p` stands one past the row tested: `position` itself is excluded, and the unsigned counter
  // cannot fall below zero.
  for (std::size_t p = std::min(position, spanEnd_); p > spanBegin_; --p)
    if (IsVisible(*view_[p - 1])) return p - 1;
  return kNoRow;
}

std::size_t TMemTable::PositionOf(const TRecord* record) const {
  // Tries the cursor's row first, which spares the linear search when the row has not moved. The
  // bound check is needed because after a resort cursor_ may be a stale position.
  if (cursor_ != kNoRow && cursor_ < view_.size() && view_[cursor_] == record) return cursor_;
  const auto found = std::find(view_.begin(), view_.end(), record);
  return found == view_.end() ? kNoRow : static_cast<std::size_t>(found - view_.begin());
}

// Puts a new record into the view and makes it current. With an order it goes after its equals: 2
// into 1, 2, 2, 3 lands at position 3. With enableIndexes_ off or the view already unsorted it is
// appended and the view marked unsorted. Without an order it goes before insertBefore_, or at the
// end.
void TMemTable::PlaceRecord(TRecord* record) {
  std::size_t position = view_.size();
  if (!order_.fields.empty()) {
    if (enableIndexes_ && sorted_)
      position = static_cast<std::size_t>(
          std::upper_bound(view_.begin(), view_.end(), record,
                           [this](const TRecord* a, const TRecord* b) { return CompareRecords(*a, *b) < 0; }) -
          view_.begin());
    else
      sorted_ = false;
  } else if (insertBefore_) {
    position = PositionOf(insertBefore_);
    if (position == kNoRow) position = view_.size();
  }
  // Cleared whichever case applied, so that the next record does not inherit the place.
  insertBefore_ = nullptr;
  view_.Insert(position, record);
  // The insertion shifts later positions, so the span is computed anew before `position` is tested
  // against it.
  RefreshView();
  if (position >= spanBegin_ && position < spanEnd_ && IsVisible(*record)) {
    cursor_ = position;
  } else {
    // The new row is outside the span or filtered out: take the next visible row, or failing that
    // the one before.
    cursor_ = FirstVisibleFrom(position);
    if (cursor_ == kNoRow) cursor_ = LastVisibleBefore(position);
  }
  bof_ = eof_ = cursor_ == kNoRow;
}

// The caller passes the position of a visible row. The cursor changes between the two scroll
// notices, so an exception from the first leaves it where it was.
void TMemTable::MoveTo(std::size_t position) {
  DoBeforeScroll();
  cursor_ = position;
  bof_ = eof_ = false;
  DoAfterScroll();
  DataEvent(TDataEvent::DataSetScroll);
}

void TMemTable::First() {
  RequireActive();
  CheckBrowseMode();
  DoBeforeScroll();
  cursor_ = FirstVisibleFrom(spanBegin_);
  // Set even when there are rows; eof_ joins it just when no row is visible.
  bof_ = true;
  eof_ = cursor_ == kNoRow;
  DoAfterScroll();
  DataEvent(TDataEvent::DataSetScroll);
}

void TMemTable::Last() {
  RequireActive();
  CheckBrowseMode();
  DoBeforeScroll();
  cursor_ = LastVisibleBefore(spanEnd_);
  eof_ = true;
  bof_ = cursor_ == kNoRow;
  DoAfterScroll();
  DataEvent(TDataEvent::DataSetScroll);
}

// When no visible row follows, the cursor stays on its row, eof_ alone is set and no scroll notice
// is sent.
void TMemTable::Next() {
  RequireActive();
  CheckBrowseMode();
  const std::size_t next = cursor_ == kNoRow ? kNoRow : FirstVisibleFrom(cursor_ + 1);
  if (next == kNoRow) {
    eof_ = true;
    return;
  }
  MoveTo(next);
}

void TMemTable::Prior() {
  RequireActive();
  CheckBrowseMode();
  // The cursor serves as the exclusive bound, so the search begins with the row before it.
  const std::size_t prior = cursor_ == kNoRow ? kNoRow : LastVisibleBefore(cursor_);
  if (prior == kNoRow) {
    bof_ = true;
    return;
  }
  MoveTo(prior);
}

int TMemTable::RecordCount() const {
  if (!Active()) return 0;
  // Without a filter the span gives the count at once; otherwise each row in it is tested, which
  // runs the filter event per row.
  if (!filtered_) return static_cast<int>(spanEnd_ - spanBegin_);
  int count = 0;
  for (std::size_t p = spanBegin_; p < spanEnd_; ++p) count += IsVisible(*view_[p]) ? 1 : 0;
  return count;
}

// Stops at the first visible row, so it is cheaper than a RecordCount of a filtered table.
bool TMemTable::IsEmpty() const { return !Active() || FirstVisibleFrom(spanBegin_) == kNoRow; }

// Field names and index name exclude each other, so setting one clears the other. On a closed
// table the names are just stored; on an open one a failing ChooseOrder puts both back.
void TMemTable::SetIndexFieldNames(const std::string& names) {
  const std::string previousNames = indexFieldNames_, previousIndex = indexName_;
  indexFieldNames_ = names;
  indexName_.clear();
  if (!Active()) return;
  CheckBrowseMode();
  try {
    ChooseOrder();
  } catch (...) {
    indexFieldNames_ = previousNames;
    indexName_ = previousIndex;
    throw;
  }
  // The range's key values were converted for the old order's fields and mean nothing in the new
  // one.
  rangeActive_ = false;
  rangeLow_.clear();
  rangeHigh_.clear();
  ResortKeepingCurrent();
}

void TMemTable::SetIndexName(const std::string& name) {
  const std::string previousNames = indexFieldNames_, previousIndex = indexName_;
  indexName_ = name;
  indexFieldNames_.clear();
  if (!Active()) return;
  CheckBrowseMode();
  try {
    ChooseOrder();
  } catch (...) {
    indexFieldNames_ = previousNames;
    indexName_ = previousIndex;
    throw;
  }
  // As in SetIndexFieldNames, the range belongs to the order being replaced.
  rangeActive_ = false;
  rangeLow_.clear();
  rangeHigh_.clear();
  ResortKeepingCurrent();
}

void TMemTable::SetTextCase(TTextCase rule) {
  textCase_ = rule;
  if (!Active()) return;
  ChooseOrder();
  // The compiled filter holds the text rule of each field it names, so it must be rebuilt along
  // with the order. The range is kept, and the resort finds its ends anew under the new rule.
  CompileFilter();
  ResortKeepingCurrent();
}

void TMemTable::UpdateIndexes() {
  // Sorts whatever sorted_ says, unlike EnsureSorted.
  if (Active()) ResortKeepingCurrent();
}

// Finds the first visible row equal to the key, which may be partial. On failure it returns false
// without scrolling.
bool TMemTable::FindKey(const std::vector<TVariant>& values) {
  RequireActive();
  CheckBrowseMode();
  const std::vector<TVariant> key = ConvertedKey(values);
  EnsureSorted();
  // LowerBound searches the whole view, hence the clamp to the span. The loop then walks the equal
  // rows past those the filter hides.
  for (std::size_t p = std::max(LowerBound(key), spanBegin_); p < spanEnd_ && CompareKey(*view_[p], key) == 0; ++p) {
    if (IsVisible(*view_[p])) {
      MoveTo(p);
      return true;
    }
  }
  return false;
}

bool TMemTable::FindNearest(const std::vector<TVariant>& values) {
  RequireActive();
  CheckBrowseMode();
  const std::vector<TVariant> key = ConvertedKey(values);
  EnsureSorted();
  // With keys 10, 20 and 30, a search for 15 stops at 20; 35 has nothing at or after it and ends
  // on 30 through Last. False means that no row is visible.
  const std::size_t position = FirstVisibleFrom(LowerBound(key));
  if (position == kNoRow) {
    Last();
    return cursor_ != kNoRow;
  }
  MoveTo(position);
  return true;
}

void TMemTable::SetRange(const std::vector<TVariant>& low, const std::vector<TVariant>& high) {
  RequireActive();
  CheckBrowseMode();
  // Both keys are converted before either is stored, so a bad value leaves the previous range
  // whole.
  std::vector<TVariant> lowKey = ConvertedKey(low);
  std::vector<TVariant> highKey = ConvertedKey(high);
  rangeLow_ = std::move(lowKey);
  rangeHigh_ = std::move(highKey);
  rangeActive_ = true;
  if (!master_) masterEmpty_ = false;
  EnsureSorted();
  // Needed although EnsureSorted may have done it: on a view already sorted that call does
  // nothing.
  RefreshView();
  First();
}

void TMemTable::CancelRange() {
  if (!rangeActive_ && !masterEmpty_) return;
  masterEmpty_ = false;
  rangeActive_ = false;
  rangeLow_.clear();
  rangeHigh_.clear();
  if (!Active()) return;
  CheckBrowseMode();
  const TRecord* current = cursor_ != kNoRow ? view_[cursor_] : nullptr;
  RefreshView();
  // The span can only have grown, so the current row is still in it and merely needs its position.
  cursor_ = current ? PositionOf(current) : FirstVisibleFrom(spanBegin_);
  bof_ = eof_ = cursor_ == kNoRow;
  DataEvent(TDataEvent::DataSetChange);
}

// Leaves filter_ null while the table is closed, filtering is off or the text is empty; IsVisible
// then skips it.
void TMemTable::CompileFilter() {
  filter_.reset();
  if (!Active() || !filtered_ || filterText_.empty()) return;
  filter_ = std::make_unique<TFilterExpression>(
      filterText_,
      [this](std::string_view name) -> std::optional<TFilterField> {
        const TField* field = FindField(name);
        // A calculated field is answered like an unknown name, since the filter is matched against
        // a record's stored values.
        if (field && !field->Calculated()) return TFilterField{field->Index(), TextRuleOf(*field), field->DataType()};
        return std::nullopt;
      });
}

void TMemTable::SetFilterText(const std::string& text) {
  const std::string previous = filterText_;
  filterText_ = text;
  // With filtering off the text is stored without being compiled; errors in it show when
  // SetFiltered turns it on.
  if (!Active() || !filtered_) return;
  CheckBrowseMode();
  try {
    CompileFilter();
  } catch (...) {
    filterText_ = previous;
    // CompileFilter dropped the old filter before it failed, so it is compiled again from the
    // restored text.
    CompileFilter();
    throw;
  }
  First();
}

void TMemTable::SetFiltered(bool on) {
  if (filtered_ == on) return;
  filtered_ = on;
  if (!Active()) return;
  CheckBrowseMode();
  try {
    CompileFilter();
  } catch (...) {
    // Compiling can fail just when filtering is being turned on, so false is the former state.
    filtered_ = false;
    throw;
  }
  First();
}

// The bookmark is the record's id, lowest byte first, so 258 begins 2, 1. An id, unlike a
// position, still finds the row after a resort. Without a current row it is empty.
TBookmark TMemTable::GetBookmark() const {
  if (!Active() || cursor_ == kNoRow) return {};
  TBookmark bookmark(8);
  const std::uint64_t id = view_[cursor_]->id;
  for (int i = 0; i < 8; ++i) bookmark[i] = static_cast<std::uint8_t>(id >> (8 * i));
  return bookmark;
}

bool TMemTable::BookmarkValid(const TBookmark& bookmark) const {
  if (!Active() || bookmark.size() != 8) return false;
  std::uint64_t id = 0;
  for (int i = 0; i < 8; ++i) id |= static_cast<std::uint64_t>(bookmark[i]) << (8 * i);
  // Searched by id within the span: a row outside the range or hidden by the filter counts as not
  // valid.
  for (std::size_t p = spanBegin_; p < spanEnd_; ++p)
    if (view_[p]->id == id) return IsVisible(*view_[p]);
  return false;
}

void TMemTable::GotoBookmark(const TBookmark& bookmark) {
  RequireActive();
  CheckBrowseMode();
  if (bookmark.size() == 8) {
    std::uint64_t id = 0;
    for (int i = 0; i < 8; ++i) id |= static_cast<std::uint64_t>(bookmark[i]) << (8 * i);
    for (std::size_t p = spanBegin_; p < spanEnd_; ++p) {
      if (view_[p]->id != id) continue;
      // Leaves the loop for the error below, so a hidden row fails like a missing one and the
      // cursor stays.
      if (!IsVisible(*view_[p])) break;
      MoveTo(p);
      return;
    }
  }
  DatabaseError("Record not found");
}

}  // namespace zo
