/*
 * Turns the loaded tables into a readable text report, one section per kind of record, written
 * line by line to the stream. LdsWriteListing builds one TListing over the stream and the tables
 * and calls its section methods in a fixed order; they only read the tables, so the order shapes
 * the report and nothing else. Sections walk their records from 1 up to the counter, and lists
 * kept in a record's arrays are also cut at the matching kLdsMax limit. The Next* counters name
 * the first free record, while CondBlocksUsed is a plain count, so its loop includes the last
 * number.
 */
#include "config/LdsWriteListing.h"

#include <string>

#include "config/LdsInserts.h"
#include "config/LdsLookups.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Right-aligns text by putting blanks in front: "42" at width 4 gets two. Text at or over the
// width is returned whole, so a long value pushes the rest of its line to the right instead of
// losing digits; the test also keeps the unsigned subtraction from wrapping. The width counts
// bytes, not characters.
std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Int(std::int64_t value, std::size_t width = 0) { return Pad(std::to_string(value), width); }

std::string RealColumn(double value, std::size_t width, int decimals) { return Pad(FormatFixed(value, decimals), width); }

std::string PointColumns(const TPoint3D& p, std::size_t width, int decimals) {
  return RealColumn(p.x, width, decimals) + RealColumn(p.y, width, decimals) + RealColumn(p.z, width, decimals);
}

// A blank or minus sign, one digit, 14 decimals and a four-digit exponent.
std::string Scientific(double value) {
  const std::string text = FormatExponent(value, 15, 4);
  return text.front() == '-' ? text : " " + text;
}

std::string Bool(std::uint8_t value) { return value != 0 ? "TRUE" : "FALSE"; }

// "#0.#": at most one decimal, none when it is zero.
std::string OneDecimal(double value) {
  // "12.0" becomes "12" and "12.5" stays. A small negative value formatted as "-0.0" is first cut
  // to "-0", so the sign can only be dealt with after the decimal.
  std::string text = FormatFixed(value, 1);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  if (text == "-0") text = "0";
  return text;
}

// An unknown kind yields an empty word rather than an error; Attribs prints the kind's number on
// the next line, so it can still be identified.
std::string KindWord(const TLdsAttrib& a) {
  switch (a.Kind) {
    case kAttribList:
      return "normale";
    case kAttribListino:
      return std::string("listino ") +
             (a.ListinoKind == 1 ? "singolo elemento" : a.ListinoKind == 2 ? "autoinsert" : "errore !!");
    case kAttribSorgente:
      return "sorgente";
    case kAttribColore:
      return "colore";
    case kAttribStruttura:
      return "struttura";
    case kAttribGroupStart:
      return "gerarchia start";
    case kAttribGroupEnd:
      return "gerarchia end";
    case kAttribMisura:
      return "misura Min=" + OneDecimal(a.MinValue) + " Max=" + OneDecimal(a.MaxValue);
    default:
      return {};
  }
}

// Holds references only, so the stream and the tables must outlive it.
class TListing {
 public:
  TListing(std::ostream& out, const TLdsTables& t) : out_(out), t_(t) {}

  // Writes no flush; LdsWriteListing flushes once after the last section. Without an argument it
  // gives an empty line.
  void Line(const std::string& text = {}) { out_ << text << '\n'; }

  void Header(std::string_view path) {
    const TLdsHeader& h = t_.Header;
    const TLdsCounts& c = t_.Counts;
    Line();
    Line();
    Line("Risultati della lettura del file " + std::string(path) + ":");
    Line();
    Line("Nome aggregato          : " + h.Name);
    Line("Descrizione aggregato   : " + h.Description);
    Line("Puntatore alla descri   : " + Int(h.TDescription));
    Line("Data aggregato          : " + Scientific(h.Date));
    Line("Centro di riferimento   : " + PointColumns(h.Center, 10, 2));
    Line("Numero disegni          : " + Int(h.DrawingCount, 10));
    // A NextAttrib of 8 prints as 7, and a counter of 1 prints as 0. DrawingCount above is already
    // a plain count and is printed as it is.
    Line("Numero attributi        : " + Int(c.NextAttrib - 1, 10));
    Line("Numero sorgenti         : " + Int(c.NextSource - 1, 10));
    Line("Numero ganci            : " + Int(c.NextHook - 1, 10));
    Line("Numero angoli           : " + Int(c.NextAngle - 1, 10));
    Line("Numero fotometriche     : " + Int(c.NextFotom - 1, 10));
    Line("Tipo composizione       : " +
         std::string(h.AggregateType == 0 ? "INTERNI" : h.AggregateType == 1 ? "ESTERNI" : ""));
  }

