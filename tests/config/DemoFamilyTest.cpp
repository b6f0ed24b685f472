// The demo family on a fresh demo workspace: both descriptors compile and
// load, and the rules of ZO give the modules, parts, sources and photometry
// a product engineer works out by hand. Built twice: on SQLite, and with the
// network database on PostgreSQL (label "postgres").

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/data/DataFixture.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

class DemoFamily : public ::testing::Test {
 protected:
  static bool OnPostgres() { return ZO_TEST_ENGINE == TEngine::PostgreSQL; }

  static void SetUpTestSuite() {
    if (OnPostgres() && !TPostgresTestDatabase::Available()) return;
    folder_ = new TempFolder;
    if (const char* old = getenv("ODBCINI")) savedOdbcIni_ = old;
    setenv("ODBCINI", (folder_->path() / "odbc.ini").c_str(), 1);
    work_ = folder_->path() / "work";
    std::string server;
    if (OnPostgres()) {
      database_ = new TPostgresTestDatabase;
      server = " --postgres 'Server=" + std::string(getenv("ZO_PG_HOST")) + ";Port=" + getenv("ZO_PG_PORT") +
               ";UID=" + getenv("ZO_PG_USER") + ";Database=" + database_->Name() + "'";
    }
    const TRun made = RunProgram(*folder_, "zo-demo", "'" + work_.string() + "'" + server);
    ASSERT_EQ(made.Exit, 0) << made.Err;
  }
  static void TearDownTestSuite() {
    if (savedOdbcIni_) {
      setenv("ODBCINI", savedOdbcIni_->c_str(), 1);
    } else {
      unsetenv("ODBCINI");
    }
    delete folder_;
    delete database_;
  }

  void SetUp() override {
    if (OnPostgres() && !TPostgresTestDatabase::Available())
      GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres.sh)";
  }

  // The answers of zo-configure to "load ZO" followed by the commands.
  static std::vector<std::string> Answers(const std::string& commands) {
    const TRun run = RunProgram(*folder_, "zo-configure", "--working '" + work_.string() + "'", "load ZO\n" + commands);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err.find("LispWarning"), std::string::npos) << run.Err;
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = run.Out.find('\n'); end != std::string::npos; end = run.Out.find('\n', from)) {
      lines.push_back(run.Out.substr(from, end - from));
      from = end + 1;
    }
    return lines;
  }

  static TempFolder* folder_;
  static TPostgresTestDatabase* database_;
  static fs::path work_;
  static std::optional<std::string> savedOdbcIni_;
};

TempFolder* DemoFamily::folder_ = nullptr;
TPostgresTestDatabase* DemoFamily::database_ = nullptr;
fs::path DemoFamily::work_;
std::optional<std::string> DemoFamily::savedOdbcIni_;

TEST_F(DemoFamily, BothDescriptorsCompileAndLoad) {
  const TRun run = RunProgram(*folder_, "zo-configure", "--working '" + work_.string() + "'", "load ZO\nload ZOMINI\n");
  EXPECT_EQ(run.Out, "loaded ZO\nloaded ZOMINI\n") << run.Err;
}

TEST_F(DemoFamily, TheLengthIsCutIntoTheClosestStandardModules) {
  // Modules of 560, 840, 1,120 and 1,400 mm; ties go to the longest first module.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"560", "(560)"},
      {"600", "(560)"},  // 40 mm from 560, 240 from 840
      {"1120", "(1120)"},
      {"1680", "(1120 560)"},
      {"1960", "(1400 560)"},
      {"3000", "(1120 1400 560)"},  // 3,080 is 80 mm away, 2,800 200 mm
      {"4480", "(1120 1400 1400 560)"},
      {"5600", "(1400 1400 1400 1400)"},
  };
  std::string commands;
  for (const auto& [length, modules] : cases)
    commands += "eval (progn (setq LUNGHEZZA \"" + length + "\") (zo-modules))\n";
  const std::vector<std::string> answers = Answers(commands);
  ASSERT_EQ(answers.size(), cases.size() + 1);
  for (std::size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(answers[k + 1], "=> " + cases[k].second) << "length " << cases[k].first;
}

