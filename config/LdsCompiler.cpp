/*
 * Drives one compile: OpenSource empties the tables and loads the text, ReadOperators fills them,
 * CheckNames resolves the names, and WriteListing and CloseFiles finish. The steps share state_,
 * which exists only after a successful OpenSource; without it the reading and checking steps
 * answer false and the listing does nothing. The source is scanned once per entry of kPasses, and
 * each scan hands only the sections of its own keyword to their reader.
 */
#include "config/LdsCompiler.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/EnvironmentBlock.h"
#include "app/TokenParsing.h"
#include "config/LdsCheckNames.h"
#include "config/LdsSectionReaders.h"
#include "config/LdsWriteListing.h"
#include "platform/Cp1252.h"
#include "platform/DateTime.h"

namespace zo {
namespace {

constexpr std::string_view kSpecifiers[] = {
    "SYMBOL",    "ATTRIB",    "FOTOM",     "INSERT",     "ANGLE",     "NAME",      "TDESCRIPTION", "DESCRIPTION",
    "DESCR_ITA", "DESCR_TED", "DESCR_SPA", "DESCR_FRA",  "DESCR_ING", "DATE",      "SOURCE",       "HOOK",
    "CENTER",    "VISUALIZE", "VALUES",    "CONSTRAINTS", "ONLYIF",   "COLOR",     "QUERY",        "QUERY_ITA",
    "QUERY_TED", "QUERY_SPA", "QUERY_FRA", "QUERY_ING",  "DEFAULT",   "RANGE",     "ACTON",        "FILE",
    "SCALE",     "ROTATION",  "DRAWING",   "POSITION",   "TYPE",      "LISTINO",   "SORGENTE",     "COLORE",
    "AZIMUT",    "ELEVAZIONE", "OR",       "AND",        "END"};
static_assert(std::size(kSpecifiers) == 45);

struct TPass {
  std::string_view Keyword;
  bool (*Reader)(TLdsCompileState&);
};
// The order matters: the FOTOM reader looks up attributes and their values while it reads, so the
// ATTRIB pass must have filled them.
constexpr TPass kPasses[] = {{"SYMBOL", LdsReadSymbolSection},
                             {"ATTRIB", LdsReadAttribSection},
                             {"FOTOM", LdsReadFotomSection},
                             {"INSERT", LdsReadInsertSection},
                             {"ANGLE", LdsReadAngleSection}};

void ResetHeader(TLdsHeader& header) {
  header = TLdsHeader{};
  // The whole part of the day number drops the time of day.
  header.Date = std::floor(NowLocal().days);
}

}  // namespace

bool LdsIsKeyword(std::string_view line) {
  std::string rest(line);
  std::string upper;
  TakeWord(upper, rest, true);
  if (rest.empty()) return true;
  for (std::string_view specifier : kSpecifiers)
    if (upper == specifier) return true;
  return false;
}

TLdsCompiler::TLdsCompiler(std::string logFolder) : logFolder_(std::move(logFolder)) {}
TLdsCompiler::~TLdsCompiler() = default;

// The header and counters are reset before the file is opened, so the previous descriptor is gone
// even when this fails.
bool TLdsCompiler::OpenSource(TConfigEngine& engine, const std::string& path, std::uint8_t language) {
  state_.reset();
  if (!engine.HasTables()) return false;
  TLdsTables& tables = engine.Tables();
  ResetHeader(tables.Header);
  tables.Counts = TLdsCounts{0, 1, 1, 1, 1, 1, 0, 1, 1, 1};
  std::ifstream source(path, std::ios::binary);
  std::string text;
  if (source.is_open()) text.assign(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>());
  auto state = std::make_unique<TLdsCompileState>(tables, std::move(text), language);
  // The file name is appended directly, so the folder must end with its separator.
  const std::string folder = logFolder_.empty() ? EnvBlock().ProgramFolder : logFolder_;
  // The log opens before the source is tested so that a source that cannot be opened can be
  // reported in it.
  if (!state->Log.Open(folder + "ldslog")) return false;
  if (!source.is_open() || source.bad()) {
    state->LogLine("Errore nella apertura del file sorgente " + path);
    return false;
  }
  state_ = std::move(state);
  return true;
}

bool TLdsCompiler::ReadOperators(TConfigEngine&) {
  if (!state_) return false;
  TLdsCompileState& state = *state_;
  std::size_t pass = 0;
  bool ok = true;
  bool finished = state.SourceEmpty();
  while (!finished) {
    if (state.AtEnd()) {
      if (pass + 1 < std::size(kPasses)) {
        ++pass;
        state.Rewind();
      } else {
        finished = true;
      }
      continue;
    }
    state.ReadLine();
    const std::string& line = state.Line;
    // Lines that start with a blank are passed over unchecked. Section lines meant for another
    // pass also come through here, so one of several words starting in the first column must begin
    // with a specifier, or the compile stops.
    if (line.empty() || line.front() == ' ' || line.front() == '/') continue;
    if (!LdsIsKeyword(line)) {
      ok = false;
      break;
    }
    // The word is cut from a copy, which leaves state.Line whole for the section reader.
    std::string head = Utf8Substr(line, 0, 10);
    std::string word;
    TakeWord(word, head, true);
    if (word == kPasses[pass].Keyword) {
      ok = kPasses[pass].Reader(state);
      if (!ok) break;
    }
  }
  if (!ok) {
    state.LogLine("");
    state.LogDescError("Errore generico in un operatore!");
    return false;
  }
  // An empty source skips the loop and is refused here.
  if (state.Tables.Counts.SymbolSections == 0) {
    state.LogLine("");
    state.LogLine("File di descrizione incompleto:");
    state.LogLine("Nessun descrittore di tipo SYMBOL!");
    return false;
  }
  return true;
}

bool TLdsCompiler::CheckNames(TConfigEngine&) { return state_ && LdsCheckNames(*state_); }

void TLdsCompiler::WriteListing(TConfigEngine& engine, const std::string& path) {
  if (state_) LdsWriteListing(state_->Log, engine.Tables(), path);
}

void TLdsCompiler::CloseFiles(TConfigEngine&) { state_.reset(); }

}  // namespace zo