  void Sources() {
    Line();
    Line();
    Line("Sorgenti:");
    for (int i = 1; i < t_.Counts.NextSource; ++i) {
      const TLdsSource& s = t_.Source(i);
      Line();
      Line(Int(i, 4) + "   Simbolo            : " + s.Symbol);
      Line("       Posizione          : " + PointColumns(s.Position, 10, 2));
      Line("       Direzione Flusso   : " + PointColumns(s.FluxDirection, 10, 2));
      Line("       Fotometrica        : " + s.FotomName);
    }
  }

  void Fotoms() {
    Line();
    Line();
    Line("Fotometriche:");
    for (int i = 1; i < t_.Counts.NextFotom; ++i) {
      const TLdsFotom& f = t_.Fotom(i);
      Line();
      Line(Int(i, 4) + "   Nome               : " + f.Name);
      Line("       Descrizione        : " + f.Description);
      Line("       Punt descrizione   : " + Int(f.TDescription));
      // The same limited count serves the line of names and each tuple below, so the columns stay
      // matched and neither AttribNames nor Codes is read past the limit.
      const int attribs = std::min(f.AttribCount, kLdsMaxFotomAttribs);
      if (attribs >= 1) {
        std::string line = "       Attributi che infl.: ";
        for (int a = 0; a < attribs; ++a) line += "    " + f.AttribNames[static_cast<std::size_t>(a)];
        Line(line);
      }
      const int tuples = std::min(f.TupleCount, kLdsMaxTuples);
      if (tuples >= 1) Line("       Tuple di valori    : ");
      for (int j = 0; j < tuples; ++j) {
        const TLdsTuple& tuple = f.Tuples[static_cast<std::size_t>(j)];
        std::string line;
        for (int a = 0; a < attribs; ++a) {
          const std::int32_t code = tuple.Codes[static_cast<std::size_t>(a)];
          line += Pad(CodeText(f.AttribNames[static_cast<std::size_t>(a)], code), 15);
        }
        Line(line + "    " + tuple.FileName);
      }
    }
  }

  void Attribs() {
    Line();
    Line();
    Line("Attributi variabili:");
    for (int i = 1; i < t_.Counts.NextAttrib; ++i) {
      const TLdsAttrib& a = t_.Attrib(i);
      Line();
      Line(Int(i, 4) + "   Nome               : " + a.Name);
      Line("       Descrizione        : " + a.Description);
      Line("       Punt descrizione   : " + Int(a.TDescription));
      Line("       Domanda            : " + a.Query);
      Line("       Default            : " + a.Default);
      Line("       Costante           : " + Bool(a.NoQuery));
      Line("       Testuale           : " + Bool(a.PositionGiven));
      Line("       Tipo               : " + KindWord(a));
      Line("       Tipo listino       : " + Int(a.Kind));
      if (a.PositionGiven != 0) Line("       Posizione Attrib   : " + PointColumns(a.Position, 10, 2));
      std::string line = "       Valori attributo   : n°" + Int(a.ValueCount) + "  : ";
      for (int j = 1; j <= a.ValueCount; ++j) {
        std::string text;
        std::uint8_t flag = 0;
        // A value that GetAttribValue does not deliver is left out without a mark, so the line can
        // show fewer values than the count at its start. A text "ROSSO" with flag 1 comes out as
        // "%ROSSO(1)% ".
        if (GetAttribValue(t_, i, j, text, flag)) line += "%" + text + "(" + Int(flag) + ")% ";
      }
      Line(line);
    }
  }