TEST_F(DemoFamily, DrawingRulesPlaceEachModulesPartsWithTheirCodes) {
  const std::vector<std::string> answers = Answers(
      "eval (setq LUNGHEZZA \"3080\" LINEA \"ZO50\" FINITURA \"029\" OTTICA \"WW\" SORGENTE \"LED840HO\")\n"
      "eval (progn (setq INSERT$ \"MOD2\") (LV_EF \"ZO_DISEGNO_PROFILO\"))\n"
      "eval (progn (setq INSERT$ \"OTT3\") (LV_EF \"ZO_DISEGNO_OTTICA\"))\n"
      "eval (progn (setq INSERT$ \"LED4\") (LV_EF \"ZO_DISEGNO_LED\"))\n"
      "eval (progn (setq INSERT$ \"TESTB\" TESTATE \"TPC\") (LV_EF \"ZO_DISEGNO_TESTATA\"))\n"
      "eval (progn (setq INSERT$ \"SOSP2\" MONTAGGIO \"SOSP\" SOSPENSIONE \"KS3000\")"
      " (LV_EF \"ZO_DISEGNO_SOSPENSIONE\"))\n"
      "eval (progn (setq INSERT$ \"STAFFA1\") (LV_EF \"ZO_DISEGNO_STAFFA\"))\n"
      "eval (progn (setq SOURCE$ \"LED3\") (LV_EF \"ZO_SORGENTE\"))\n"
      "eval (LV_EF \"ZO_TUPLA\")\n");
  ASSERT_EQ(answers.size(), 10u);
  // Modules 1,120 + 1,400 + 560: module 2 starts at 1,120, module 3 at 2,520.
  EXPECT_EQ(answers[2], "=> ((COLOR \"029\") (GRFILE \"ZO50_P1400.dxf\") (CODE \"ZP50140\") (POSITION (1120 0 0))"
                        " (HOLDER3 1))");
  EXPECT_EQ(answers[3], "=> ((GRFILE \"ZO50_WW0560.dxf\") (CODE \"ZO50W056\") (POSITION (2520 0 0))"
                        " (HOLDER3 1))");
  EXPECT_EQ(answers[4], "=> nil");  // no fourth module
  EXPECT_EQ(answers[5],
            "=> ((POSITION (3080 0 0)) (ROTATION (Z 180)) (COLOR \"029\") (GRFILE \"ZO50_CAP.dxf\") (CODE \"ZT50C\")"
            " (HOLDER3 1))");
  // The far cable 150 mm from the end, on top of the 70 mm profile, drawn 3 m long.
  EXPECT_EQ(answers[6], "=> ((POSITION (2930 0 70)) (HOLDER3 1) (CODE \"ZKS3000\") (SCALE (1 1 3)))");
  EXPECT_EQ(answers[7], "=> nil");  // a bracket only on the wall
  EXPECT_EQ(answers[8], "=> (\"LED3\" 280 0 0 0 0 -1 \"FLUSSO\")");  // middle of the 560 module, on its board
  // Wall-washer is optic 4, LED840HO source 4: tuple 16, flux 1.5 times the standard board's.
  EXPECT_EQ(answers[9], "=> (16 \"ZD-WW\" 1.5)");
}

TEST_F(DemoFamily, ConstraintRulesFollowProfileAndMounting) {
  const std::vector<std::string> answers = Answers(
      "eval (progn (setq LINEA \"ZO35\" VALUE$ \"4000\") (LV_EF \"ZO_VINCOLI_LUNGHEZZA\") (list MIN$ MAX$ DEFAULT$))\n"
      "eval (progn (setq LINEA \"ZO70\" VALUE$ \"600\") (LV_EF \"ZO_VINCOLI_LUNGHEZZA\") (list MIN$ MAX$ DEFAULT$))\n"
      "eval (progn (setq MONTAGGIO \"PLAF\") (LV_EF \"ZO_VINCOLI_OTTICA\") ON$)\n"
      "eval (progn (setq MONTAGGIO \"PARETE\") (LV_EF \"ZO_VINCOLI_OTTICA\") ON$)\n"
      "eval (progn (setq LINEA \"ZO35\") (LV_EF \"ZO_VINCOLI_SORGENTE\") OFF$)\n"
      "eval (progn (setq LINEA \"ZO35\") (LV_EF \"ZO_VINCOLI_ALIMENTATORE\") ON$)\n"
      // Refusing the value the optic holds, the rule speaks (no one listens here) and still answers.
      "eval (progn (setq MONTAGGIO \"SOSP\" OTTICA \"WW\" VALUE$ \"WW\") (list (LV_EF \"ZO_VINCOLI_OTTICA\") ON$))\n");
  ASSERT_EQ(answers.size(), 8u);
  EXPECT_EQ(answers[1], "=> (560 3360 \"3360\")");
  EXPECT_EQ(answers[2], "=> (840 5600 \"840\")");
  EXPECT_EQ(answers[3], "=> (\"OPAL\" \"MPR\" \"DARK\")");
  EXPECT_EQ(answers[4], "=> (\"OPAL\" \"MPR\" \"DARK\" \"WW\")");
  EXPECT_EQ(answers[5], "=> (\"LED830HO\" \"LED840HO\")");
  EXPECT_EQ(answers[6], "=> (\"ONOFF\" \"DALI\")");
  EXPECT_EQ(answers[7], "=> (T (\"OPAL\" \"MPR\" \"DARK\"))");
}

