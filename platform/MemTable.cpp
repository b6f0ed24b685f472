/*
 * Keeps a table's rows in memory as arena blocks listed in records_, while view_ holds pointers to
 * the same blocks and the cursor is a position in it. Open builds the fields, order and filter
 * from the definitions; Edit and Insert then work on buffer_, and Post writes that buffer out as a
 * new block. Reads go through CurrentValue, which chooses between stored row, buffer and
 * calculated values. Changes are announced through DataEvent, which first lets the detail tables
 * follow their master. Row lists are copied on write, so a snapshot keeps the list it was given.
 */
#include "platform/MemTable.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "platform/DatabaseError.h"
#include "platform/FilePath.h"

namespace zo {

TMemTable::TMemTable(std::string name) : name_(std::move(name)) {}

// Master and details hold plain pointers to each other, so both directions are cut here. Details
// lose only the pointer: their range is not worked out again.
TMemTable::~TMemTable() {
  SetMasterSource(nullptr);
  for (TMemTable* detail : details_) detail->master_ = nullptr;
  DropAllRecords();
}

// Keeps master_ and the master's details_ list in step. The early return for the same master keeps
// this table from being listed twice.
void TMemTable::SetMasterSource(TMemTable* master) {
  if (master_ == master) return;
  if (master_) std::erase(master_->details_, this);
  master_ = master;
  if (master_) master_->details_.push_back(this);
  masterEmpty_ = false;
  if (Active()) MasterChanged();
}

// Narrows this table to the rows matching the master's current row, by a range whose low and high
// ends are the same key. Without an open master or linking fields the range is cancelled instead.
void TMemTable::MasterChanged() {
  if (!Active()) return;
  if (!master_ || !master_->Active() || masterFields_.empty()) {
    masterEmpty_ = false;
    TMemTable::CancelRange();
    return;
  }
  std::vector<TVariant> key;
  std::size_t start = 0;
  // Takes the names between semicolons, trimmed, and reads each from the master. "A; B" gives "A",
  // then "B", and ends as start passes the length. Blank names are skipped, an unknown one throws,
  // and names beyond the number of order fields are ignored, as the range has no field to hold
  // them against.
  while (start <= masterFields_.size() && key.size() < order_.fields.size()) {
    std::size_t end = masterFields_.find(';', start);
    if (end == std::string::npos) end = masterFields_.size();
    std::string name = masterFields_.substr(start, end - start);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) key.push_back(master_->FieldByName(name).Value());
    start = end + 1;
  }
  masterEmpty_ = master_->IsEmpty();
  TMemTable::SetRange(key, key);
}

// Header and cells share one allocation, with the cells right behind the header. DestroyRecord
// relies on this layout when it works out the size to give back.
TMemTable::TRecord* TMemTable::NewRecord(const TRowBuilder& row, std::uint64_t id) {
  void* space = arena_.Allocate(sizeof(TRecord) + row.BlockSize());
  auto* record = new (space) TRecord{id};
  row.CopyTo(record + 1);
  return record;
}

void TMemTable::DestroyRecord(TRecord* record) {
  // The arena may hand the same address to another row, which would then be taken for the decoded
  // one.
  if (record == decodedRecord_) decodedRecord_ = nullptr;
  arena_.Deallocate(record, sizeof(TRecord) + RowBlockSize(CellsOf(*record), fields_.size()));
}

// Close and EmptyTable clear view_ and the edit pointers before calling this, since they point
// into the blocks released here.
void TMemTable::DropAllRecords() {
  // Row blocks hold no objects to destroy: the arena gives them all back.
  // A snapshot sharing the list keeps it; the table starts a new one.
  if (records_.use_count() > 1)
    records_ = std::make_shared<TRecordList>();
  else
    Records().clear();
  decodedRecord_ = nullptr;
  arena_.Release();
}

// Decodes cells on demand and keeps the values of one row only. The returned reference lasts until
// the same field of another row is read, so copy the value to compare two rows.
const TVariant& TMemTable::StoredValue(const TRecord& record, int field) const {
  if (decodedRecord_ != &record) {
    decodedRecord_ = &record;
    decoded_.resize(fields_.size());
    // Only the flags are reset, so a scan over one column decodes one cell per row and leaves the
    // others alone.
    decodedReady_.assign(fields_.size(), 0);
  }
  if (!decodedReady_[field]) {
    decoded_[field] = CellsOf(record)[field].Value(CellsOf(record));
    decodedReady_[field] = 1;
  }
  return decoded_[field];
}