  void ValueConditions() {
    Line();
    Line();
    Line("Sezione constraints:");
    for (int i = 1; i <= t_.Counts.CondBlocksUsed; ++i) {
      const TLdsValueCondBlock& b = t_.CondBlock(i);
      Line("----------------------------------------");
      Line(Int(i, 4) + "   Numero attributo condizionato : " + Int(b.Attrib));
      Line(Int(i, 4) + "   Numero valori attributo cond  : " + Int(b.EntryCount));
      // The line above prints EntryCount as stored, but at most kLdsMaxCondEntries entries follow
      // it, which keeps the index within the limit.
      for (int j = 1; j <= std::min(b.EntryCount, kLdsMaxCondEntries); ++j) {
        const TLdsValueCond& e = b.Entries[static_cast<std::size_t>(j - 1)];
        Line("----- n.Attributo condizionato ---- : " + Int(j));
        Line("      n.valore condizionato         : " + Int(e.Value));
        Line("      n.Attributo condizionante     : " + Int(e.CondAttrib));
        Line("      n.valori condizionanti        : " + e.Values);
      }
    }
  }

  void Inserts() {
    Line();
    Line();
    Line("Inserimenti di simboli elementari:");
    Line("Numero inserimenti: " + Int(t_.Counts.NextInsert - 1));
    Line("Numero condizioni : " + Int(t_.Counts.NextInsertCond - 1));
    for (int i = 1; i < t_.Counts.NextInsert; ++i) {
      const TLdsInsert& r = t_.Insert(i);
      Line();
      Line(Int(i, 4) + "   Nome               : " + r.Name);
      Line("       Descrizione        : " + r.Description);
      Line("       Punt descrizione   : " + Int(r.TDescription));
      Line("       File Dxf           : " + r.FileName);
      Line("       Posizione Insert   : " + PointColumns(r.Position, 10, 2));
      Line("       Fattori di scala   : " + PointColumns(r.Scale, 10, 2));
      Line("       Colore o att/colore: " + r.ColorName);
      Line("       Attributo colore nø: " + Int(r.ColorAttrib, 10));
      Line("       Tipo listino ?     : " + Int(r.Listino));
      Line("       Condizioni inserim : " + Int(r.CondCount));
      // RotationCount is one above the last rotation: 3 prints rotations 1 and 2, and 0 or 1
      // prints none. The limit is kLdsMaxRotations + 1 for the same reason, so that the last
      // permitted rotation is still printed.
      for (int k = 1; k < std::min(r.RotationCount, kLdsMaxRotations + 1); ++k) {
        const TLdsRotation& rotation = r.Rotations[static_cast<std::size_t>(k - 1)];
        Line("       Rotazione di " + RealColumn(rotation.Angle, 7, 2) + "  Asse " + Int(rotation.Axis, 2) +
             "  Attorno al punto " + PointColumns(rotation.Point, 7, 2));
      }
      if (r.CondCount > 0) {
        Line("       Tipo di condizione : " + std::string(r.CondLogic == 0 ? "OR" : "AND"));
        for (int k = 1; k <= r.CondCount; ++k) {
          std::int32_t attrib = 0;
          std::string values;
          GetInsertCondition(t_, i, k, attrib, values);
          // Attrib() checks only the table's capacity, so this test keeps a stale record beyond
          // the counter from lending its name, and a number outside the table from raising
          // ELdsRangeError. A condition without a name still prints its values.
          const bool named = attrib >= 1 && attrib < t_.Counts.NextAttrib;
          Line("       Condizionato da    : " + (named ? t_.Attrib(attrib).Name : std::string()));
          Line("       Per i valori       : " + values);
        }
      }
      // An index of 0 or less prints no drawing; one above DrawingCount is skipped as well, since
      // it could reach a leftover record.
      if (r.DrawingIndex > 0 && r.DrawingIndex <= t_.Header.DrawingCount) Drawing(t_.Drawing(r.DrawingIndex));
    }
  }

