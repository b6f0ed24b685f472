/*
 * Derives the number that identifies an exported luminaire and writes it with maker and date. The
 * configuration becomes one text, the text's code-unit sum narrows the identity table to a few
 * rows, and the row with the same text supplies the number. CreateUldLuminaire drives this, adding
 * the machine's digits and the day. Helpers report trouble by an empty text, a nullopt or an
 * exception, which it turns into a fallback identifier or a false result.
 */
#include "export/LuminaireIdentity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/LdsTables.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// The sum is formed in 64 bits, so leaving the 32-bit range is seen and not wrapped: 2147483647 +
// 1 gives 2147483648, which is over the limit, hence nullopt.
std::optional<std::int32_t> CheckedAdd(std::int64_t a, std::int64_t b) {
  const std::int64_t sum = a + b;
  if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(sum);
}

// A file that cannot be opened gives an empty text, which the callers treat like unusable content.
std::string FirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// "aa:bb:cc:dd:ee:ff" -> "DDEEFF"; empty for anything else or all zeros.
std::string LastThreeBytes(const std::string& address) {
  std::string digits;
  for (char c : address)
    if (c != ':') digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (digits.size() != 12 || digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return {};
  // The zero test covers the whole address: one that ends in three zero bytes after a non-zero
  // part still passes and gives "000000".
  if (digits.find_first_not_of('0') == std::string::npos) return {};
  return digits.substr(6);
}

std::string DateText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  // strftime returns 0 when the text does not fit the buffer, so the result is then empty. The
  // layout follows the C locale in force.
  return std::string(text, std::strftime(text, sizeof text, "%x %X", &local));
}

}  // namespace

std::string ConfigurationText(const std::string& prefix, const TLdsTables& tables) {
  std::string text = prefix + " " + tables.Header.Name + " ";
  // Attributes count from 1 and NextAttrib is one past the last. Prefix "PROD_", name "X" and two
  // attributes give "PROD_ X %A1%B2"; changing this layout would give known configurations new
  // rows.
  for (int a = 1; a < tables.Counts.NextAttrib; ++a)
    text += "%" + tables.Attrib(a).Name + tables.Attrib(a).CurrentValue;
  return text;
}

// Order does not count: "AB" and "BA" both give 65 + 66 = 131. The sum can therefore only
// preselect rows; the full text has to decide.
double CodeUnitSum(std::string_view utf8) {
  double sum = 0;
  for (const char16_t unit : Utf8ToUtf16(utf8)) sum += unit;
  return sum;
}

bool TConfigurationIdentities::Open() const { return table_ != nullptr && table_->Active(); }

double TConfigurationIdentities::ConfigurationHashId(const std::string& text) {
  const double sum = CodeUnitSum(text);
  if (!Open()) return sum;
  if (const double id = LookupConfigurationId(text, sum); id >= 0) return id;
  // The insert does not write HASH_Id, so the id is read back by a second lookup. If either step
  // fails, the sum serves as the number.
  if (!InsertConfigurationId(text, sum)) return sum;
  const double id = LookupConfigurationId(text, sum);
  return id >= 0 ? id : sum;
}

double TConfigurationIdentities::LookupConfigurationId(const std::string& text, double sum) {
  double id = -1;
  if (!Open()) return id;
  // Another workstation may have added the row: read the range afresh.
  table_->EmptyTable();
  table_->ForgetLoadedQueries();
  Cmdb_SetRange(*table_, {TVariant(sum)}, {TVariant(sum)});
  // Different texts can share a sum, so each row in the range is compared by its text.
  for (table_->First(); !table_->Eof(); table_->Next()) {
    if (table_->FieldByName("HASH_CX").AsString() == text) {
      id = table_->FieldByName("HASH_Id").AsFloat();
      break;
    }
  }
  // Reached after a hit as well as a miss, so the range does not stay on the table for its next
  // use.
  Cmdb_CancelRange(*table_);
  return id;
}

