#pragma once
// An in-memory data set: typed fields looked up by name ignoring case,
// calculated fields, rows with browse, edit and insert states and their
// events, an order by index fields or a named index (with or without case),
// key search on full and partial keys, ranges, filters, bookmarks and an
// update lock. Derived classes (the database tables and queries) hook in
// through the virtual Do* operations, which run around each open, edit, post
// and close, to read and write their database there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Field.h"
#include "platform/FilterExpression.h"
#include "platform/IndexDef.h"
#include "platform/RowArena.h"
#include "platform/RowValues.h"
#include "platform/TextCompare.h"
#include "platform/Variant.h"

namespace zo {

enum class TDataSetState { Inactive, Browse, Edit, Insert };
enum class TDataEvent { FieldChange, DataSetChange, DataSetScroll, UpdateState };

using TBookmark = std::vector<std::uint8_t>;

class TMemTable;
using TDataSetNotify = std::function<void(TMemTable&)>;

// The events of the rows; a bulk load detaches them all at once.
struct TDataSetEvents {
  TDataSetNotify beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost;
  TDataSetNotify beforeCancel, afterCancel, beforeDelete, afterDelete, beforeScroll, afterScroll;
  TDataSetNotify onNewRecord;
  std::function<bool(TMemTable&)> onFilterRecord;
};

class TMemTable {
  // A row, and the lists of a pointer a row, whose storage grows in large blocks.
  struct TRecord;
  using TRecordList = std::vector<TRecord*, TLargeBlockAllocator<TRecord*>>;

 public:
  explicit TMemTable(std::string name = {});
  virtual ~TMemTable();
  TMemTable(const TMemTable&) = delete;
  TMemTable& operator=(const TMemTable&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Field definitions: changed only while the data set is closed.
  const std::vector<TFieldDef>& FieldDefs() const { return fieldDefs_; }
  void AddFieldDef(TFieldDef definition);
  void ClearFieldDefs();
  // A field of the open data set takes another type, size and text rule
  // (a table that learns what its column holds); only while it holds no row,
  // so that no value must change. Raises otherwise.
  void RedefineField(int index, TFieldType type, int size, const std::optional<TTextRule>& textRule);

  // Fields of the open data set, in definition order.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int index) const { return *fields_.at(index); }
  TField* FindField(std::string_view name) const;
  // Raises "Field 'NAME' not found" when there is none.
  TField& FieldByName(std::string_view name) const;

  // Index definitions, and the order of the rows: either the fields named by
  // IndexFieldNames (";"-separated), or the named index definition.
  std::vector<TIndexDef>& IndexDefs() { return indexDefs_; }
  const std::vector<TIndexDef>& IndexDefs() const { return indexDefs_; }
  const std::string& IndexFieldNames() const { return indexFieldNames_; }
  virtual void SetIndexFieldNames(const std::string& names);
  const std::string& IndexName() const { return indexName_; }
  virtual void SetIndexName(const std::string& name);
  int IndexFieldCount() const { return static_cast<int>(order_.fields.size()); }
  TField& IndexField(int position) const { return Fields(order_.fields.at(position)); }
  // Whether the rows run from the greatest key to the least.
  bool IndexDescending() const { return order_.descending; }
  // How texts compare in the IndexFieldNames order, key searches, ranges and
  // filters (exactly unless set).
  TTextCase TextCase() const { return textCase_; }
  void SetTextCase(TTextCase rule);
  // How the texts of a field compare in the IndexFieldNames order, key
  // searches, ranges and filters: by the field's own rule where it has one.
  TTextRule TextRuleOf(const TField& field) const { return field.TextRule().value_or(textCase_); }
  // While off, posted rows are not sorted in, and rows appended built
  // (AppendBuiltRow) are not shown at all; UpdateIndexes sorts them all in.
  bool EnableIndexes() const { return enableIndexes_; }
  void SetEnableIndexes(bool on) { enableIndexes_ = on; }
  void UpdateIndexes();

  void Open();
  void Close();
  bool Active() const { return state_ != TDataSetState::Inactive; }
  TDataSetState State() const { return state_; }

  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // Rows inside the range that pass the filter.
  int RecordCount() const;
  bool IsEmpty() const;

  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Posts a modified pending row, cancels an unmodified one.
  void CheckBrowseMode();
  bool Modified() const { return modified_; }
  // Removes every row without events.
  virtual void EmptyTable();

  // Key search on the first values.size() fields of the current order.
  [[nodiscard]] virtual bool FindKey(const std::vector<TVariant>& values);
  // Moves to the first row at or after the key (the last row when none).
  // True when a row is current.
  [[nodiscard]] virtual bool FindNearest(const std::vector<TVariant>& values);
  // Shows only the rows whose leading key fields lie between the bounds
  // (each bound may name fewer fields than the order has).
  virtual void SetRange(const std::vector<TVariant>& low, const std::vector<TVariant>& high);
  virtual void CancelRange();
  bool RangeActive() const { return rangeActive_; }
  const std::vector<TVariant>& RangeLow() const { return rangeLow_; }
  const std::vector<TVariant>& RangeHigh() const { return rangeHigh_; }

  const std::string& Filter() const { return filterText_; }
  virtual void SetFilterText(const std::string& text);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool on);

