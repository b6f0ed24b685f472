/*
 * Reads one INSERT section, line by line, into the next free insert record of the compile tables.
 * The first word of a line picks the field to fill; ROTATION, ONLYIF and DRAWING have handlers of
 * their own that append turns, build condition sets and collect primitives. The insert counter
 * moves only after the section has ended with a name, a file and a position, so a refused insert
 * stays outside the range in use. Attributes must already be in the tables when ONLYIF refers to
 * them, because their names are turned into numbers at once.
 */
#include <algorithm>

#include "app/TokenCutters.h"
#include "config/LdsLookups.h"
#include "config/LdsSectionReaders.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::string_view kInsertSection = "INSERT";

// Serves a single section: the record number is fixed at construction and Read does not reset the
// flags for the three mandatory fields, so a second section needs a new reader.
class TInsertReader {
 public:
  explicit TInsertReader(TLdsCompileState& state)
      : state_(state), t_(state.Tables), i_(state.Tables.Counts.NextInsert) {}

  bool Read() {
    // The number may equal the maximum but not pass it, and the test has to come before the record
    // is first accessed.
    if (i_ > kLdsMaxInserts)
      return Fail("Numero di simboli inseriti nell'aggregato maggiore di " + std::to_string(kLdsMaxInserts));
    TLdsInsert& r = Record();
    // Drops whatever a refused section left in this record. RotationCount is one more than the
    // number of rotations stored, so 1 means none.
    r = TLdsInsert{};
    r.Scale = {1, 1, 1};
    r.RotationCount = 1;
    r.TDescription = -1;
    r.Qty = 1.0;
    ClearBuffers();
    // Running out of lines ends the section just as END does, and the same check of the mandatory
    // fields follows.
    while (state_.ReadLine()) {
      const std::string specifier = LdsWord(state_.Line, true);
      if (specifier == "END") break;
      if (!Specifier(specifier)) return false;
    }
    if (name_ && file_ && position_) {
      ++t_.Counts.NextInsert;
      return true;
    }
    if (!name_) return Fail("Inserimento di un simbolo senza nome!");
    if (!file_) Fail("File DXF del simbolo " + Name() + " non specificato!");
    if (!position_) Fail("Posizione del simbolo " + Name() + " non specificata!");
    return false;
  }

 private:
  TLdsInsert& Record() { return t_.Insert(i_); }
  const std::string& Name() { return Record().Name; }
  bool Fail(const std::string& message) {
    state_.LogReadError(kInsertSection, message);
    return false;
  }
  // An unused slot holds attribute -1, which cannot be mistaken for a real one, as attribute
  // numbers start at 1.
  void ClearBuffers() { buffers_.fill(TLdsInsertCondition{-1, {}}); }

  bool Specifier(const std::string& specifier) {
    TLdsInsert& r = Record();
    std::string& rest = state_.Line;
    if (specifier == "NAME") {
      r.Name = LdsText(rest, 20);
      if (r.Name.empty()) return Fail("Nome del simbolo da inserire mal specificato!");
      name_ = true;
    } else if (specifier == "TDESCRIPTION") {
      if (!LdsInteger(rest, r.TDescription)) {
        r.TDescription = -1;
        return Fail("Puntatore alla descrizione per il simbolo " + Name() + " mal specificato!");
      }
    } else if (state_.IsDescription(specifier)) {
      r.Description = LdsText(rest, 76);
    } else if (specifier == "FILE") {
      const std::string file(TrimText(rest));
      if (file.empty() || Utf8Length(file) > 25)
        return Fail("Nome del file DXF per il simbolo " + Name() + " mal specificato!");
      r.FileName = file;
      file_ = true;
    } else if (specifier == "POSITION") {
      if (!LdsPoint(rest, r.Position)) return Fail("Posizione del simbolo " + Name() + " mal specificata!");
      position_ = true;
    } else if (specifier == "SCALE") {
      if (!LdsPoint(rest, r.Scale)) return Fail("Fattori di scala del simbolo " + Name() + " mal specificati!");
    } else if (specifier == "ROTATION") {
      return Rotation(rest);
    } else if (specifier == "FLAGS") {
      if (!LdsInteger(rest, r.Flags)) {
        r.Flags = 0;
        return Fail("Flags non validi");
      }
    } else if (specifier == "LEVEL") {
      std::int32_t level = 0;
      if (!LdsInteger(rest, level)) {
        r.Level = 0;
        return Fail("Livello non valido");
      }
      // Only the low byte is kept: 257 is stored as 1 and -1 as 255.
      r.Level = static_cast<std::uint8_t>(level & 0xFF);
    } else if (specifier == "ONLYIF") {
      return OnlyIf(rest);
    } else if (specifier == "COLOR") {
      r.ColorName = LdsWord(rest, true, 20);
      if (r.ColorName.empty())
        return Fail("Nome dell'attributo di colore per il simbolo " + Name() + " mal specificato!");
    } else if (specifier == "TYPE") {
      if (LdsWord(rest, true) != "LISTINO") return Fail("Tipo inserimento non valido per " + Name());
      r.Listino = 1;
    } else if (specifier == "DRAWING") {
      return Drawing(rest);
    } else if (state_.MatchLangKeyword(specifier)) {
      // A word that MatchLangKeyword accepts stops the section with no message from here; any
      // other unknown word is passed over.
      return false;
    }
    return true;
  }

