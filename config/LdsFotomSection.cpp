/*
 * Reads one FOTOM section into the next free photometry record. Read takes lines up to "END" or
 * the end of the source and passes each first word to Specifier, which stores the rest of the line
 * or lets Tuples read the lines that follow VALUES. The flags note which parts were given, and the
 * section is accepted only with a name and either a default file or tuples. Any failure is logged
 * and ends the section.
 */
#include "config/LdsLookups.h"
#include "config/LdsSectionReaders.h"

namespace zo {
namespace {

constexpr std::string_view kFotomSection = "FOTOM";

class TFotomReader {
 public:
  // The record number is fixed here, so the record stays the same while the counter moves on.
  explicit TFotomReader(TLdsCompileState& state)
      : state_(state), t_(state.Tables), f_(state.Tables.Counts.NextFotom) {}

  bool Read() {
    if (f_ > kLdsMaxFotoms)
      return Fail("Numero di fotometriche dell'aggregato maggiore di " + std::to_string(kLdsMaxFotoms) +
                  "; Valore corrente: " + std::to_string(f_));
    TLdsFotom& r = Record();
    // The slot may still hold data from an earlier compile or a failed section, so it is cleared
    // before anything is stored.
    r = TLdsFotom{};
    r.TDescription = -1;
    while (state_.ReadLine()) {
      const std::string specifier = LdsWord(state_.Line, true);
      if (specifier == "END") break;
      if (!Specifier(specifier)) return false;
    }
    if (!name_ || !(default_ || tuples_)) return Fail("Fotometrica non specificata in maniera completa");
    // Counting the record last keeps a refused section out of the records in use.
    ++t_.Counts.NextFotom;
    return true;
  }

 private:
  TLdsFotom& Record() { return t_.Fotom(f_); }
  const std::string& Name() { return Record().Name; }
  bool Fail(const std::string& message) {
    state_.LogReadError(kFotomSection, message);
    return false;
  }

  bool Specifier(const std::string& specifier) {
    TLdsFotom& r = Record();
    std::string& rest = state_.Line;
    if (specifier == "NAME") {
      r.Name = LdsText(rest, 20);
      if (r.Name.empty()) return Fail("Nome della fotometrica mal specificato!");
      name_ = true;
    } else if (specifier == "TDESCRIPTION") {
      if (!LdsInteger(rest, r.TDescription)) {
        r.TDescription = -1;
        return Fail("Puntatore alla descrizione " + Name() + " mal specificato!");
      }
    } else if (state_.IsDescription(specifier)) {
      r.Description = LdsText(rest, 76);
    } else if (specifier == "DEFAULT") {
      r.DefaultFile = LdsText(rest, 12);
      if (r.DefaultFile.empty()) return Fail("Nome del file della fotometrica " + Name() + " mal specificato!");
      default_ = true;
    } else if (specifier == "ATTRIB") {
      std::string word = LdsWord(rest, true, 20);
      if (word.empty()) return Fail("Attributo non specificato per la fotometrica!");
      // Names are appended, so a second ATTRIB line adds to the first. Each is cut to 20
      // characters, and the limit is tested before the store to stay inside the array.
      for (; !word.empty(); word = LdsWord(rest, true, 20)) {
        if (r.AttribCount >= kLdsMaxFotomAttribs)
          return Fail("Numero di attributi eccessivo per la fotometrica " + Name());
        r.AttribNames[static_cast<std::size_t>(r.AttribCount++)] = word;
      }
      attribs_ = true;
    } else if (specifier == "VALUES") {
      return Tuples(rest);
    } else if (state_.MatchLangKeyword(specifier)) {
      return false;
    }
    return true;
  }

  bool Tuples(std::string& rest) {
    TLdsFotom& r = Record();
    // The codes of a tuple belong to the attributes by position, so the names must be known before
    // the first tuple is read.
    if (!attribs_) return Fail("Le tuple di codici (specificatore VALUES) devono seguire lo specificatore ATTRIB!");
    double count = 0;
    if (!LdsCount(rest, count)) return Fail("Numero di tuple non presente dopo lo specificatore VALUES!");
    if (count < 1) return Fail("Numero di tuple inferiore a 1!");
    // Testing the range while the count is still a double keeps the conversion to an integer
    // within bounds. A count of 2.9 has already become 2, and 0.5 has become 0 and was refused.
    if (count > kLdsMaxTuples) return Fail("Numero di tuple superiore al massimo consentito");
    r.TupleCount = static_cast<std::int32_t>(count);
    tuples_ = false;
    for (int j = 1; j <= r.TupleCount; ++j) {
      if (!state_.ReadLine())
        return Fail("Numero di tuple inferiore a quanto dichiarato per la fotometrica " + Name());
      std::string& line = state_.Line;
      TLdsTuple& tuple = r.Tuples[static_cast<std::size_t>(j - 1)];
      // With the attributes A and B, the line "* X F1 0.5" stores 0 for A, the number of value X
      // for B, the file "F1" and the factors 0.5, 0 and 0.
      for (int k = 1; k <= r.AttribCount; ++k) {
        const std::string code = LdsWord(line, true);
        if (code.empty()) return Fail("Codice mancante nella sezione VALUES della fotometrica " + Name());
        const std::string& attribName = r.AttribNames[static_cast<std::size_t>(k - 1)];
        const int a = FindAttrib(t_, attribName);
        if (a == 0) return Fail("Attributo " + attribName + " mal specificato per la fotometrica! ");
        // The star is stored as 0 without a lookup; other codes must be values of the attribute in
        // this position.
        const std::int32_t number = code == "*" ? 0 : FindAttribValue(t_, a, code);
        if (number == kValueNotFound)
          return Fail("Valore errato assegnato ad una tupla nella sezione VALUES della fotometrica " + Name());
        tuple.Codes[static_cast<std::size_t>(k - 1)] = number;
      }
      tuple.FileName = LdsWord(line, true, 12);
      if (tuple.FileName.empty())
        return Fail("Nome di file mancante nella sezione VALUES della fotometrica " + Name());
      tuple.Factor1 = 1.0;
      tuple.Factor2 = tuple.Factor3 = 0.0;
      // The factors are optional: a missing or unreadable one falls back to its default and does
      // not fail the tuple.
      if (!LdsNumber(line, tuple.Factor1)) tuple.Factor1 = 1.0;
      if (!LdsNumber(line, tuple.Factor2)) tuple.Factor2 = 0.0;
      if (!LdsNumber(line, tuple.Factor3)) tuple.Factor3 = 0.0;
    }
    tuples_ = true;
    return true;
  }

  TLdsCompileState& state_;
  TLdsTables& t_;
  const int f_;
  bool name_ = false;
  bool default_ = false;
  bool attribs_ = false;
  bool tuples_ = false;
};

}  // namespace

bool LdsReadFotomSection(TLdsCompileState& state) { return TFotomReader(state).Read(); }

}  // namespace zo