bool TConfigurationIdentities::InsertConfigurationId(const std::string& text, double sum) {
  if (!Open()) return false;
  // Starting at -1 numbers the first row of a sum 0; with rows 0 and 1 present the next one gets
  // 2.
  std::int64_t largest = -1;
  Cmdb_SetRange(*table_, {TVariant(sum)}, {TVariant(sum)});
  for (table_->First(); !table_->Eof(); table_->Next())
    largest = std::max(largest, table_->FieldByName("HASH_Progressivo").AsInteger());
  Cmdb_CancelRange(*table_);
  try {
    table_->Append();
    table_->FieldByName("HASH_C1").SetValue(TVariant(sum));
    table_->FieldByName("HASH_Progressivo").SetValue(TVariant(largest + 1));
    table_->FieldByName("HASH_CX").SetValue(TVariant(text));
    table_->Post();
    return true;
  } catch (const std::exception&) {
    // Drops the half-filled row, so that the table is not left in the middle of an append.
    table_->Cancel();
    return false;
  }
}

std::int32_t HashConfiguration(const std::string& prefix, const TLdsTables& tables,
                               TConfigurationIdentities& identities) {
  const double number = std::trunc(identities.ConfigurationHashId(ConfigurationText(prefix, tables)));
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused too.
  if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()))
    throw std::range_error("the configuration's number does not fit 32 bits");
  return static_cast<std::int32_t>(number);
}

std::string MachineHexPart(const std::string& sysNet, const std::string& machineId) {
  std::vector<fs::path> adapters;
  std::error_code error;
  // With the error code given, a directory that cannot be opened yields no entries instead of
  // throwing, and the machine id is tried.
  for (const auto& entry : fs::directory_iterator(sysNet, error))
    if (entry.path().filename() != "lo") adapters.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the choice of adapter the same from run to run.
  std::sort(adapters.begin(), adapters.end());
  for (const fs::path& adapter : adapters)
    if (std::string part = LastThreeBytes(FirstLine(adapter / "address")); !part.empty()) return part;
  std::string id = FirstLine(machineId);
  if (id.size() < 6 || id.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return {};
  id = id.substr(id.size() - 6);
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

std::int32_t RunTerm(const TExportClock& clock) {
  using TDays = std::chrono::duration<std::int64_t, std::ratio<86400>>;
  // Rounds down to whole days, so the term changes once every 86400 seconds: second 172799 is
  // still day 1, second 172800 is day 2.
  return static_cast<std::int32_t>(std::chrono::floor<TDays>(clock().time_since_epoch()).count());
}

std::optional<std::int32_t> LuminaireIdentifier(std::int32_t hash, const std::string& machineHex,
                                                std::int32_t runTerm) {
  std::int64_t machine = 0;
  const auto [end, error] = std::from_chars(machineHex.data(), machineHex.data() + machineHex.size(), machine, 16);
  // The number must use up the whole text; "12G4" stops at the G and is refused.
  if (machineHex.empty() || error != std::errc() || end != machineHex.data() + machineHex.size()) return std::nullopt;
  const std::optional<std::int32_t> partial = CheckedAdd(hash, machine);
  return partial ? CheckedAdd(*partial, runTerm) : std::nullopt;
}

bool CreateUldLuminaire(IUldCreator& creator, std::shared_ptr<IUldLuminaire>& luminaire,
                        const TLuminaireIdentitySources& sources) {
  try {
    luminaire = creator.NewLuminaire();
    luminaire->SetManufacturer("QUENLUX");
    const std::int32_t run = RunTerm(sources.Clock);
    std::optional<std::int32_t> id;
    try {
      id = LuminaireIdentifier(HashConfiguration(sources.Prefix, *sources.Tables, *sources.Identities),
                               sources.MachineHex, run);
    } catch (const std::exception&) {
    }
    // Reached when the machine part is unusable, a sum overflows or the first hash threw. Hash 500
    // on day 20000 then gives 20500; a hash that throws again ends in the outer catch.
    if (!id) {
      id = CheckedAdd(HashConfiguration(sources.Prefix, *sources.Tables, *sources.Identities), run);
      if (!id) throw std::range_error("the luminaire's identifier does not fit 32 bits");
    }
    luminaire->SetLuminaireId(*id);
    luminaire->SetDate(DateText(sources.Clock()));
    luminaire->CallSlot(12, 1);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zo
