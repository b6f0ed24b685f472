/*
 * Reads one ATTRIB section into the next free attribute record and appends its values to a table
 * shared by all attributes. Read passes the lines up to END to Specifier, which fills the simple
 * fields itself and leaves TYPE, VALUES, CONSTRAINTS and ONLYIF to their own methods. Flags note
 * what has been seen, so the default is checked against the values whichever comes first.
 * Elsewhere order matters: TYPE decides how defaults and constraints are checked, and CONSTRAINTS
 * needs VALUES before it. NextAttrib moves on only when the section succeeds.
 */
#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "config/LdsAvailability.h"
#include "config/LdsLookups.h"
#include "config/LdsSectionReaders.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::string_view kAttribSection = "ATTRIB";

class TAttribReader {
 public:
  explicit TAttribReader(TLdsCompileState& state)
      : state_(state), t_(state.Tables), a_(state.Tables.Counts.NextAttrib) {}

  bool Read() {
    if (a_ > kLdsMaxAttribs)
      return Fail("Numero di attributi dell'aggregato maggiore di " + std::to_string(kLdsMaxAttribs) +
                  "; Valore corrente: " + std::to_string(a_));
    TLdsAttrib& r = Record();
    r = TLdsAttrib{};
    r.Index = a_;
    // The -1 fields mean that nothing has been set yet; NoQuery stays 1 until a query text is
    // read.
    r.Priority = -1;
    r.TDescription = -1;
    r.ParentAttrib = -1;
    r.FirstValue = -1;
    r.NoQuery = 1;
    r.Available = 1;
    while (state_.ReadLine()) {
      const std::string specifier = LdsWord(state_.Line, true);
      if (specifier == "END") break;
      if (!Specifier(specifier)) return false;
    }
    if (!name_) return Fail("Nome dell'attributo non presente!");
    // Required for every kind, MISURA and TESTO included.
    if (!values_) return Fail("Valori possibili dell'attributo non presenti!");
    // Without a COLOR line the attribute names itself as its colour attribute.
    if (!color_) r.ColorName = r.Name;
    ++t_.Counts.NextAttrib;
    return true;
  }

 private:
  TLdsAttrib& Record() { return t_.Attrib(a_); }
  const std::string& Name() { return Record().Name; }
  bool Fail(const std::string& message) {
    state_.LogReadError(kAttribSection, message);
    return false;
  }
  // Kinds with free input: their default need not be a listed value, and their constraints carry
  // the value number 0.
  static bool IsFree(std::uint8_t kind) { return kind == kAttribMisura || kind == kAttribTesto; }

  bool Specifier(const std::string& specifier) {
    TLdsAttrib& r = Record();
    std::string& rest = state_.Line;
    if (specifier == "NAME") {
      // Stored before the duplicate check, so the lookup may meet this very attribute; only a
      // lower number is another one.
      r.Name = LdsText(rest, 20);
      if (r.Name.empty()) return Fail("Nome dell'attributo mal specificato!");
      // Lookups by name find the first: a second attribute of that name could
      // never be set, nor its saved values read back.
      if (const int first = FindAttrib(t_, r.Name); first > 0 && first < a_)
        return Fail("Attributo " + r.Name + " gia' definito (attributo " + std::to_string(first) + ")!");
      name_ = true;
    } else if (specifier == "TYPE") {
      return Type(rest);
    } else if (specifier == "TDESCRIPTION") {
      if (!LdsInteger(rest, r.TDescription)) {
        // Puts back the mark for none, whatever the failed read left in the field.
        r.TDescription = -1;
        return Fail("Puntatore alla descrizione dell'attributo " + Name() + " mal specificato!");
      }
    } else if (state_.IsDescription(specifier)) {
      r.Description = LdsText(rest, 80);
    } else if (state_.IsQuery(specifier)) {
      r.Query = LdsText(rest, 72);
      r.NoQuery = 0;
    } else if (specifier == "COLOR") {
      r.ColorName = LdsWord(rest, true, 20);
      if (r.ColorName.empty())
        return Fail("Nome dell'attributo di colore per l'attributo " + Name() + " mal specificato!");
      color_ = true;
    } else if (specifier == "DEFAULT") {
      r.Default = LdsText(rest, 255);
      // The attribute starts out at its default.
      r.CurrentValue = r.Default;
      default_ = true;
      // Checked here only when VALUES came first; otherwise Values does it once the list is
      // complete.
      if (values_ && !DefaultIsAValue()) return false;
    } else if (specifier == "POSITION") {
      if (!LdsPoint(rest, r.Position)) return Fail("Posizione dell'attributo " + Name() + " mal specificata!");
      // The number after the point is optional, so the result is not tested.
      LdsSingle(rest, r.PositionW);
      r.PositionGiven = 1;
    } else if (specifier == "FLAGS") {
      if (!LdsInteger(rest, r.Flags)) {
        r.Flags = 0;
        return Fail("Flags non validi");
      }
    } else if (specifier == "PRIORITY") {
      if (!LdsInteger(rest, r.Priority)) {
        r.Priority = -1;
        return Fail("Priorità non valida");
      }
    } else if (specifier == "VALUES") {
      return Values(rest);
    } else if (specifier == "CONSTRAINTS") {
      return Constraints(rest);
    } else if (specifier == "ONLYIF") {
      return OnlyIf(rest);
    } else if (state_.MatchLangKeyword(specifier)) {
      return false;
    }
    // A specifier that matches no branch is passed over and reading goes on.
    return true;
  }