  // Master-detail: while linked, the table shows the rows whose leading key
  // fields equal the master fields (";"-separated) of the master's current
  // row, and follows the master as it moves. A master without rows leaves
  // nothing to show.
  TMemTable* MasterSource() const { return master_; }
  void SetMasterSource(TMemTable* master);
  const std::string& MasterFields() const { return masterFields_; }
  virtual void SetMasterFields(const std::string& fields) { masterFields_ = fields; }

  // Empty when no row is current.
  TBookmark GetBookmark() const;
  // Raises "Record not found" when the row is gone or not visible.
  void GotoBookmark(const TBookmark& bookmark);
  bool BookmarkValid(const TBookmark& bookmark) const;

  // The update lock: while held, data events are not delivered.
  void BeginUpdate() { ++updateLock_; }
  void EndUpdate();
  bool Updating() const { return updateLock_ > 0; }
  void DisableControls() { ++controlsDisabled_; }
  void EnableControls();
  bool ControlsDisabled() const { return controlsDisabled_ > 0; }

  TDataSetEvents events;
  TDataSetNotify beforeOpen, afterOpen, beforeClose, afterClose;
  // Sets the calculated fields of the current row from its data fields. It
  // runs when a calculated field of a row is read for the first time since
  // the row became current or one of its values changed, and it is the only
  // writer of calculated fields. Calculated fields are neither stored with
  // the rows nor usable in an order or a filter text.
  TDataSetNotify onCalcFields;
  std::function<void(TMemTable&, TDataEvent)> onDataEvent;

  // Every stored row in storage order, regardless of range and filter.
  std::vector<TRowValues> AllRows() const;
  // The same rows, readable on any thread for as long as the snapshot lives,
  // whatever the table does meanwhile (edits, deletes, closing, going away).
  // Taking it copies nothing: it shares the table's list of its rows, which
  // the table's next change to it replaces by a copy while it is shared.
  class TRowsSnapshot {
   public:
    std::size_t size() const { return rows_->size(); }
    TRowValues operator[](std::size_t index) const { return ValuesOf(*(*rows_)[index]); }