void TMemTable::BuildFromBuffer() {
  builder_.Start(buffer_.size());
  for (std::size_t i = 0; i < buffer_.size(); ++i) builder_.Set(i, buffer_[i]);
}

// Throws in every case, so callers need no return after it. The message is preceded by the source
// and a colon when there is a source.
void TMemTable::DatabaseError(const std::string& message) const {
  const std::string source = ErrorSource();
  throw EDatabaseError(source.empty() ? message : source + ": " + message);
}

void TMemTable::RequireActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

// Definitions change only while the table is closed, because Open makes the fields from them by
// position. Names must differ by more than case, as FindField stops at the first match.
void TMemTable::AddFieldDef(TFieldDef definition) {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  for (const TFieldDef& existing : fieldDefs_)
    if (EqualsIgnoringCase(existing.name, definition.name))
      DatabaseError("Duplicate field name '" + definition.name + "'");
  fieldDefs_.push_back(std::move(definition));
}

void TMemTable::ClearFieldDefs() {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  fieldDefs_.clear();
}

// Changes the definition and the live field together, so that closing and opening again gives the
// same field. Stored rows would still hold cells of the old type, hence the demand for an empty
// table.
void TMemTable::RedefineField(int index, TFieldType type, int size, const std::optional<TTextRule>& textRule) {
  if (!Active() || state_ != TDataSetState::Browse || !records_->empty())
    DatabaseError("Cannot perform this operation on a dataset that holds rows");
  TFieldDef& definition = fieldDefs_.at(static_cast<std::size_t>(index));
  definition.type = type;
  definition.size = size;
  definition.textRule = textRule;
  TField& field = Fields(index);
  field.type_ = type;
  field.size_ = size;
  field.textRule_ = textRule;
  // The order and the filter take each field's text rule and type as they are compiled.
  ChooseOrder();
  CompileFilter();
}

TField* TMemTable::FindField(std::string_view name) const {
  for (const auto& field : fields_)
    if (EqualsIgnoringCase(field->FieldName(), name)) return field.get();
  return nullptr;
}

TField& TMemTable::FieldByName(std::string_view name) const {
  TField* field = FindField(name);
  if (!field) DatabaseError("Field '" + std::string(name) + "' not found");
  return *field;
}

// Every opening makes new field objects, so a TField pointer must not be kept across Close. A
// field's index is its place in fieldDefs_ and also its place in buffer_, decoded_ and
// calculated_.
void TMemTable::CreateFields() {
  fields_.clear();
  for (std::size_t i = 0; i < fieldDefs_.size(); ++i)
    fields_.push_back(std::make_unique<TField>(*this, static_cast<int>(i), fieldDefs_[i]));
}

void TMemTable::Open() {
  if (Active()) return;
  // The handler runs while the table is still closed, so it can add field definitions before the
  // check for none.
  DoBeforeOpen();
  if (fieldDefs_.empty() && !allowNoFields_) DatabaseError("There must be at least one field");
  CreateFields();
  state_ = TDataSetState::Browse;
  try {
    ChooseOrder();
    CompileFilter();
  } catch (...) {
    // Undone by hand rather than through Close: the table was never fully open, so no close
    // handlers run.
    fields_.clear();
    state_ = TDataSetState::Inactive;
    throw;
  }
  Resort();
  cursor_ = FirstVisibleFrom(spanBegin_);
  bof_ = true;
  eof_ = cursor_ == kNoRow;
  if (master_) MasterChanged();
  try {
    DoAfterOpen();
  } catch (...) {
    // A data set whose content could not be completed does not stay open.
    Close();
    throw;
  }
  DataEvent(TDataEvent::DataSetChange);
}

