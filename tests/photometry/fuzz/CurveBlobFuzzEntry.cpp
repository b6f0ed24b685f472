/*
 * Wraps raw bytes in two single-field rows, so that ReadCurveBlob can be run without a database,
 * and then reads every entry of a decoded block.
 */
#include "tests/photometry/fuzz/CurveBlobFuzzEntry.h"

#include <cstdlib>

#include "photometry/CurveRows.h"
#include "photometry/ReadCurveRecords.h"

namespace zo::fuzz {
namespace {

class TOneFieldRow final : public TCurveRow {
 public:
  TOneFieldRow(std::string name, TVariant value) : name_(std::move(name)), value_(std::move(value)) {}
  std::optional<TVariant> Field(std::string_view name) const override {
    if (name != name_) return std::nullopt;
    return value_;
  }

 private:
  std::string name_;
  TVariant value_;
};

}  // namespace

void DecodeCurveBlobBytes(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no form to choose. A single byte is enough and gives an empty
  // blob.
  if (size == 0) return;
  const bool compressed = data[0] % 2 == 1;
  // The two build numbers are adjacent, one on each side of the change to compressed rows.
  const TOneFieldRow curveRow("BuildNo", TVariant(std::int64_t{compressed ? 20020903 : 20020902}));
  const TOneFieldRow sectionRow("Dati", TVariant(TBlob(data + 1, data + size)));
  const std::optional<TCurveData> block = ReadCurveBlob(curveRow, sectionRow);
  if (!block) return;
  double sum = 0;
  for (int k = 0; k < TCurveData::kEntryCount; ++k) sum += block->Angle(k) + block->Value(k);
  // Keeps the reads from being optimised away; a 6-byte real is always finite.
  if (sum != sum) std::abort();
}

}  // namespace zo::fuzz