// One step of a session: the commands, then the refusals they print, the
// article code and the part list as "code/colour xquantity" in list order.
struct TSessionStep {
  std::string Commands;
  std::string Refusals;
  std::string Code;
  std::string Parts;
};

// "part COMPOSED code=C color=K lamp=L qty=Q ..." as "C/K/L xQ", colour and
// lamp left out when empty.
std::string ShortPart(const std::string& line) {
  const auto field = [&](const std::string& name) {
    const std::size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + name.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
  };
  std::string text = field("code");
  if (!field("color").empty()) text += "/" + field("color");
  if (!field("lamp").empty()) text += "/lamp " + field("lamp");
  return text + " x" + field("qty");
}

// Runs the steps in one session and checks what each printed.
void RunSession(TempFolder& folder, const fs::path& work, const std::vector<TSessionStep>& steps) {
  std::string input = "load ZO\nreeval\n";
  for (const TSessionStep& step : steps) input += step.Commands + "code\npartlist\n";
  const TRun run = RunProgram(folder, "zo-configure", "--working '" + work.string() + "'", input);
  // A refused value fails the session.
  const bool refused = std::ranges::any_of(steps, [](const TSessionStep& step) { return !step.Refusals.empty(); });
  ASSERT_EQ(run.Exit, refused ? 3 : 0) << run.Err;
  std::istringstream out(run.Out);
  std::string line;
  ASSERT_TRUE(std::getline(out, line));
  ASSERT_EQ(line, "loaded ZO");
  for (const TSessionStep& step : steps) {
    std::string refusals, parts;
    while (std::getline(out, line) && line.rfind("code ", 0) != 0) refusals += line + "\n";
    const std::string code = line.substr(std::min<std::size_t>(5, line.size()));
    while (std::getline(out, line) && line.rfind("lines ", 0) != 0)
      parts += (parts.empty() ? "" : ", ") + ShortPart(line);
    EXPECT_EQ(refusals, step.Refusals) << step.Commands;
    EXPECT_EQ(code, step.Code) << step.Commands;
    EXPECT_EQ(parts, step.Parts) << step.Commands;
  }
  EXPECT_EQ(run.Err.find("LispWarning"), std::string::npos) << run.Err;
}

// Tuple k of the table is optic (k - 1) / 4 + 1 and source (k - 1) % 4 + 1, in
// the orders OPAL MPR DARK WW and LED830 LED840 LED830HO LED840HO; one source
// per module.
TEST_F(DemoFamily, EachSourceTakesTheTupleOfItsOpticAndLightSource) {
  const std::vector<std::string> answers = Answers(
      "reeval\nset LUNGHEZZA 1960\ntuples FLUSSO\n"
      "set MONTAGGIO PARETE\nset OTTICA WW\nset SORGENTE LED840HO\nset LUNGHEZZA 560\ntuples FLUSSO\n");
  EXPECT_EQ(answers, (std::vector<std::string>{"loaded ZO", "tuples FLUSSO count 2 current ZD-COS resolved 1",
                                               "0 ZD-COS 2 1 0 0", "1 ZD-COS 2 1 0 0",
                                               "tuples FLUSSO count 1 current ZD-WW resolved 1",
                                               "0 ZD-WW 16 1.5 0 0"}));
}

