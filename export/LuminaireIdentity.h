#pragma once
// The identity of an exported luminaire: the manufacturer, a 32-bit
// identifier and the date. The identifier is the number the identity table
// gives the configuration's text, so that DIALux meets the same number for
// the same configuration, plus a part that stands for this machine and a
// run-dependent term.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "export/UldComponent.h"

namespace zo {

class TLdsTables;
class TR8Table;

// The prefix, a blank, the descriptor's name, a blank, then "%" with the
// name and the current value of every attribute, in table order.
std::string ConfigurationText(const std::string& prefix, const TLdsTables& tables);

// The sum of the text's UTF-16 code units.
double CodeUnitSum(std::string_view utf8);

// The identity table: one row per configuration text ever exported, never
// changed. Without an open table the code-unit sum stands in for the number.
class TConfigurationIdentities {
 public:
  explicit TConfigurationIdentities(TR8Table* table) : table_(table) {}

  double ConfigurationHashId(const std::string& text);
  // The row's id read back from the database, or -1 when the text has none.
  double LookupConfigurationId(const std::string& text, double sum);
  bool InsertConfigurationId(const std::string& text, double sum);

 private:
  bool Open() const;

  TR8Table* table_;
};

// The configuration's number; std::range_error when it does not fit 32 bits.
std::int32_t HashConfiguration(const std::string& prefix, const TLdsTables& tables,
                               TConfigurationIdentities& identities);

// Six upper-case hexadecimal digits that stay the same on this machine: the
// last three bytes of the first network adapter's hardware address (by
// name, loopback and all-zero addresses left out), else the last six digits
// of the machine id; empty when neither can be read. `sysNet` and
// `machineId` are where the system keeps them.
std::string MachineHexPart(const std::string& sysNet = "/sys/class/net",
                           const std::string& machineId = "/etc/machine-id");

using TExportClock = std::function<std::chrono::system_clock::time_point()>;

// The run-dependent term: the day of the clock's time, counted from 1970.
std::int32_t RunTerm(const TExportClock& clock);

// hash + the machine part read as hexadecimal + the run term; nullopt when
// the machine part is empty or not hexadecimal, or a sum leaves 32 bits.
std::optional<std::int32_t> LuminaireIdentifier(std::int32_t hash, const std::string& machineHex,
                                                std::int32_t runTerm);

struct TLuminaireIdentitySources {
  std::string Prefix;  // "PROD_" or "PROD_LOC_"
  const TLdsTables* Tables = nullptr;
  TConfigurationIdentities* Identities = nullptr;
  std::string MachineHex;
  TExportClock Clock;
};

// Makes the luminaire and writes manufacturer, identifier (falling back to
// hash + run term), date and slot 12; false when a step failed, the
// luminaire keeping what the steps before it wrote.
bool CreateUldLuminaire(IUldCreator& creator, std::shared_ptr<IUldLuminaire>& luminaire,
                        const TLuminaireIdentitySources& sources);

}  // namespace zo
