/*
 * Reads one ANGLE section, line by line, into the next free angle record of the compile tables.
 * Read hands the first word of a line to Specifier, which fills the record and notes in flags
 * whether name, default and range were seen; Acton adds the symbols that the angle acts on.
 * NextAngle advances only for a complete section, so a failed one leaves its record outside the
 * count.
 */
#include "app/TokenCutters.h"
#include "config/LdsLookups.h"
#include "config/LdsSectionReaders.h"

namespace zo {
namespace {

constexpr std::string_view kAngleSection = "ANGLE";

class TAngleReader {
 public:
  explicit TAngleReader(TLdsCompileState& state)
      : state_(state), t_(state.Tables), g_(state.Tables.Counts.NextAngle) {}

  bool Read() {
    if (g_ > kLdsMaxAngles)
      return Fail("Numero di angoli globali dell'aggregato maggiore di " + std::to_string(kLdsMaxAngles));
    TLdsAngle& r = Record();
    // Clears what an earlier failed section may have left in this slot.
    r = TLdsAngle{};
    r.TDescription = -1;
    // Holds the number of the next ACTON, so it ends one above the number read: two ACTON lines
    // leave 3. This is why the final test asks for more than 1.
    r.ActonCount = 1;
    // A ReadLine that fails ends the loop as END does, and the checks below decide.
    while (state_.ReadLine()) {
      const std::string specifier = LdsWord(state_.Line, true);
      if (specifier == "END") break;
      if (!Specifier(specifier)) return false;
    }
    if (name_ && default_ && range_ && r.ActonCount > 1) {
      ++t_.Counts.NextAngle;
      return true;
    }
    // The other messages quote the name, so a missing name is reported alone; otherwise each
    // missing part gets its own message.
    if (!name_) return Fail("Definizione di un angolo globale senza nome!");
    if (!default_) Fail("Valore di default dell'angolo " + Name() + " non specificato!");
    if (!range_) Fail("Range di valori dell'angolo " + Name() + " non specificato!");
    if (r.ActonCount <= 1) Fail("L'angolo " + Name() + " non agisce su nessun insert!");
    return false;
  }

 private:
  TLdsAngle& Record() { return t_.Angle(g_); }
  const std::string& Name() { return Record().Name; }
  bool Fail(const std::string& message) {
    state_.LogReadError(kAngleSection, message);
    return false;
  }
  // Passes until both DEFAULT and RANGE have been read. Both call it, so the later one does the
  // real check: DEFAULT 100 followed by RANGE 0 90 fails at RANGE.
  bool DefaultInRange() {
    const TLdsAngle& r = Record();
    if (!default_ || !range_ || (r.Default >= r.RangeMin && r.Default <= r.RangeMax)) return true;
    return Fail("Valore di default dell'angolo " + Name() + " fuori del range");
  }

  bool Specifier(const std::string& specifier) {
    TLdsAngle& r = Record();
    std::string& rest = state_.Line;
    if (specifier == "NAME") {
      r.Name = LdsText(rest, 20);
      if (r.Name.empty()) return Fail("Nome dell'angolo globale mal specificato!");
      name_ = true;
    } else if (specifier == "TDESCRIPTION") {
      if (!LdsInteger(rest, r.TDescription)) {
        r.TDescription = -1;
        return Fail("Puntatore alla descrizione dell'angolo " + Name() + " mal specificato!");
      }
    } else if (state_.IsDescription(specifier)) {
      r.Description = LdsText(rest, 30);
    } else if (state_.IsQuery(specifier)) {
      r.Query = LdsText(rest, 26);
    } else if (specifier == "DEFAULT") {
      if (!LdsNumber(rest, r.Default)) return Fail("Valore di default dell'angolo " + Name() + " mal specificato!");
      default_ = true;
      return DefaultInRange();
    } else if (specifier == "RANGE") {
      const bool min = LdsNumber(rest, r.RangeMin);
      const bool max = LdsNumber(rest, r.RangeMax);
      if (!min || !max) return Fail("Range di valori dell'angolo " + Name() + " mal specificato!");
      if (r.RangeMin > r.RangeMax) return Fail("Range di valori dell'angolo " + Name() + ": minimo supera massimo!");
      range_ = true;
      if (!DefaultInRange()) return false;
      // The mapped range is optional and counts only as a pair: RANGE 0 90 0 180 maps to 0..180,
      // while RANGE 0 90 and RANGE 0 90 10 both map to 0..90.
      double mapMin = 0;
      double mapMax = 0;
      const bool mapMinRead = LdsNumber(rest, mapMin);
      const bool mapMaxRead = LdsNumber(rest, mapMax);
      r.MapMin = mapMinRead && mapMaxRead ? mapMin : r.RangeMin;
      r.MapMax = mapMinRead && mapMaxRead ? mapMax : r.RangeMax;
    } else if (specifier == "TYPE") {
      const std::string word = LdsWord(rest, true);
      if (word == "AZIMUT") r.Kind = 1;
      else if (word == "ELEVAZIONE") r.Kind = 2;
      else if (word == "GENERICO") r.Kind = 3;
      else return Fail("Tipo dell'angolo mal specificato!");
    } else if (specifier == "ACTON") {
      return Acton(rest);
    } else if (state_.MatchLangKeyword(specifier)) {
      return false;
    }
    return true;
  }

  // Takes a symbol, an axis, a factor and an optional point. The count goes up only at the end, so
  // a line that fails adds no entry.
  bool Acton(std::string& rest) {
    TLdsAngle& r = Record();
    const int n = r.ActonCount;
    if (n > kLdsMaxActons)
      return Fail("Numero di Acton dell'angolo " + Name() + " maggiore di " + std::to_string(kLdsMaxActons));
    const auto e = static_cast<std::size_t>(n - 1);
    const std::string insert = LdsWord(rest, true, 20);
    if (insert.empty()) return Fail("Simbolo su cui agisce l'angolo " + Name() + " mal specificato!");
    // The symbol must already be in the tables, so it has to be defined before this section.
    const int target = FindInsert(t_, insert);
    if (target == 0) return Fail("L'angolo " + Name() + " agisce su un simbolo non definito (" + insert + ")");
    r.Targets[e] = target;
    // front() below needs a non-empty word, so a blank rest is refused first.
    if (TrimText(rest).empty()) return Fail(Name() + ": asse di rotazione dell'ACTON non specificato!");
    const std::string axis = LdsWord(rest, true);
    const char letter = axis.front();
    if (letter != 'X' && letter != 'Y' && letter != 'Z')
      return Fail(Name() + ": asse di rotazione dell'ACTON mal specificato!");
    // X, Y and Z become 0, 1 and 2; the letters after the first are ignored.
    r.Actons[e].Axis = static_cast<std::uint8_t>(letter - 'X');
    if (!LdsNumber(rest, r.Factors[e]))
      return Fail("Fattore moltiplicativo dell'angolo " + Name() + " errato o mancante!");
    // A missing or unreadable point is no error and gives the default one.
    if (!LdsPoint(rest, r.Actons[e].Point)) r.Actons[e].Point = {};
    ++r.ActonCount;
    return true;
  }

  TLdsCompileState& state_;
  TLdsTables& t_;
  // Taken once at construction; NextAngle keeps this value until Read succeeds.
  const int g_;
  bool name_ = false;
  bool default_ = false;
  bool range_ = false;
};

}  // namespace

bool LdsReadAngleSection(TLdsCompileState& state) { return TAngleReader(state).Read(); }

}  // namespace zo