// Codes of the catalogue: profile ZP, optic ZO + its initial, board ZL + source,
// frame ZF, each with the profile size and the module length in centimetres;
// end caps ZT, suspension ZKS, wall bracket ZB.
TEST_F(DemoFamily, ASessionThroughMountingsOpticsLengthsAndAccessories) {
  RunSession(*folder_, work_, {
      {"", "", "ZO50,SOSP,OPAL,LED840,DALI",
       "ZKS1500 x2, ZL50840112 x1, ZO50O112 x1, ZP50112/084 x1, ZT50S/084 x2"},
      // On the wall the suspension goes and the bracket comes; the wall-washer is offered.
      {"set MONTAGGIO PARETE\nset OTTICA WW\n", "", "ZO50,PARETE,WW,LED840,DALI",
       "ZB50/084 x2, ZL50840112 x1, ZO50W112 x1, ZP50112/084 x1, ZT50S/084 x2"},
      // Beyond the limit of the 50 profile: refused, the length stays. At the limit: four modules.
      {"set LUNGHEZZA 6000\nset LUNGHEZZA 4480\n", "Errore di immissione: 6000 superiore al massimo 4480\n",
       "ZO50,PARETE,WW,LED840,DALI",
       "ZB50/084 x2, ZL50840056 x1, ZL50840112 x1, ZL50840140 x2, ZO50W056 x1, ZO50W112 x1, ZO50W140 x2, "
       "ZP50056/084 x1, ZP50112/084 x1, ZP50140/084 x2, ZT50S/084 x2"},
      // Back to suspended: the wall-washer is no longer allowed and gives way to the first optic,
      // which is named; the suspension kit comes back with its first value.
      {"set MONTAGGIO SOSP\nset LUNGHEZZA 1960\n", "OTTICA WW: replaced by the rules with OPAL\n",
       "ZO50,SOSP,OPAL,LED840,DALI",
       "ZKS1500 x2, ZL50840056 x1, ZL50840140 x1, ZO50O056 x1, ZO50O140 x1, ZP50056/084 x1, ZP50140/084 x1, "
       "ZT50S/084 x2"},
      {"set SOSPENSIONE NESSUNO\nset OTTICA MPR\nset TESTATE TPC\nset FINITURA 029\n", "",
       "ZO50,SOSP,MPR,LED840,DALI",
       "ZL50840056 x1, ZL50840140 x1, ZO50M056 x1, ZO50M140 x1, ZP50056/029 x1, ZP50140/029 x1, ZT50C/029 x2"},
      // Recessed: frame sides per module and two frame ends.
      {"set MONTAGGIO INCASSO\nset OTTICA DARK\n", "", "ZO50,INCASSO,DARK,LED840,DALI",
       "ZF50056/029 x1, ZF50140/029 x1, ZF50END/029 x2, ZL50840056 x1, ZL50840140 x1, ZO50D056 x1, "
       "ZO50D140 x1, ZP50056/029 x1, ZP50140/029 x1, ZT50C/029 x2"},
      // The small profile takes neither bronze (the finish chosen is named) nor the emergency
      // driver nor high output.
      {"set LINEA ZO35\nset ALIMENTATORE DALIEM\nset SORGENTE LED840HO\nset MONTAGGIO PLAF\n",
       "FINITURA 029: replaced by the rules with 084\nvalue not allowed DALIEM\nvalue not allowed LED840HO\n",
       "ZO35,PLAF,DARK,LED840,DALI",
       "ZL35840056 x1, ZL35840140 x1, ZO35D056 x1, ZO35D140 x1, ZP35056/084 x1, ZP35140/084 x1, ZT35C/084 x2"},
  });
}

// What a summary line of the demo must read in each language: the captions
// of the descriptor's text numbers and the catalogue's descriptions of the
// values, written out here by hand from the product's data sheet.
struct TLanguageTexts {
  int Language;
  std::string Title, General, LedType, Suspension, EndCaps, Bracket, Module, Length, Power, Flux;
};

const std::vector<TLanguageTexts>& LanguageTexts() {
  static const std::vector<TLanguageTexts> texts = {
      {0, "Configurazione", "Generali: Sistema Zo: profilo in alluminio con moduli LED",
       "Tipo di LED: Scheda LED standard", "Kit di sospensione: Kit sospensione 1,5 m",
       "Testate: Testate standard", "Staffa a parete: Staffa a parete orientabile",
       "Modulo %: Modulo del profilo con ottica e scheda LED", "Lunghezza (mm): ", "Potenza (W): ",
       "Flusso luminoso (lm): "},
      {1, "Configuration", "General: Zo system: aluminium profile with LED modules", "LED type: Standard LED board",
       "Suspension kit: Suspension kit 1.5 m", "End caps: Standard end caps", "Wall bracket: Adjustable wall bracket",
       "Module %: Profile module with optic and LED board", "Length (mm): ", "Power (W): ",
       "Luminous flux (lm): "},
      {2, "Konfiguration", "Allgemein: Zo-System: Aluminiumprofil mit LED-Modulen",
       "LED-Typ: Standard-LED-Platine", "Pendelset: Pendelset 1,5 m", "Endkappen: Standard-Endkappen",
       "Wandhalter: Schwenkbarer Wandhalter", "Modul %: Profilmodul mit Optik und LED-Platine", "Länge (mm): ",
       "Leistung (W): ", "Lichtstrom (lm): "},
      {3, "Configuration", "Général: Système Zo : profilé aluminium à modules LED", "Type de LED: Carte LED standard",
       "Kit de suspension: Kit de suspension 1,5 m", "Embouts: Embouts standard",
       "Support mural: Support mural orientable", "Module %: Module de profilé avec optique et carte LED",
       "Longueur (mm): ", "Puissance (W): ", "Flux lumineux (lm): "},
      {4, "Configuración", "General: Sistema Zo: perfil de aluminio con módulos LED",
       "Tipo de LED: Placa LED estándar", "Kit de suspensión: Kit de suspensión 1,5 m", "Tapas: Tapas estándar",
       "Soporte de pared: Soporte de pared orientable", "Módulo %: Módulo de perfil con óptica y placa LED",
       "Longitud (mm): ", "Potencia (W): ", "Flujo luminoso (lm): "},
  };
  return texts;
}