   private:
    friend class TMemTable;
    TRowsSnapshot(TRowArena::TPin pin, std::shared_ptr<const TRecordList> rows, std::size_t fieldCount)
        : pin_(std::move(pin)), rows_(std::move(rows)), fieldCount_(fieldCount) {}
    TRowValues ValuesOf(const TRecord& record) const { return {CellsOf(record), fieldCount_}; }
    TRowArena::TPin pin_;
    std::shared_ptr<const TRecordList> rows_;
    std::size_t fieldCount_;
  };
  TRowsSnapshot SnapshotRows() const;
  // Replaces all rows by the given ones (each with one value per field,
  // converted to the field's kind). Nothing changes when a value does not
  // convert: the error is raised before any row is touched.
  void ReplaceAllRows(std::vector<std::vector<TVariant>> rows);
  // The way in of a bulk load: appends the row whose values `fill` puts into
  // the row it is given (started with one Null per field, each value of its
  // field's kind), without the edit states and events of Append and Post.
  // Nothing is added when `fill` throws. While indexes are off, the row
  // joins the rows shown at UpdateIndexes, which places all rows at once.
  void AppendBuiltRow(const std::function<void(TRowBuilder&)>& fill);
  // Replaces all rows by `count` rows whose values `fill` puts into the row
  // it is given (started with one Null per field), each of its field's kind.
  // `fill` must not fail: a caller checks its source first.
  void ReplaceAllRows(std::size_t count, const std::function<void(TRowBuilder&)>& fill);

  // The values of the row as stored: the row being edited as it was before
  // the edit, else the current row; empty while inserting or without a row.
  TRowValues StoredRow() const;

  // Used by TField. Reading a calculated field may run onCalcFields. A value
  // of a stored row stays valid until a value of another row is read.
  const TVariant& CurrentValue(int field);
  void SetCurrentValue(int field, TVariant value);

 protected:
  virtual void DoBeforeOpen();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoAfterClose();
  virtual void DoBeforeInsert();
  virtual void DoAfterInsert();
  virtual void DoBeforeEdit();
  virtual void DoAfterEdit();
  virtual void DoBeforePost();
  virtual void DoAfterPost();
  virtual void DoBeforeCancel();
  virtual void DoAfterCancel();
  virtual void DoBeforeDelete();
  virtual void DoAfterDelete();
  virtual void DoBeforeScroll();
  virtual void DoAfterScroll();
  virtual void DoOnNewRecord();
  virtual void DataEvent(TDataEvent event);
  // Name shown in front of error messages.
  virtual std::string ErrorSource() const { return name_; }
  // Applies the master's current key as the range; called when the master
  // moves or changes.
  virtual void MasterChanged();
  // A data set whose statement returns no rows may open without fields.
  void AllowOpenWithoutFields(bool allow) { allowNoFields_ = allow; }

  [[noreturn]] void DatabaseError(const std::string& message) const;
  void RequireActive() const;

 private:
  // A row: its value cells (one per field) and their longer bytes follow it
  // in its block of the row arena. A stored row is never changed: a post
  // puts the new values into a new block.
  struct TRecord {
    std::uint64_t id;
  };
  static_assert(sizeof(TRecord) % alignof(TValueCell) == 0);
  struct TOrder {
    std::vector<int> fields;
    std::vector<TTextRule> textRules;  // how each field's texts compare
    bool descending = false;
  };
  // The rows in the order shown: the very list of the rows in storage order
  // while that is the order (shared, not copied), else a list of its own. A
  // change goes to a copy while the list is shared.
  class TSharedRecordList {
   public:
    TRecord* operator[](std::size_t position) const { return (*list_)[position]; }
    std::size_t size() const { return list_->size(); }
    TRecordList::const_iterator begin() const { return list_->cbegin(); }
    TRecordList::const_iterator end() const { return list_->cend(); }
    void Share(std::shared_ptr<TRecordList> list) { list_ = std::move(list); }
    void Insert(std::size_t position, TRecord* record);
    void Erase(std::size_t position);
    // Drops the list, and its memory unless another shares it.
    void Clear() { list_ = std::make_shared<TRecordList>(); }

   private:
    std::shared_ptr<TRecordList> list_ = std::make_shared<TRecordList>();
  };
  static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
  // Keys of the row the calculated values belong to, besides record ids.
  static constexpr std::uint64_t kNoCalculatedRow = 0;
  static constexpr std::uint64_t kEditedRow = static_cast<std::uint64_t>(-1);