  bool Type(std::string& rest) {
    TLdsAttrib& r = Record();
    const std::string word = LdsWord(rest, true);
    if (word.empty()) return Fail("Tipo dell'attributo mal specificato!");
    if (word == "LISTINO") {
      r.Kind = kAttribListino;
      // AUTOINSERT after LISTINO gives 2; another word, or none, gives 1.
      r.ListinoKind = LdsWord(rest, true) == "AUTOINSERT" ? 2 : 1;
    } else if (word == "SORGENTE") {
      r.Kind = kAttribSorgente;
    } else if (word == "COLORE") {
      r.Kind = kAttribColore;
    } else if (word == "STRUTTURA") {
      r.Kind = kAttribStruttura;
    } else if (word == "GERARCHIA_START") {
      r.Kind = kAttribGroupStart;
    } else if (word == "GERARCHIA_END") {
      r.Kind = kAttribGroupEnd;
    } else if (word == "MISURA") {
      r.Kind = kAttribMisura;
      // Both bounds must follow on the same line, as in TYPE MISURA 10 250.
      if (TrimText(rest).empty()) return Fail("Minimo e massimo assenti " + Name());
      const bool min = LdsNumber(rest, r.MinValue);
      const bool max = LdsNumber(rest, r.MaxValue);
      if (!min || !max) return Fail("Minimo o massimo mal specificati " + Name());
    } else if (word == "TESTO") {
      r.Kind = kAttribTesto;
    }
    return true;
  }

  // Goes by the Kind read so far. As the check runs at the later of DEFAULT and VALUES, a TYPE
  // MISURA or TYPE TESTO line lifts it only when it stands before that one.
  bool DefaultIsAValue() {
    const TLdsAttrib& r = Record();
    if (IsFree(r.Kind) || FindAttribValue(t_, a_, r.Default) > 0) return true;
    return Fail("Valore di default dell'attributo " + Name() + " non presente nei valori possibili!");
  }

  // A continuation line: its "%" must be its very last character.
  bool NextContinuation(std::string& rest, bool& continues) {
    if (!state_.ReadLine())
      return Fail("Presenza del carattere \"segue riga successiva\" in posizione non corretta");
    rest = state_.Line;
    continues = !rest.empty() && rest.back() == '%';
    // Removed so that the mark is not read as a value.
    if (continues) rest.pop_back();
    return true;
  }

  // The line VALUES A B % followed by C \D gives four values: the mark is cut off, A and B are
  // read, then the next line yields C and D, the latter with flag 0. The first line must hold at
  // least one value, and a continuation line without a word ends the list.
  bool Values(std::string& rest) {
    TLdsAttrib& r = Record();
    bool continues = !rest.empty() && rest.back() == '%';
    if (continues) rest.pop_back();
    std::string word = LdsWord(rest, false);
    if (word.empty()) return Fail("Nessun valore specificato per l'attributo");
    int n = 0;
    while (!word.empty()) {
      // Tested before counting, so exactly kLdsMaxAttribValues values are still accepted.
      if (n == kLdsMaxAttribValues)
        return Fail("N° valori supera il massimo consentito (" + std::to_string(kLdsMaxAttribValues) +
                    ") per l'attributo " + Name());
      ++n;
      std::uint8_t flag = 1;
      if (word.front() == '\\') {
        word.erase(0, 1);
        flag = 0;
      }
      if (!AddValue(n, word, flag))
        return Fail("N° valori attributi supera il massimo " + std::to_string(kLdsMaxValues));
      word = LdsWord(rest, false);
      // The next line is fetched only when this one is used up and ended in the mark, since
      // ReadLine replaces the text being cut.
      if (word.empty() && continues) {
        if (!NextContinuation(rest, continues)) return false;
        word = LdsWord(rest, false);
      }
    }
    r.ValueCount = n;
    values_ = true;
    return !default_ || DefaultIsAValue();
  }

  // The values of one attribute lie side by side from FirstValue on, so nothing else may add to
  // the shared table while a list is being read. False means that the table is full.
  bool AddValue(int n, const std::string& text, std::uint8_t flag) {
    // A reference, so the increment below moves the shared counter itself.
    std::int32_t& next = t_.Counts.NextValue;
    if (next > kLdsMaxValues) return false;
    t_.Value(next) = TLdsValue{CutLdsText(text, 20), "", flag};
    if (n == 1) Record().FirstValue = next;
    ++next;
    return true;
  }