  // The axis letter: the first character of the next word, 0 X, 1 Y, 2 Z.
  static int Axis(std::string& rest) {
    const std::string word = LdsWord(rest, true);
    if (word.empty()) return -1;
    switch (word.front()) {
      case 'X':
        return 0;
      case 'Y':
        return 1;
      case 'Z':
        return 2;
      default:
        return -1;
    }
  }

  bool Rotation(std::string& rest) {
    TLdsInsert& r = Record();
    // RotationCount is the slot to fill next, counted from 1, so the last slot may still be used.
    // The first ROTATION goes to index 0 and raises the count to 2.
    if (r.RotationCount > kLdsMaxRotations)
      return Fail("Numero di rotazioni del simbolo " + Name() + " maggiore di " + std::to_string(kLdsMaxRotations));
    TLdsRotation rotation;
    if (!LdsNumber(rest, rotation.Angle))
      return Fail("Angolo di rotazione del simbolo " + Name() + " mal specificato!");
    const int axis = Axis(rest);
    if (axis < 0) return Fail("Asse di rotazione del simbolo " + Name() + " mal specificato!");
    rotation.Axis = static_cast<std::uint8_t>(axis);
    // The point is optional; clearing it also removes coordinates from a partly read one.
    if (!LdsPoint(rest, rotation.Point)) rotation.Point = {};
    r.Rotations[static_cast<std::size_t>(r.RotationCount - 1)] = rotation;
    ++r.RotationCount;
    return true;
  }

  // Takes two forms: AND or OR with a count, followed by one condition per line, or a single
  // condition on the ONLYIF line itself. A later ONLYIF in the same section replaces the count,
  // logic and set of an earlier one.
  bool OnlyIf(std::string& rest) {
    TLdsInsert& r = Record();
    ClearBuffers();
    // The first word is taken from a copy, since in the single form it is the attribute name and
    // must still be in rest when it is read below.
    std::string copy = rest;
    const std::string first = LdsWord(copy, true);
    if (first == "OR" || first == "AND") {
      rest = copy;
      r.CondLogic = first == "AND" ? 1 : 0;
      double count = 0;
      if (!LdsCount(rest, count)) return Fail("Numero di condizioni non presente dopo lo specificatore ONLYIF!");
      if (count < 1) return Fail("Numero di condizioni inferiore a 1!");
      if (count > kLdsMaxInsertCondCount) return Fail("Numero di condizioni superiore al massimo consentito");
      r.CondCount = static_cast<std::int32_t>(count);
      for (int k = 1; k <= r.CondCount; ++k) {
        if (!state_.ReadLine())
          return Fail("Numero di condizioni inferiore a quanto dichiarato per l'inserimento " + Name());
        // This is the same string that rest refers to, so ReadLine has replaced its text and the
        // count had to be read before the loop.
        std::string& line = state_.Line;
        const std::string attrib = LdsWord(line, true);
        if (attrib.empty()) return Fail("Attributo mancante nella sezione ONLYIF dell'inserimento " + Name());
        const int a = FindAttrib(t_, attrib);
        if (a == 0) return Fail("Attributo non esistente nella sezione ONLYIF dell'inserimento " + Name());
        const std::string value = LdsWord(line, true);
        if (value.empty())
          return Fail("Valori dell'attributo mancanti nella sezione ONLYIF dell'inserimento " + Name());
        // The first value was split off only to detect an empty list, so it is joined to the
        // remainder again.
        buffers_[static_cast<std::size_t>(k - 1)] = {a, CutLdsText(value + " " + line, 250)};
      }
    } else {
      r.CondCount = 1;
      // With one condition AND and OR give the same answer.
      r.CondLogic = 1;
      const std::string attrib = LdsWord(rest, true);
      const int a = attrib.empty() ? 0 : FindAttrib(t_, attrib);
      if (a == 0) return Fail("Nome dell'attributo condizionante per il simbolo " + Name() + " mal specificato!");
      const std::string values(TrimText(rest));
      if (values.empty()) return Fail("Valori condizionanti per il simbolo " + Name() + " mal specificati!");
      buffers_[0] = {a, CutLdsText(values, 250)};
    }
    if (!StoreConditions())
      return Fail("Errore acquisizione valori condizionanti per il simbolo " + Name() + " mal specificati!");
    return true;
  }

