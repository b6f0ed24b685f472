// The answer to one attribute change (the value stored, the whole
// configuration re-evaluated) on a rule-based descriptor of 20 attributes,
// each with an availability rule and a constraints rule in a SQLite sets
// table. Reports the median and the 95th percentile of single answers
// (counters median_ms and p95_ms); the goal is a p95 well inside a frame,
// under 5 ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "config/ConfRuleHooks.h"
#include "config/ConfigEngine.h"
#include "config/DMConf.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

constexpr int kListAttribs = 18;
constexpr int kValuesEach = 6;

std::string ListName(int k) { return "A" + std::to_string(k); }

// Attribute k > 1 is there unless attribute k - 1 holds V6, and allows V4
// to V6 only while attribute k - 1 does not hold V1; the measure and the
// text are there unless the first attribute holds V6.
class TRuleDescriptor {
 public:
  TRuleDescriptor() {
    char pattern[] = "/tmp/zo-reeval-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::ofstream(folder_ / "odbc.ini") << "[ZoBench]\nDriver=SQLite3\nDatabase=" << (folder_ / "bench.db").string()
                                        << "\n";
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    connection_ = std::make_unique<TOdbcConnection>(environment_, "LvHdbcNet");
    connection_->Connect("DSN=ZoBench");
    Run("CREATE TABLE DB_TABLES (TAB_Tabella VARCHAR(64) PRIMARY KEY, TAB_Primary VARCHAR(255), TAB_Policy VARCHAR(40),"
        " TAB_BufferCount INTEGER, TAB_Indexes TEXT, TAB_LastModified TIMESTAMP)");
    Run("INSERT INTO DB_TABLES VALUES ('A2_SETS', 'STS_Utente;STS_Tiposet;STS_Chiave1;STS_Chiave2;STS_Chiave3',"
        " 'toco_memory', 0, NULL, NULL), ('A2_GCOD', 'Tiporecord;Progressivo', 'toco_memory', 0, NULL, NULL)");
    Run("CREATE TABLE A2_SETS (STS_Utente VARCHAR(64) NOT NULL, STS_Tiposet VARCHAR(64) NOT NULL,"
        " STS_Chiave1 VARCHAR(128) NOT NULL, STS_Chiave2 VARCHAR(128) NOT NULL, STS_Chiave3 VARCHAR(128) NOT NULL,"
        " STS_SETTING TEXT, STS_DESCRIZIONE VARCHAR(255), STS_PAR0001 VARCHAR(255),"
        " PRIMARY KEY (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3))");
    Run("CREATE TABLE A2_GCOD (Tiporecord VARCHAR(40) NOT NULL, Progressivo INTEGER NOT NULL, Codice VARCHAR(60),"
        " PRIMARY KEY (Tiporecord, Progressivo))");
    LdsAllocTables(engine_);
    TLdsTables& t = engine_.Tables();
    t.Counts = TLdsCounts{1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    t.Header.Name = "BENCH";
    t.Header.RuleBased = 1;
    for (int k = 1; k <= kListAttribs; ++k) {
      std::vector<std::string> values;
      for (int j = 1; j <= kValuesEach; ++j) values.push_back("V" + std::to_string(j));
      Attrib(ListName(k), values, kAttribList);
      const std::string before = k > 1 ? ListName(k - 1) : "\"V0\"";
      Rule("ON_ATTRIB_ONLYIF", ListName(k), "(/= " + before + " \"V6\")");
      Rule("ON_ATTRIB_CONSTRAINTS", ListName(k),
           "(setq ON$ (if (= " + before + " \"V1\") '(\"V1\" \"V2\" \"V3\") '(\"V1\" \"V2\" \"V3\" \"V4\" \"V5\" \"V6\"))) T");
    }
    Attrib("LENGTH", {}, kAttribMisura);
    t.Attrib(t.Counts.NextAttrib - 1).CurrentValue = "1200";
    Rule("ON_ATTRIB_ONLYIF", "LENGTH", "(/= A1 \"V6\")");
    Rule("ON_ATTRIB_CONSTRAINTS", "LENGTH", "(setq MIN$ 100) (setq MAX$ 3000) T");
    Attrib("NOTE", {}, kAttribTesto);
    Rule("ON_ATTRIB_ONLYIF", "NOTE", "(/= A1 \"V6\")");
    Rule("ON_ATTRIB_CONSTRAINTS", "NOTE", "T");
    layer_.BindAlias("ZUZEZOV", connection_.get());
    layer_.BindAlias("FOTOLOC", connection_.get());
    layer_.SetCacheFolder(folder_);
    CacheConnectionTables(layer_.Catalogs(), *connection_, kCatalogShared);
    catalog_ = OpenCatalogTable(layer_);
    ready_ = conf_.OpenTables(layer_);
    engine_.InstallHooks(&hooks_);
    hooks_.BindRuleHooks(engine_);
    ReevaluateConfiguration(engine_);
  }
  ~TRuleDescriptor() { std::filesystem::remove_all(folder_); }

  bool Ready() const { return ready_ && engine_.Tables().Attrib(1).HookBound == 1; }
  TConfigEngine& Engine() { return engine_; }

 private:
  void Run(const std::string& sql) { TOdbcStatement(*connection_).Execute(sql); }
  void Rule(const std::string& event, const std::string& attrib, const std::string& text) {
    const std::string name = event + "_" + attrib;
    Run("INSERT INTO A2_SETS VALUES ('BENCH', '" + event + "', '" + attrib + "', '', '', '" + name + "', '', '')");
    std::string quoted = text;
    for (std::size_t at = quoted.find('\''); at != std::string::npos; at = quoted.find('\'', at + 2))
      quoted.insert(at, 1, '\'');
    Run("INSERT INTO A2_SETS VALUES ('*', 'LV_FORMULA', '" + name + "', '', '', '" + quoted + "', '', '')");
  }
  void Attrib(const std::string& name, const std::vector<std::string>& values, std::uint8_t kind) {
    TLdsTables& t = engine_.Tables();
    const int k = t.Counts.NextAttrib++;
    TLdsAttrib& a = t.Attrib(k);
    a = TLdsAttrib{};
    a.Index = k;
    a.Name = name;
    a.Kind = kind;
    a.ParentAttrib = -1;
    a.Available = 1;
    a.FirstValue = values.empty() ? -1 : t.Counts.NextValue;
    a.ValueCount = static_cast<std::int32_t>(values.size());
    for (const std::string& text : values) t.Value(t.Counts.NextValue++) = TLdsValue{text, "", 1};
    if (!values.empty()) a.CurrentValue = values.front();
  }

  std::filesystem::path folder_;
  TOdbcEnvironment environment_;
  std::unique_ptr<TOdbcConnection> connection_;
  TDataLayer layer_;
  std::unique_ptr<TR8Table> catalog_;
  TDMConf conf_;
  TConfRuleHooks hooks_{conf_};
  TConfigEngine engine_;
  bool ready_ = false;
};

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[at];
}

// The first attribute cycles through its six values: each change narrows or
// widens the values of the next, or takes the rest of the chain away.
void BM_OneChange(benchmark::State& state) {
  static TRuleDescriptor descriptor;
  if (!descriptor.Ready()) {
    state.SkipWithError("rules did not bind");
    return;
  }
  TConfigEngine& engine = descriptor.Engine();
  std::vector<double> samples;
  int next = 0;
  for (auto _ : state) {
    const std::string value = "V" + std::to_string(next++ % kValuesEach + 1);
    const auto start = std::chrono::steady_clock::now();
    SetAttribValue(engine, 1, value);
    ReevaluateConfiguration(engine);
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (samples.empty()) return;
  state.counters["median_ms"] = Percentile(samples, 0.5);
  state.counters["p95_ms"] = Percentile(samples, 0.95);
}
BENCHMARK(BM_OneChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
