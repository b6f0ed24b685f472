#pragma once
// What the EULUMDAT files of an export read from the photometric database:
// lamps by code, the colour and structure coefficients, and for one source
// the curve, product and lamp data the writer turns into a file.
// TDatabaseExportPhotometry reads the network database; tests give their own.

#include <optional>
#include <string>
#include <vector>

#include "export/WriteEulumdatFile.h"
#include "photometry/data/LampRecord.h"
#include "photometry/data/ProductPhotometryHeader.h"

namespace zo {

class TDataLayer;
class TDMFoto;

class IExportPhotometry {
 public:
  virtual ~IExportPhotometry() = default;
  // The lamp of the code; false when the lamp tables do not hold it.
  virtual bool ReadLamp(const std::string& lampCode, TLampRecord& lamp) = 0;
  // "CF_Coeff" of (accessory, colour) in the coefficient table; nullopt
  // when the table is closed or lacks the key.
  virtual std::optional<double> Coefficient(const std::string& accessory, const std::string& colour) = 0;
  // The curve loader, the matching product with its lamp rows, the lamp and
  // its LED wavelengths for one file. `header` is cleared, then filled from
  // the matching product; its lamp-set count is 1. The caller sets the
  // extents and flags of the sources.
  virtual TEulumdatSources EulumdatSources(std::vector<std::string>& productCodes, const std::string& curveCode,
                                           const std::string& lampCode, TProductPhotometryHeader& header) = 0;
  // The lamp's base ("Attacco") and English description of the lamp table;
  // false when the table does not hold the code.
  virtual bool ReadLampNames(const std::string& lampCode, std::string& base, std::string& english) {
    (void)lampCode, (void)base, (void)english;
    return false;
  }
};

class TDatabaseExportPhotometry final : public IExportPhotometry {
 public:
  TDatabaseExportPhotometry(TDataLayer& layer, TDMFoto& foto) : layer_(layer), foto_(foto) {}

  bool ReadLamp(const std::string& lampCode, TLampRecord& lamp) override;
  std::optional<double> Coefficient(const std::string& accessory, const std::string& colour) override;
  TEulumdatSources EulumdatSources(std::vector<std::string>& productCodes, const std::string& curveCode,
                                   const std::string& lampCode, TProductPhotometryHeader& header) override;
  bool ReadLampNames(const std::string& lampCode, std::string& base, std::string& english) override;

 private:
  TDataLayer& layer_;
  TDMFoto& foto_;
};

}  // namespace zo