  // The conditions go to an equal set when there is one, else to a new set.
  bool StoreConditions() {
    TLdsInsert& r = Record();
    const auto used = static_cast<std::size_t>(r.CondCount);
    for (int s = 1; s < t_.Counts.NextInsertCond; ++s) {
      const TLdsInsertCond& set = t_.InsertCond(s);
      // Only the entries this insert uses are compared, so it can share a longer set: with
      // conditions A and B in set 3, an insert that needs A alone takes set 3, and its CondCount
      // of 1 keeps B out. The logic is held by the insert, so an AND and an OR insert can share a
      // set too.
      if (std::equal(buffers_.begin(), buffers_.begin() + static_cast<std::ptrdiff_t>(used), set.Conds.begin())) {
        r.CondSet = s;
        return true;
      }
    }
    // Tested after the search, so a full table still serves an insert whose conditions are already
    // stored.
    if (t_.Counts.NextInsertCond > kLdsMaxInsertConds) return false;
    t_.InsertCond(t_.Counts.NextInsertCond).Conds = buffers_;
    r.CondSet = t_.Counts.NextInsertCond++;
    return true;
  }

  // Three integers when the first is one; (0, 0, 0) and the word dropped when it is not.
  static bool Triple(std::string& rest, std::array<std::int32_t, 3>& triple) {
    triple = {};
    if (!LdsInteger(rest, triple[0])) {
      triple = {};
      return true;
    }
    const bool y = LdsInteger(rest, triple[1]);
    const bool z = LdsInteger(rest, triple[2]);
    return y && z;
  }

  bool Drawing(std::string& rest) {
    TLdsInsert& r = Record();
    TLdsPrimitive primitive;
    const std::string kind = LdsWord(rest, true);
    if (kind == "PARALL") primitive.Kind = 1;
    else if (kind == "SPHERE") primitive.Kind = 2;
    else if (kind == "CYLINDER") primitive.Kind = 3;
    else return true;
    bool extents = LdsInteger(rest, primitive.Face);
    // The read stands before && so that the remaining parameters are still consumed after a bad
    // one.
    for (std::int32_t& p : primitive.Params) extents = LdsInteger(rest, p) && extents;
    if (!extents) return Fail("Estensioni del disegno non valide");
    if (!Triple(rest, primitive.Offset)) return Fail("Offset del disegno non valido");
    if (!Triple(rest, primitive.Rotations)) return Fail("Rotazioni del disegno non valide");
    std::int32_t& drawings = t_.Header.DrawingCount;
    // DrawingIndex 0 means no drawing yet. With 4 drawings in the header the new one gets number
    // 5, and later DRAWING lines of this insert add to it.
    if (r.DrawingIndex == 0) {
      if (drawings >= kLdsMaxDrawings)
        return Fail("Numero elementi di disegno eccede il massimo = " + std::to_string(kLdsMaxDrawings));
      r.DrawingIndex = ++drawings;
      t_.Drawing(r.DrawingIndex) = TLdsDrawing{};
    }
    TLdsDrawing& drawing = t_.Drawing(r.DrawingIndex);
    if (drawing.PrimitiveCount >= kLdsMaxPrimitives)
      return Fail("Numero di disegni per insert eccede il massimo =" + std::to_string(kLdsMaxPrimitives));
    // PrimitiveCount, unlike RotationCount, is the true number stored, so it is also the next
    // index.
    drawing.Primitives[static_cast<std::size_t>(drawing.PrimitiveCount++)] = primitive;
    return true;
  }

  TLdsCompileState& state_;
  TLdsTables& t_;
  const int i_;
  std::array<TLdsInsertCondition, kLdsMaxInsertCondCount> buffers_;
  bool name_ = false;
  bool file_ = false;
  bool position_ = false;
};

}  // namespace

bool LdsReadInsertSection(TLdsCompileState& state) { return TInsertReader(state).Read(); }

}  // namespace zo