  void CreateFields();
  const TVariant& CalculatedValue(int field);
  void CalculateFields(std::uint64_t row);
  static const TValueCell* CellsOf(const TRecord& record) { return reinterpret_cast<const TValueCell*>(&record + 1); }
  // The list of the rows in storage order, to change: a copy of it while a
  // snapshot or the order shown shares it.
  TRecordList& Records();
  // The list to change: a copy of it while another shares it.
  static TRecordList& Unshared(std::shared_ptr<TRecordList>& list);
  TRowValues ValuesOf(const TRecord& record) const { return {CellsOf(record), fields_.size()}; }
  // A new row block holding the built row.
  TRecord* NewRecord(const TRowBuilder& row, std::uint64_t id);
  void DestroyRecord(TRecord* record);
  void DropAllRecords();
  // A value of a stored row, decoded once while the row is the one last read.
  const TVariant& StoredValue(const TRecord& record, int field) const;
  // The row being edited or inserted, in the builder.
  void BuildFromBuffer();
  void ChooseOrder();
  void Resort();
  void RefreshView();
  void CompileFilter();
  std::vector<TVariant> ConvertedKey(const std::vector<TVariant>& values) const;
  int CompareRecords(const TRecord& a, const TRecord& b) const;
  int CompareKey(const TRecord& record, const std::vector<TVariant>& key) const;
  std::size_t LowerBound(const std::vector<TVariant>& key) const;
  bool IsVisible(const TRecord& record) const;
  std::size_t FirstVisibleFrom(std::size_t position) const;
  std::size_t LastVisibleBefore(std::size_t position) const;
  std::size_t PositionOf(const TRecord* record) const;
  void PlaceRecord(TRecord* record);
  void MoveTo(std::size_t position);
  void EnsureSorted();
  // Keeps the current row current across a change of the order.
  void ResortKeepingCurrent();

  std::string name_;
  std::vector<TFieldDef> fieldDefs_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<TIndexDef> indexDefs_;
  std::string indexFieldNames_;
  std::string indexName_;
  TTextCase textCase_ = TTextCase::Exact;
  bool enableIndexes_ = true;

  TDataSetState state_ = TDataSetState::Inactive;
  TRowArena arena_;
  // Storage order; shared with the snapshots taken of it and with view_
  // while it is the order shown (Records()).
  std::shared_ptr<TRecordList> records_ = std::make_shared<TRecordList>();
  std::uint64_t nextId_ = 1;
  TOrder order_;
  TSharedRecordList view_;  // rows in the current order
  bool sorted_ = true;
  std::size_t spanBegin_ = 0, spanEnd_ = 0;  // the range within view_
  std::size_t cursor_ = kNoRow;
  bool bof_ = true, eof_ = true;

  mutable const TRecord* probe_ = nullptr;  // the row a filter handler looks at
  std::vector<TVariant> buffer_;  // the row being edited or inserted (its capacity is kept)
  TRowBuilder builder_;
  mutable const TRecord* decodedRecord_ = nullptr;  // the row whose values decoded_ holds
  mutable std::vector<TVariant> decoded_;
  mutable std::vector<char> decodedReady_;
  TRecord* editRecord_ = nullptr;
  TRecord* insertBefore_ = nullptr;
  bool modified_ = false;

  std::vector<TVariant> calculated_;  // one per field, of the row calculatedRow_
  std::uint64_t calculatedRow_ = kNoCalculatedRow;
  bool calculating_ = false;

  bool rangeActive_ = false;
  std::vector<TVariant> rangeLow_, rangeHigh_;
  std::string filterText_;
  bool filtered_ = false;
  std::unique_ptr<TFilterExpression> filter_;

  int updateLock_ = 0;
  int controlsDisabled_ = 0;

  TMemTable* master_ = nullptr;
  std::string masterFields_;
  std::vector<TMemTable*> details_;
  bool masterEmpty_ = false;
  bool allowNoFields_ = false;
};

}  // namespace zo