// An edit in progress is dropped, not posted. The field definitions stay, so the table can be
// opened again, but the order, range, filter and rows are gone.
void TMemTable::Close() {
  if (!Active()) return;
  DoBeforeClose();
  state_ = TDataSetState::Inactive;
  buffer_.clear();
  calculated_.clear();
  calculatedRow_ = kNoCalculatedRow;
  editRecord_ = insertBefore_ = nullptr;
  modified_ = false;
  view_.Clear();
  DropAllRecords();
  fields_.clear();
  order_ = {};
  filter_.reset();
  rangeActive_ = false;
  rangeLow_.clear();
  rangeHigh_.clear();
  cursor_ = kNoRow;
  bof_ = eof_ = true;
  DoAfterClose();
  // Sent once the table is inactive, so details find their master closed and cancel their range.
  DataEvent(TDataEvent::DataSetChange);
}

// The row as stored: during an edit this is the row before its changes, and during an insert it is
// empty, since nothing is stored yet.
TRowValues TMemTable::StoredRow() const {
  if (state_ == TDataSetState::Edit && editRecord_) return ValuesOf(*editRecord_);
  if (state_ == TDataSetState::Browse && cursor_ != kNoRow) return ValuesOf(*view_[cursor_]);
  return {};
}

// The order of the checks matters. Calculated fields have no stored value to use, a probed record
// comes before the edit buffer so that another row can be looked at during an edit, and only then
// does the cursor's row count.
const TVariant& TMemTable::CurrentValue(int field) {
  static const TVariant kNull;
  if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) throw std::out_of_range("field index");
  if (fields_[field]->Calculated()) return CalculatedValue(field);
  if (probe_) return StoredValue(*probe_, field);
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return buffer_[field];
  if (cursor_ != kNoRow) return StoredValue(*view_[cursor_], field);
  return kNull;
}