  // Reads as many further lines as declared, each with a value, a conditioning attribute and at
  // least one value of the latter. For RED SIZE 10 20 the condition stored holds the number of
  // RED, this attribute, the number of SIZE and the values 10 20.
  bool Constraints(std::string& rest) {
    TLdsAttrib& r = Record();
    if (!values_) return Fail("Constraints non preceduti dai valori per l'attributo " + Name());
    // Stays a double until both limits are checked, because converting a double beyond the range
    // of int is undefined.
    double count = 0;
    if (!LdsCount(rest, count)) return Fail("Numero di constraints non presente dopo lo specificatore CONSTRAINTS!");
    if (count < 1) return Fail("Numero di constraints inferiore a 1!");
    if (count > kLdsMaxCondEntries)
      return Fail("Numero di constraints superiore al massimo consentito: " + std::to_string(kLdsMaxCondEntries) +
                  "; Valore corrente: " + LdsCountText(count));
    for (int k = 1; k <= static_cast<int>(count); ++k) {
      if (!state_.ReadLine())
        return Fail("Numero di constraints inferiore a quanto dichiarato per l'attributo " + Name());
      std::string& line = state_.Line;
      const std::string value = LdsWord(line, true);
      if (value.empty()) return Fail("Valore mancante nella sezione CONSTRAINTS dell'attributo " + Name());
      // Stays 0 for the free kinds, whose value word must be present but is not looked up.
      std::int32_t number = 0;
      if (!IsFree(r.Kind)) {
        number = FindAttribValue(t_, a_, value);
        if (number <= 0) return Fail("Valore mal specificato nella sezione CONSTRAINTS dell'attributo " + Name());
      }
      const std::string attrib = LdsWord(line, true);
      if (attrib.empty()) return Fail("Attributo mancante nella sezione CONSTRAINTS dell'attributo " + Name());
      // The conditioning attribute must be known by now, so it cannot be one defined further down.
      const int condAttrib = FindAttrib(t_, attrib);
      if (condAttrib == 0) return Fail("Attributo non esistente nella sezione CONSTRAINTS dell'attributo " + Name());
      const std::string first = LdsWord(line, true);
      if (first.empty()) return Fail("Valori dell'attributo mancanti nei constraints dell'attributo " + Name());
      if (Utf8Length(line) > 250) return Fail("Stringa constraints troppo lunga per " + Name());
      // The first value was cut off to prove that there is one, and goes back in front of the
      // others.
      if (!AddValueCondition(t_, number, a_, condAttrib, CutLdsText(first + " " + line, 250)))
        return Fail("Spazio dei CONSTRAINTS eccessivo in " + Name());
    }
    // Set only after all the declared lines have been read and stored.
    r.HasConstraints = 1;
    return true;
  }

  // Takes two forms: text with a % begins with OR or AND, followed by parts separated by the mark;
  // plain text is one attribute name followed by its values.
  bool OnlyIf(std::string& rest) {
    TLdsAttrib& r = Record();
    if (rest.find('%') != std::string::npos) {
      // Cut up on a copy, because the whole text is stored in OnlyIfValues afterwards.
      std::string tokens = rest;
      std::string logic;
      TakeToken(logic, tokens, "%", true);
      if (logic != "OR" && logic != "AND")
        return Fail("Speficare \"AND\" opure \"OR\" nella clausola ONLYIF dell'attributo " + Name());
      while (!tokens.empty()) {
        std::string token;
        TakeToken(token, tokens, "%", true);
        r.OnlyIfName = LdsWord(token, false, 20);
        if (r.OnlyIfName.empty())
          return Fail("Nome dell'attributo condizionante per l'attributo " + Name() + " mal specificato!");
      }
      r.OnlyIfValues = LdsText(rest, 250);
    } else {
      r.OnlyIfName = LdsWord(rest, true, 20);
      if (r.OnlyIfName.empty())
        return Fail("Nome dell'attributo condizionante per l'attributo " + Name() + " mal specificato!");
      // The name has already been cut from the text, so only the values are left, and at least one
      // is required.
      r.OnlyIfValues = LdsText(rest, 250);
      if (r.OnlyIfValues.empty())
        return Fail("Valori condizionanti per l'attributo " + Name() + " mal specificato!");
    }
    r.HasOnlyIf = 1;
    return true;
  }

  TLdsCompileState& state_;
  TLdsTables& t_;
  // Taken once at construction; NextAttrib keeps this value until Read succeeds.
  const int a_;
  bool name_ = false;
  bool values_ = false;
  bool default_ = false;
  bool color_ = false;
};

}  // namespace

// A new reader for each section, so the flags start out false.
bool LdsReadAttribSection(TLdsCompileState& state) { return TAttribReader(state).Read(); }

}  // namespace zo