std::string Numbered(std::string text, int k) { return text.replace(text.find('%'), 1, std::to_string(k)); }

// The summary of the default luminaire and of a 3,000 mm wall luminaire in
// every language: each group, value and module in words, no placeholder and
// no bare code where the catalogue has a text.
TEST_F(DemoFamily, TheSummaryIsWrittenOutInEveryLanguage) {
  struct TCase {
    std::string Commands;
    std::string Length;        // the length built (LUNGHEZZA)
    std::vector<int> Modules;  // the standard modules it is cut into
    std::string Power;         // 5 W a board and 0.5 W of driver losses a module
    bool Wall;
  };
  // One board of 280 mm: 740 lm with the LED840 source. 3,000 mm typed is
  // built, and given, as the 3,080 mm the modules make.
  const std::vector<TCase> cases = {
      {"", "1120", {1120}, "20.5", false},
      {"set MONTAGGIO PARETE\nset LUNGHEZZA 3000\n", "3080", {1120, 1400, 560}, "56.5", true}};
  for (const TLanguageTexts& language : LanguageTexts()) {
    std::string commands = "load ZO\nreeval\n";
    for (const TCase& shape : cases) commands += shape.Commands + "summary\n";
    const TRun run = RunProgram(*folder_, "zo-configure",
                                "--working '" + work_.string() + "' --lang " + std::to_string(language.Language),
                                commands);
    // The 3,000 mm the rules replace fails the session; the summaries are
    // printed all the same.
    ASSERT_EQ(run.Exit, 3) << run.Err;
    // Each summary ends with its "lines N".
    std::vector<std::vector<std::string>> summaries(1);
    std::istringstream out(run.Out);
    for (std::string line; std::getline(out, line);) {
      if (line.rfind("lines ", 0) == 0) {
        summaries.emplace_back();
      } else {
        summaries.back().push_back(line);
      }
    }
    ASSERT_EQ(summaries.size(), cases.size() + 1) << run.Out;
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const TCase& shape = cases[c];
      const std::vector<std::string>& lines = summaries[c];
      SCOPED_TRACE("language " + std::to_string(language.Language) + " length " + shape.Length);
      const auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
      };
      EXPECT_TRUE(has(language.Title)) << run.Out;
      int total = 0;
      for (const int module : shape.Modules) total += module;
      const int boards = total / 280;
      for (const std::string& line : {language.General, language.LedType, language.EndCaps,
                                      language.Length + shape.Length, language.Power + shape.Power,
                                      language.Flux + std::to_string(boards * 740)})
        EXPECT_TRUE(has(line)) << line << "\n" << run.Out;
      EXPECT_EQ(has(language.Suspension), !shape.Wall) << run.Out;
      EXPECT_EQ(has(language.Bracket), shape.Wall) << run.Out;
      for (std::size_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(has(Numbered(language.Module, static_cast<int>(k))), k <= shape.Modules.size()) << k;
        if (k <= shape.Modules.size()) {
          EXPECT_TRUE(has(language.Length + std::to_string(shape.Modules[k - 1]))) << k << "\n" << run.Out;
        }
      }
      for (const std::string& line : lines) {
        EXPECT_EQ(line.find("DUMMY"), std::string::npos) << line;
        for (const std::string code : {"LED", "LEDMOD", "KS1500", "TPS", "ST1", "ZOGEN", "MODULO", "MODSTD", "LINEARE"}) {
          EXPECT_FALSE(line.size() > code.size() + 2 && line.substr(line.size() - code.size() - 2) == ": " + code)
              << line;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zo::test