void TMemTable::SetCurrentValue(int field, TVariant value) {
  TField& target = Fields(field);
  // The calculation handler writes calculated fields only, and only it does.
  if (calculating_ && !target.Calculated()) DatabaseError("Dataset not in edit or insert mode");
  if (!calculating_ && target.Calculated()) DatabaseError("Field '" + target.FieldName() + "' cannot be modified");
  if (!calculating_ && state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
    DatabaseError("Dataset not in edit or insert mode");
  if (target.readOnly) DatabaseError("Field '" + target.FieldName() + "' cannot be modified");
  value = HeldAs(std::move(value), target.DataType());
  // Calculated values bypass buffer_, modified_ and the change events, so working them out never
  // makes a row look edited.
  if (calculating_) {
    calculated_[field] = std::move(value);
    return;
  }
  // A local time given again as the field shows it names the instant held,
  // also in an hour repeated, where alone it would name the later pass.
  if (value.Type() == TVarType::DateTime && buffer_[field].Type() == TVarType::DateTime &&
      value.AsDateTime().utcOffset == kNoUtcOffset) {
    // For example, 02:30 held with the offset of the first pass and given back as 02:30 without
    // one keeps its offset; 02:31 differs in microsecond and replaces it.
    const TDateTime held = buffer_[field].AsDateTime(), given = value.AsDateTime();
    if (held.utcOffset != kNoUtcOffset && held.days == given.days && held.microsecond == given.microsecond)
      value = held;
  }
  buffer_[field] = std::move(value);
  // Calculated fields may depend on the value just changed, so their next read runs the handler
  // again.
  calculatedRow_ = kNoCalculatedRow;
  modified_ = true;
  if (target.onChange) target.onChange(target);
  DataEvent(TDataEvent::FieldChange);
}

const TVariant& TMemTable::CalculatedValue(int field) {
  static const TVariant kNull;
  // While the handler runs, it reads the values it has set so far; going on would start the
  // calculation again from within itself.
  if (calculating_) return calculated_[field];
  // Rows are told apart by id rather than address, because Post moves an edited row to a new
  // block. The buffer has a mark of its own, as a new row has no id before Post.
  const std::uint64_t row = probe_                                                              ? probe_->id
                            : state_ == TDataSetState::Edit || state_ == TDataSetState::Insert ? kEditedRow
                            : cursor_ != kNoRow                                                 ? view_[cursor_]->id
                                                                                                : kNoCalculatedRow;
  if (row == kNoCalculatedRow) return kNull;
  if (row != calculatedRow_) CalculateFields(row);
  return calculated_[field];
}

void TMemTable::CalculateFields(std::uint64_t row) {
  calculated_.assign(fields_.size(), TVariant());
  calculatedRow_ = kNoCalculatedRow;
  if (onCalcFields) {
    calculating_ = true;
    // Clears the flag even when the handler throws; left set, it would make SetCurrentValue refuse
    // every ordinary field.
    struct TEnd {
      bool& calculating;
      ~TEnd() { calculating = false; }
    } end{calculating_};
    onCalcFields(*this);
  }
  // Not reached when the handler throws: the next read runs it again.
  calculatedRow_ = row;
}

// Copies the current row into buffer_ and leaves the stored block alone until Post, so Cancel has
// only the buffer to drop. On an empty table this becomes an insert.
void TMemTable::Edit() {
  RequireActive();
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return;
  if (IsEmpty()) {
    Insert();
    return;
  }
  DoBeforeEdit();
  const TRowValues current = ValuesOf(*view_[cursor_]);
  buffer_.assign(current.begin(), current.end());
  calculatedRow_ = kNoCalculatedRow;
  editRecord_ = view_[cursor_];
  modified_ = false;
  state_ = TDataSetState::Edit;
  DataEvent(TDataEvent::UpdateState);
  DoAfterEdit();
}

void TMemTable::Insert() {
  RequireActive();
  // Settles a pending edit first, posting it when modified and cancelling it otherwise, since
  // there is one buffer for both.
  CheckBrowseMode();
  DoBeforeInsert();
  buffer_.assign(fields_.size(), TVariant());
  calculatedRow_ = kNoCalculatedRow;
  editRecord_ = nullptr;
  // Remembers the row the new one goes in front of when no order decides its place; Append clears
  // it to put the row last.
  insertBefore_ = cursor_ != kNoRow ? view_[cursor_] : nullptr;
  state_ = TDataSetState::Insert;
  DoOnNewRecord();
  // Reset after the handler, so default values it fills in do not count as changes:
  // CheckBrowseMode then cancels a new row that nobody touched.
  modified_ = false;
  DataEvent(TDataEvent::UpdateState);
  DoAfterInsert();
}

void TMemTable::Append() {
  Insert();
  insertBefore_ = nullptr;
}

// Turns the buffer into a stored row and returns to browsing. The handler before it may still
// change the buffer, and if it throws, the edit stays open.
void TMemTable::Post() {
  RequireActive();
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  DoBeforePost();
  BuildFromBuffer();
  TRecord* record = nullptr;
  if (state_ == TDataSetState::Insert) {
    record = NewRecord(builder_, nextId_++);
    Records().push_back(record);
  } else {
    // The edited row takes a new block under its old id.
    TRecord* old = editRecord_;
    // The new block is made before the old one is touched, so a failed allocation leaves the
    // stored row in place.
    record = NewRecord(builder_, old->id);
    const std::size_t position = PositionOf(old);
    if (position != kNoRow) {
      // Without an order an edited row keeps its place.
      insertBefore_ = position + 1 < view_.size() ? view_[position + 1] : nullptr;
      view_.Erase(position);
    }
    // The pointer is swapped where it stands, which keeps the row's place in records_. Records()
    // copies a shared list first, so a snapshot's list still names the old block.
    TRecordList& records = Records();
    *std::find(records.begin(), records.end(), old) = record;
    DestroyRecord(old);
  }
  buffer_.clear();
  calculatedRow_ = kNoCalculatedRow;
  editRecord_ = nullptr;
  state_ = TDataSetState::Browse;
  modified_ = false;
  PlaceRecord(record);
  DataEvent(TDataEvent::DataSetChange);
  DoAfterPost();
}

void TMemTable::Cancel() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  DoBeforeCancel();
  buffer_.clear();
  calculatedRow_ = kNoCalculatedRow;
  editRecord_ = insertBefore_ = nullptr;
  modified_ = false;
  state_ = TDataSetState::Browse;
  DataEvent(TDataEvent::DataSetChange);
  DoAfterCancel();
}

