#pragma once
// A curve record described by the fields that shape its curve, stored as
// the curve row and section rows the loaders read.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photometry/CurveRecordRows.h"
#include "photometry/ReadCurveRecords.h"
#include "photometry/ReadIntensityTable.h"

namespace zo::test {

struct TStoredRecord {
  int kind = 0;                // "Indicatore simmetria", its own symmetry kind
  double spacing = 0;          // "Distanza piani"
  std::vector<double> planes;  // "Angolo sezione" of each section
  std::vector<double> steps;   // "Passo" of each section, 0 for none given
  std::vector<double> gammas;  // the gamma angles of every data block
  std::string letter = {};     // "Ribaltamento", absent when empty
  // "Filtro", "FLDF001": absent when not given.
  std::optional<int> filter = std::nullopt;
  double gammaLimit = 0;
  std::string code = "SYM";  // "Codice curva"
  int downwardFlux = 100;    // "Flusso inferiore", in per cent
};

// Value k of each section; by default 100 plus the section's C angle plus a
// tenth of gamma, so each plane reads its own angle back.
using TSectionValues = std::vector<std::vector<double>>;

inline double StoredValue(double c, double gamma) { return 100 + c + gamma / 10; }

inline TRecordRow CurveRow(const TStoredRecord& r) {
  std::map<std::string, TVariant, std::less<>> fields = {
      {"Codice curva", r.code},       {"Id", 1},
      {"Numero sezioni", static_cast<int>(r.planes.size())},
      {"Tipo fotometrica", 1},        {"Tipo apparecchio", 1},
      {"Indicatore simmetria", r.kind}, {"Flusso catalogo", 1000.0},
      {"Distanza piani", r.spacing},  {"Flusso inferiore", r.downwardFlux},
      {"Rendimento", 80.0}};
  if (!r.letter.empty()) fields.emplace("Ribaltamento", r.letter);
  if (r.filter) {
    fields.emplace("Filtro", *r.filter);
    fields.emplace("FLDF001", r.gammaLimit);
  }
  return TRecordRow(std::move(fields));
}

inline TRecordSections SectionRows(const TStoredRecord& r, const TSectionValues* values) {
  std::vector<TRecordRow> rows;
  for (std::size_t i = 0; i < r.planes.size(); ++i) {
    TCurveData block;
    for (std::size_t k = 0; k < r.gammas.size(); ++k) {
      block.SetAngle(static_cast<int>(k), r.gammas[k]);
      block.SetValue(static_cast<int>(k), values ? (*values)[i][k] : StoredValue(r.planes[i], r.gammas[k]));
    }
    rows.push_back(TRecordRow({{"Numero sezione", static_cast<int>(i + 1)},
                               {"Numero valori", static_cast<int>(r.gammas.size())},
                               {"Passo", r.steps.empty() ? 0.0 : r.steps[i]},
                               {"Angolo sezione", r.planes[i]},
                               {"Dati", TBlob(block.Bytes().begin(), block.Bytes().end())}}));
  }
  return TRecordSections(std::move(rows));
}

// Loaded in cd/klm as stored, the filters on.
inline TCurveLoadOptions StoredUnits(double inclination = 0) {
  TCurveLoadOptions options;
  options.KeepUnits = true;
  options.ApplyFilters = true;
  options.Inclination = inclination;
  return options;
}

// The curve loader of the exports, the table it read handed back.
inline int LoadCurve(const TStoredRecord& r, const TCurveLoadOptions& options, std::optional<TCurveHeader>& header,
                     std::unique_ptr<TIntensityTable>& table, std::string& reason,
                     const TSectionValues* values = nullptr) {
  const TRecordRow curve = CurveRow(r);
  TRecordSections sections = SectionRows(r, values);
  TKeysAreValues lookups;
  return ReadCurveRecords(curve, sections, lookups, options, header, table, reason);
}

inline int LoadCurve(const TStoredRecord& r, const TCurveLoadOptions& options, std::optional<TCurveHeader>& header,
                     std::string& reason, const TSectionValues* values = nullptr) {
  std::unique_ptr<TIntensityTable> table;
  return LoadCurve(r, options, header, table, reason, values);
}

// The table loader of the main window; nullptr when it refuses the record.
inline std::unique_ptr<TIntensityTable> LoadTable(const TStoredRecord& r, const TCurveLoadOptions& options,
                                                  const TSectionValues* values = nullptr) {
  const TRecordRow curve = CurveRow(r);
  TRecordSections sections = SectionRows(r, values);
  TKeysAreValues lookups;
  auto table = std::make_unique<TIntensityTable>();
  if (!ReadIntensityTable(curve, sections, lookups, options, *table)) return nullptr;
  return table;
}

inline std::vector<double> Steps(std::size_t count, double step) { return std::vector<double>(count, step); }

// 0, step, 2·step .. last.
inline std::vector<double> Regular(double step, double last) {
  std::vector<double> angles;
  for (int k = 0; k * step <= last + 1e-9; ++k) angles.push_back(k * step);
  return angles;
}

}  // namespace zo::test