  void Angles() {
    Line();
    Line();
    Line("Definizione di angoli globali:");
    // The insert-condition sets come first, under the angles' heading. Inserts shows conditions
    // per insert through GetInsertCondition; here the stored sets are written out slot by slot,
    // whether or not a slot is filled.
    for (int i = 1; i < t_.Counts.NextInsertCond; ++i) {
      Line("       Condizione " + Int(i));
      const TLdsInsertCond& set = t_.InsertCond(i);
      for (int j = 1; j <= kLdsMaxInsertCondCount; ++j) {
        const TLdsInsertCondition& c = set.Conds[static_cast<std::size_t>(j - 1)];
        Line("      j,NAttributo,Valore  " + Int(j, 4) + Int(c.Attrib, 4) + " %" + c.Values + "%");
      }
    }
    for (int i = 1; i < t_.Counts.NextAngle; ++i) {
      const TLdsAngle& a = t_.Angle(i);
      Line();
      Line(Int(i, 4) + "   Nome               : " + a.Name);
      Line("       Descrizione        : " + a.Description);
      Line("       Punt descrizione   : " + Int(a.TDescription));
      Line("       Domanda            : " + a.Query);
      Line("       Default e Range    : " + RealColumn(a.Default, 10, 2) + " (" + RealColumn(a.RangeMin, 10, 2) + "," +
           RealColumn(a.RangeMax, 10, 2) + ")");
      // ActonCount is also one above the last entry, so 2 prints entry 1 alone. Targets and Actons
      // run in parallel: the same index in both describes one line.
      for (int k = 1; k < std::min(a.ActonCount, kLdsMaxActons + 1); ++k) {
        const auto e = static_cast<std::size_t>(k - 1);
        Line("       Agisce su " + Int(a.Targets[e]) + "  Asse " + Int(a.Actons[e].Axis, 2) + "  Attorno al punto " +
             PointColumns(a.Actons[e].Point, 7, 2));
      }
      Line();
      Line();
    }
  }

 private:
  // Gives the text of the attribute's value with this number. The two special codes are settled
  // before any lookup, so they print even when the attribute name is unknown. An attribute that is
  // not found, or a number without a value, gives "Valore errato" and the listing goes on.
  std::string CodeText(const std::string& attribName, std::int32_t code) {
    if (code == 0) return "*";
    if (code == kValueNotAvailable) return "N_A";
    std::string text;
    std::uint8_t flag = 0;
    const int a = FindAttrib(t_, attribName);
    if (a > 0 && GetAttribValue(t_, a, code, text, flag)) return text;
    return "Valore errato";
  }

  void Drawing(const TLdsDrawing& d) {
    const auto triple = [](const std::array<std::int32_t, 3>& v) {
      return Int(v[0]) + " " + Int(v[1]) + " " + Int(v[2]);
    };
    // The total printed after "di" is this limited count, not the stored PrimitiveCount.
    const int n = std::min(d.PrimitiveCount, kLdsMaxPrimitives);
    for (int k = 1; k <= n; ++k) {
      const TLdsPrimitive& p = d.Primitives[static_cast<std::size_t>(k - 1)];
      Line("       Disegno " + Int(k) + " di " + Int(n));
      Line("         Tipo       " + Int(p.Kind));
      Line("         Faccia ill " + Int(p.Face));
      Line("         Params     " + triple(p.Params));
      Line("         Offset     " + triple(p.Offset));
      Line("         Rotazioni  " + triple(p.Rotations));
    }
  }

  std::ostream& out_;
  const TLdsTables& t_;
};

}  // namespace

// An exception from a section passes straight through: lines already written stay in the stream,
// and the flush is not reached.
void LdsWriteListing(std::ostream& log, const TLdsTables& tables, std::string_view path) {
  TListing listing(log, tables);
  listing.Header(path);
  listing.Sources();
  listing.Fotoms();
  listing.Attribs();
  listing.ValueConditions();
  listing.Inserts();
  listing.Angles();
  log.flush();
}

}  // namespace zo