// A row being inserted is not stored yet, so deleting it is a cancel. Otherwise the current row
// goes, together with any edit on it.
void TMemTable::Delete() {
  RequireActive();
  if (state_ == TDataSetState::Insert) {
    Cancel();
    return;
  }
  if (IsEmpty()) DatabaseError("Cannot perform this operation on an empty dataset");
  DoBeforeDelete();
  DoBeforeScroll();
  const std::size_t position = cursor_;
  TRecord* record = view_[position];
  view_.Erase(position);
  std::erase(Records(), record);
  DestroyRecord(record);
  buffer_.clear();
  editRecord_ = nullptr;
  modified_ = false;
  state_ = TDataSetState::Browse;
  RefreshView();
  // The following row has moved into the freed position: of five rows, deleting position 2 leaves
  // the cursor at 2 on the next one, while deleting position 4 finds nothing there and falls back
  // to 3.
  cursor_ = FirstVisibleFrom(position);
  if (cursor_ == kNoRow) cursor_ = LastVisibleBefore(position);
  bof_ = eof_ = cursor_ == kNoRow;
  DataEvent(TDataEvent::DataSetChange);
  DoAfterDelete();
  DoAfterScroll();
}

// Leaves the edit or insert state in one of two ways: changes are posted, and a buffer without any
// is discarded.
void TMemTable::CheckBrowseMode() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  if (modified_)
    Post();
  else
    Cancel();
}

// Drops the rows and any pending edit without running the delete or cancel handlers. Fields, order
// and filter stay.
void TMemTable::EmptyTable() {
  if (!Active()) return;
  buffer_.clear();
  editRecord_ = insertBefore_ = nullptr;
  modified_ = false;
  state_ = TDataSetState::Browse;
  view_.Clear();
  DropAllRecords();
  sorted_ = true;
  RefreshView();
  cursor_ = kNoRow;
  bof_ = eof_ = true;
  DataEvent(TDataEvent::DataSetChange);
}

// Goes through records_, so rows outside the view are included, in the order of that list.
std::vector<TRowValues> TMemTable::AllRows() const {
  std::vector<TRowValues> rows;
  rows.reserve(records_->size());
  for (const TRecord* record : *records_) rows.push_back(ValuesOf(*record));
  return rows;
}

// Copies the list before a change when a snapshot also holds it. Only the pointers are copied;
// both lists then name the same row blocks.
TMemTable::TRecordList& TMemTable::Unshared(std::shared_ptr<TRecordList>& list) {
  if (list.use_count() > 1) {
    list = std::make_shared<TRecordList>(*list);
  } else {
    // The last snapshot may have gone on another thread: its reads of the
    // list come before the changes that follow.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
  return *list;
}

TMemTable::TRecordList& TMemTable::Records() { return Unshared(records_); }

void TMemTable::TSharedRecordList::Insert(std::size_t position, TRecord* record) {
  TRecordList& list = Unshared(list_);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), record);
}

void TMemTable::TSharedRecordList::Erase(std::size_t position) {
  TRecordList& list = Unshared(list_);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
}

// Copies no rows: it pins the arena and shares the list. The field count goes along because a row
// block is read by it.
TMemTable::TRowsSnapshot TMemTable::SnapshotRows() const {
  return {arena_.Pin(), records_, fields_.size()};
}

void TMemTable::ReplaceAllRows(std::vector<std::vector<TVariant>> rows) {
  RequireActive();
  // Every row is checked and converted before the first one is removed, so a row of the wrong
  // width leaves the old content as it was.
  for (auto& row : rows) {
    if (row.size() != fields_.size())
      DatabaseError("A row of " + std::to_string(row.size()) + " values does not fit " +
                    std::to_string(fields_.size()) + " fields");
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = HeldAs(std::move(row[i]), fields_[i]->DataType());
  }
  ReplaceAllRows(rows.size(), [next = rows.begin()](TRowBuilder& row) mutable {
    for (std::size_t i = 0; i < next->size(); ++i) row.Set(i, (*next)[i]);
    ++next;
  });
}

// Adds a row straight from the builder, without buffer_, handlers or a data event. With indexes
// off, the row is only listed and the table marked unsorted; it is not placed in the view here.
void TMemTable::AppendBuiltRow(const std::function<void(TRowBuilder&)>& fill) {
  RequireActive();
  CheckBrowseMode();
  builder_.Start(fields_.size());
  fill(builder_);
  TRecord* record = NewRecord(builder_, nextId_++);
  // Doubling as a vector does, in whole huge pages once the list is big: a
  // load of 10^5 rows would otherwise fault in each 4 kB of every size it passes.
  TRecordList& records = Records();
  // With 8-byte pointers, a full list of 16,384 asks for 32,768, which is 256 kB and so rounds up
  // to one huge page, room for 262,144. An empty list asks for 1.
  if (records.size() == records.capacity())
    records.reserve(HugePageCapacity<TRecord*>(std::max<std::size_t>(2 * records.size(), 1)));
  records.push_back(record);
  if (!enableIndexes_) {
    sorted_ = false;
    return;
  }
  insertBefore_ = nullptr;
  PlaceRecord(record);
}

// Calls fill exactly count times, each on a freshly started row. The rows are sorted once at the
// end instead of being placed one by one.
void TMemTable::ReplaceAllRows(std::size_t count, const std::function<void(TRowBuilder&)>& fill) {
  RequireActive();
  EmptyTable();
  TRecordList& records = Records();
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    builder_.Start(fields_.size());
    fill(builder_);
    records.push_back(NewRecord(builder_, nextId_++));
  }
  Resort();
  cursor_ = FirstVisibleFrom(spanBegin_);
  bof_ = true;
  eof_ = cursor_ == kNoRow;
  DataEvent(TDataEvent::DataSetChange);
}

// Nested updates count down, and only the last one sends a single change event for all that was
// held back. A call too many does nothing.
void TMemTable::EndUpdate() {
  if (updateLock_ > 0 && --updateLock_ == 0) DataEvent(TDataEvent::DataSetChange);
}

void TMemTable::EnableControls() {
  if (controlsDisabled_ > 0 && --controlsDisabled_ == 0) DataEvent(TDataEvent::DataSetChange);
}

// Events raised while controls are disabled or an update runs are dropped, not queued. Details
// follow before onDataEvent is called, so its handler sees them already moved.
void TMemTable::DataEvent(TDataEvent event) {
  if (ControlsDisabled() || Updating()) return;
  if (event == TDataEvent::DataSetChange || event == TDataEvent::DataSetScroll) {
    // Walks a copy, because following the master may attach or detach tables and so change
    // details_.
    for (TMemTable* detail : std::vector<TMemTable*>(details_)) {
      try {
        detail->MasterChanged();
      } catch (const std::exception&) {
        // A detail that cannot follow keeps its rows; the master moves on.
      }
    }
  }
  if (onDataEvent) onDataEvent(*this, event);
}

namespace {
void Fire(const TDataSetNotify& handler, TMemTable& table) {
  if (handler) handler(table);
}
}  // namespace

// A handler that throws from one of the "before" calls stops the operation: Open, Close, Edit,
// Post and Cancel change nothing before it, while Insert may already have settled a pending edit.
void TMemTable::DoBeforeOpen() { Fire(beforeOpen, *this); }
void TMemTable::DoAfterOpen() { Fire(afterOpen, *this); }
void TMemTable::DoBeforeClose() { Fire(beforeClose, *this); }
void TMemTable::DoAfterClose() { Fire(afterClose, *this); }
void TMemTable::DoBeforeInsert() { Fire(events.beforeInsert, *this); }
void TMemTable::DoAfterInsert() { Fire(events.afterInsert, *this); }
void TMemTable::DoBeforeEdit() { Fire(events.beforeEdit, *this); }
void TMemTable::DoAfterEdit() { Fire(events.afterEdit, *this); }
void TMemTable::DoBeforePost() { Fire(events.beforePost, *this); }
void TMemTable::DoAfterPost() { Fire(events.afterPost, *this); }
void TMemTable::DoBeforeCancel() { Fire(events.beforeCancel, *this); }
void TMemTable::DoAfterCancel() { Fire(events.afterCancel, *this); }
void TMemTable::DoBeforeDelete() { Fire(events.beforeDelete, *this); }
void TMemTable::DoAfterDelete() { Fire(events.afterDelete, *this); }
void TMemTable::DoBeforeScroll() { Fire(events.beforeScroll, *this); }
void TMemTable::DoAfterScroll() { Fire(events.afterScroll, *this); }
void TMemTable::DoOnNewRecord() { Fire(events.onNewRecord, *this); }

}  // namespace zo
