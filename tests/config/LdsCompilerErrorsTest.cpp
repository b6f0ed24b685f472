// Every malformed line form of a descriptor source: the compile fails with
// the form's message at its line, and no compiled file is left behind.

#include <gtest/gtest.h>

#include <algorithm>

#include "LdsCompilerFixture.h"

namespace zo {
namespace {

// A complete aggregate (lines 1-5), an attribute M with the values X and Y
// (lines 6-9) and an insert B (lines 10-14).
const std::string kOneSymbol = "SYMBOL\n NAME A\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\nEND\n";
const std::string kAtt = "ATTRIB\n NAME M\n VALUES X Y\nEND\n";
// The ACTON cases need an insert that has already been read, because an unknown target is reported
// at the ACTON line itself. "ACTON b" finds B whatever the case and then fails on the axis, while
// "ACTON c z 1" fails on the name, reported in upper case as (C).
const std::string kIns = "INSERT\n NAME B\n FILE b.dxf\n POSITION 0 0 0\nEND\n";

// Joins identical copies with nothing between them, so the text must bring its own line ends; zero
// or fewer times gives an empty string. It suits sections that may share a name: 100 FOTOM
// sections named P or 600 INSERT sections named B are expected to pass, and only the next section
// fails.
std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int k = 0; k < times; ++k) result += text;
  return result;
}

// The same text with "#" replaced by the copy number, 1 .. times.
std::string NumberedCopies(const std::string& text, int times) {
  // Needed where copies must differ. A second attribute with the same name is refused at its NAME
  // line, so 350 equal ATTRIB sections would stop at the second one and never reach the limit. For
  // example, " ONLYIF M V#\n" with 601 copies runs from V1 to V601.
  std::string result;
  for (int k = 1; k <= times; ++k) {
    std::string copy = text;
    // Replaces each "#" of the copy, searching from the start every time. The loop ends because
    // the digits put in contain no "#", so each pass leaves one fewer.
    for (std::size_t at = copy.find('#'); at != std::string::npos; at = copy.find('#'))
      copy.replace(at, 1, std::to_string(k));
    result += copy;
  }
  return result;
}

// One malformed source with the log it must produce. Expected() builds the whole log from Kind,
// Messages and the number of lines in Source, so a case holds no line number of its own.
struct TCase {
  std::string Name;
  std::string Source;
  // The section keyword of a section error; "SPECIFIER" for an unknown specifier
  // and "NAMES" for the cross-check (description errors).
  std::string Kind;
  std::vector<std::string> Messages;
};

// Every message is at the last line of the source.
std::string Expected(const TCase& c) {
  const std::string line = std::to_string(std::count(c.Source.begin(), c.Source.end(), '\n'));
  // The general form, which names no section. It captures the line number by reference and is used
  // only inside this call. The accented letters are compared as UTF-8, because Log() has already
  // converted the log from CP1252.
  const auto desc = [&](const std::string& message) {
    return "\nErrore nel file di descrizione. Riga nø " + line + "\nErrore: " + message + "\n";
  };
  std::string log;
  for (const std::string& message : c.Messages) {
    // Picks the heading. An unknown specifier and a failed cross-check are logged as errors of the
    // description, while any other Kind is written into the heading as the section being read. A
    // misspelt Kind therefore shows up as a wrong section name in the expected text, not as an
    // error in the table.
    if (c.Kind == "NAMES" || c.Kind == "SPECIFIER" || c.Kind == "LINE") log += desc(message);
    else log += "\nErrore durante la lettura di " + c.Kind + ". Riga nø " + line + "\nErrore: " + message + "\n";
  }
  if (c.Kind != "NAMES") log += "\n" + desc("Errore generico in un operatore!");
  return log;
}

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      // Outside sections.
      {"unindented argument line", kOneSymbol + "PRIORITY 5\n", "LINE", {}},
      {"tab-indented argument line", kOneSymbol + "\tPRIORITY 5\n", "LINE", {}},
      // SYMBOL.
      {"aggregate name too long", "SYMBOL\n NAME 123456789012345678901\n", "SYMBOL",
       {"Nome dell'aggregato troppo lungo, max 20 caratteri!"}},
      {"aggregate name empty", "SYMBOL\n NAME\n", "SYMBOL", {"Nome dell'aggregato mal specificato!"}},
      {"aggregate description pointer", "SYMBOL\n TDESCRIPTION one\n", "SYMBOL",
       {"Puntatore alla descrizione non corretto"}},
      {"301st source", "SYMBOL\n" + Repeat(" SOURCE L 0 0 0 0 0 1 F\n", 301), "SYMBOL",
       {"Numero di sorgenti dell'aggregato maggiore di 300"}},
      {"source without symbol", "SYMBOL\n SOURCE\n", "SYMBOL", {"Nome di sorgente errato o mancante!"}},
      {"source position", "SYMBOL\n SOURCE l 1 2 x 0 0 1 F\n", "SYMBOL",
       {"Posizione Sorgente L o direzione del flusso mal specificati!"}},
      {"source without photometry", "SYMBOL\n SOURCE L 1 2 3 0 0 1\n", "SYMBOL",
       {"Fotometrica non specificata per la sorgente L!"}},
      {"151st hook", "SYMBOL\n" + Repeat(" HOOK H 0 0 0\n", 151), "SYMBOL",
       {"Numero di ganci dell'aggregato maggiore di 150"}},
      {"hook without name", "SYMBOL\n HOOK\n", "SYMBOL", {"Nome di gancio errato o mancante!"}},
      {"hook position", "SYMBOL\n HOOK H 1 2\n", "SYMBOL", {"Posizione del gancio mal specificata!"}},
      {"aggregate type in lower case", "SYMBOL\n TYPE interni\n", "SYMBOL", {"Tipo dell'aggregato mal specificato!"}},
      {"stock type", "SYMBOL\n STOCKTYPE NORMAL\n", "SYMBOL",
       {"Tipo \"produzione\" dell'aggregato mal specificato!"}},
      {"insertion point type", "SYMBOL\n INSPOINT_TYPE AIR\n", "SYMBOL",
       {"Tipo \"punto di inserimento\" dell'aggregato mal specificato!"}},
      {"centre", "SYMBOL\n CENTER 1 2\n", "SYMBOL", {"Centro di riferimento dell'aggregato mal specificato!"}},
      {"view extents", "SYMBOL\n VISUALIZE 1 2 3 4 5\n", "SYMBOL",
       {"Estremi di visualizzazione dell'aggregato mal specificati!"}},
      {"query in a symbol section", "SYMBOL\n QUERY_ITA fine\n QUERY what\n", "SPECIFIER",
       {"Specificatore QUERY sconosciuto!"}},
      {"argument word as a specifier", "SYMBOL\n LISTINO\n", "SPECIFIER", {"Specificatore LISTINO sconosciuto!"}},
      {"no view extents", "SYMBOL\n NAME A\n DATE 1/1/00\nEND\n", "SYMBOL",
       {"Estremi di visualizzazione non presenti!"}},
      {"no aggregate name", "SYMBOL\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\nEND\n", "SYMBOL",
       {"Nome dell'aggregato non presente!"}},
      {"no date, no end", "SYMBOL\n NAME A\n VISUALIZE 0 0 0 1 1 1\n", "SYMBOL",
       {"Data dell'aggregato non presente!"}},
      // ATTRIB.
      {"351st attribute", kOneSymbol + NumberedCopies("ATTRIB\n NAME A#\n VALUES X\nEND\n", 350) + "ATTRIB\n", "ATTRIB",
       {"Numero di attributi dell'aggregato maggiore di 350; Valore corrente: 351"}},
      {"5001st value", kOneSymbol + NumberedCopies("ATTRIB\n NAME A#\n VALUES" + Repeat(" V", 1000) + "\nEND\n", 5) +
                           "ATTRIB\n NAME F\n VALUES LAST\n",
       "ATTRIB", {"N° valori attributi supera il massimo 5000"}},
      // Lookups by name find the first: the second could never be set or read back.
      {"an attribute named twice", kOneSymbol + kAtt + "ATTRIB\n NAME M\n", "ATTRIB",
       {"Attributo M gia' definito (attributo 1)!"}},
      {"an attribute named twice, apart", kOneSymbol + kAtt + "ATTRIB\n NAME N\n VALUES P\nEND\nATTRIB\n NAME M\n",
       "ATTRIB", {"Attributo M gia' definito (attributo 1)!"}},
      {"1001st value on a continuation line", kOneSymbol + "ATTRIB\n NAME A\n VALUES" + Repeat(" V", 1000) + " %\n W\n",
       "ATTRIB", {"N° valori supera il massimo consentito (1000) per l'attributo A"}},
      {"1001st value on the same line", kOneSymbol + "ATTRIB\n NAME A\n VALUES" + Repeat(" V", 1001) + "\n", "ATTRIB",
       {"N° valori supera il massimo consentito (1000) per l'attributo A"}},
      {"attribute name empty", kOneSymbol + "ATTRIB\n NAME  \n", "ATTRIB", {"Nome dell'attributo mal specificato!"}},
      {"attribute type empty", kOneSymbol + "ATTRIB\n NAME A\n TYPE\n", "ATTRIB", {"Tipo dell'attributo mal specificato!"}},
      {"measure without bounds", kOneSymbol + "ATTRIB\n NAME A\n TYPE MISURA\n", "ATTRIB", {"Minimo e massimo assenti A"}},
      {"measure bound", kOneSymbol + "ATTRIB\n NAME A\n TYPE misura 1 x\n", "ATTRIB", {"Minimo o massimo mal specificati A"}},
      {"attribute description pointer", kOneSymbol + "ATTRIB\n NAME A\n TDESCRIPTION 1.5\n", "ATTRIB",
       {"Puntatore alla descrizione dell'attributo A mal specificato!"}},
      {"attribute colour empty", kOneSymbol + "ATTRIB\n NAME A\n COLOR\n", "ATTRIB",
       {"Nome dell'attributo di colore per l'attributo A mal specificato!"}},
      {"default after the values", kOneSymbol + "ATTRIB\n NAME A\n VALUES X Y\n DEFAULT Z\n", "ATTRIB",
       {"Valore di default dell'attributo A non presente nei valori possibili!"}},
      {"default before the values", kOneSymbol + "ATTRIB\n NAME A\n DEFAULT x\n VALUES X Y\n", "ATTRIB",
       {"Valore di default dell'attributo A non presente nei valori possibili!"}},
      {"attribute position", kOneSymbol + "ATTRIB\n NAME A\n POSITION 1 2\n", "ATTRIB",
       {"Posizione dell'attributo A mal specificata!"}},
      {"attribute flags", kOneSymbol + "ATTRIB\n NAME A\n FLAGS many\n", "ATTRIB", {"Flags non validi"}},
      {"priority", kOneSymbol + "ATTRIB\n NAME A\n PRIORITY high\n", "ATTRIB", {"Priorità non valida"}},
      {"values empty", kOneSymbol + "ATTRIB\n NAME A\n VALUES\n", "ATTRIB", {"Nessun valore specificato per l'attributo"}},
      {"continuation at the end", kOneSymbol + "ATTRIB\n NAME A\n VALUES X %\n", "ATTRIB",
       {"Presenza del carattere \"segue riga successiva\" in posizione non corretta"}},
      {"constraints before values", kOneSymbol + "ATTRIB\n NAME A\n CONSTRAINTS 1\n", "ATTRIB",
       {"Constraints non preceduti dai valori per l'attributo A"}},
      {"constraints count missing", kOneSymbol + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS\n", "ATTRIB",
       {"Numero di constraints non presente dopo lo specificatore CONSTRAINTS!"}},
      {"constraints count 0", kOneSymbol + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 0.9\n", "ATTRIB",
       {"Numero di constraints inferiore a 1!"}},
      {"constraints count 301", kOneSymbol + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 301.7\n", "ATTRIB",
       {"Numero di constraints superiore al massimo consentito: 300; Valore corrente: 301"}},
      {"constraints lines missing", kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 2\n X M X\n", "ATTRIB",
       {"Numero di constraints inferiore a quanto dichiarato per l'attributo A"}},
      {"constraint value missing", kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1\n\n", "ATTRIB",
       {"Valore mancante nella sezione CONSTRAINTS dell'attributo A"}},
      {"constraint value unknown", kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1\n Z M X\n", "ATTRIB",
       {"Valore mal specificato nella sezione CONSTRAINTS dell'attributo A"}},
      {"constraint attribute missing", kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1\n x\n", "ATTRIB",
       {"Attributo mancante nella sezione CONSTRAINTS dell'attributo A"}},
      {"constraint on itself", kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1\n X A X\n", "ATTRIB",
       {"Attributo non esistente nella sezione CONSTRAINTS dell'attributo A"}},
      {"constraint values missing", kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1\n X m\n", "ATTRIB",
       {"Valori dell'attributo mancanti nei constraints dell'attributo A"}},
      {"constraint text too long",
       kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1\n X M X " + std::string(251, 'Y') + "\n", "ATTRIB",
       {"Stringa constraints troppo lunga per A"}},
      {"301st constraint of one attribute",
       kOneSymbol + kAtt + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 300\n" + Repeat(" X M X\n", 300) +
           " CONSTRAINTS 1\n X M Y\n",
       "ATTRIB", {"Spazio dei CONSTRAINTS eccessivo in A"}},
      {"availability logic", kOneSymbol + "ATTRIB\n NAME A\n ONLYIF XOR % M X\n", "ATTRIB",
       {"Speficare \"AND\" opure \"OR\" nella clausola ONLYIF dell'attributo A"}},
      {"availability group without name", kOneSymbol + "ATTRIB\n NAME A\n ONLYIF OR % M X %% N Y\n", "ATTRIB",
       {"Nome dell'attributo condizionante per l'attributo A mal specificato!"}},
      {"availability without name", kOneSymbol + "ATTRIB\n NAME A\n ONLYIF\n", "ATTRIB",
       {"Nome dell'attributo condizionante per l'attributo A mal specificato!"}},
      {"availability without values", kOneSymbol + "ATTRIB\n NAME A\n ONLYIF M\n", "ATTRIB",
       {"Valori condizionanti per l'attributo A mal specificato!"}},
      {"attribute without name", kOneSymbol + "ATTRIB\n VALUES X\nEND\n", "ATTRIB", {"Nome dell'attributo non presente!"}},
      {"attribute without values", kOneSymbol + "ATTRIB\n NAME A\nEND\n", "ATTRIB",
       {"Valori possibili dell'attributo non presenti!"}},
      {"unknown attribute specifier", kOneSymbol + "ATTRIB\n NAME A\n RANGE 1 2\n", "SPECIFIER",
       {"Specificatore RANGE sconosciuto!"}},
      // FOTOM.
      {"101st photometry", kOneSymbol + Repeat("FOTOM\n NAME P\n DEFAULT p.ldt\nEND\n", 100) + "FOTOM\n", "FOTOM",
       {"Numero di fotometriche dell'aggregato maggiore di 100; Valore corrente: 101"}},
      {"photometry name empty", kOneSymbol + "FOTOM\n NAME\n", "FOTOM", {"Nome della fotometrica mal specificato!"}},
      {"photometry description pointer", kOneSymbol + "FOTOM\n NAME P\n TDESCRIPTION -\n", "FOTOM",
       {"Puntatore alla descrizione P mal specificato!"}},
      {"photometry file empty", kOneSymbol + "FOTOM\n NAME P\n DEFAULT\n", "FOTOM",
       {"Nome del file della fotometrica P mal specificato!"}},
      {"photometry attribute missing", kOneSymbol + "FOTOM\n NAME P\n ATTRIB\n", "FOTOM",
       {"Attributo non specificato per la fotometrica!"}},
      {"11th influencing attribute", kOneSymbol + "FOTOM\n NAME P\n ATTRIB A B C D E F\n ATTRIB G H I J K\n", "FOTOM",
       {"Numero di attributi eccessivo per la fotometrica P"}},
      {"tuples before attributes", kOneSymbol + "FOTOM\n NAME P\n VALUES 1\n", "FOTOM",
       {"Le tuple di codici (specificatore VALUES) devono seguire lo specificatore ATTRIB!"}},
      {"tuple count missing", kOneSymbol + "FOTOM\n NAME P\n ATTRIB M\n VALUES many\n", "FOTOM",
       {"Numero di tuple non presente dopo lo specificatore VALUES!"}},
      {"tuple count 0", kOneSymbol + "FOTOM\n NAME P\n ATTRIB M\n VALUES 0\n", "FOTOM", {"Numero di tuple inferiore a 1!"}},
      {"tuple count 501", kOneSymbol + "FOTOM\n NAME P\n ATTRIB M\n VALUES 501\n", "FOTOM",
       {"Numero di tuple superiore al massimo consentito"}},
      {"tuple lines missing", kOneSymbol + kAtt + "FOTOM\n NAME P\n ATTRIB M\n VALUES 2\n X x.ldt\n", "FOTOM",
       {"Numero di tuple inferiore a quanto dichiarato per la fotometrica P"}},
      {"tuple code missing", kOneSymbol + kAtt + "FOTOM\n NAME P\n ATTRIB M\n VALUES 1\n\n", "FOTOM",
       {"Codice mancante nella sezione VALUES della fotometrica P"}},
      {"tuple attribute unknown", kOneSymbol + kAtt + "FOTOM\n NAME P\n ATTRIB Q\n VALUES 1\n X x.ldt\n", "FOTOM",
       {"Attributo Q mal specificato per la fotometrica! "}},
      {"tuple code unknown", kOneSymbol + kAtt + "FOTOM\n NAME P\n ATTRIB M\n VALUES 1\n Z x.ldt\n", "FOTOM",
       {"Valore errato assegnato ad una tupla nella sezione VALUES della fotometrica P"}},
      {"tuple file missing", kOneSymbol + kAtt + "FOTOM\n NAME P\n ATTRIB M\n VALUES 1\n x\n", "FOTOM",
       {"Nome di file mancante nella sezione VALUES della fotometrica P"}},
      {"photometry incomplete", kOneSymbol + "FOTOM\n NAME P\nEND\n", "FOTOM",
       {"Fotometrica non specificata in maniera completa"}},
      // INSERT.
      {"601st insert", kOneSymbol + Repeat("INSERT\n NAME B\n FILE b\n POSITION 0 0 0\nEND\n", 600) + "INSERT\n", "INSERT",
       {"Numero di simboli inseriti nell'aggregato maggiore di 600"}},
      {"insert name empty", kOneSymbol + "INSERT\n NAME\n", "INSERT", {"Nome del simbolo da inserire mal specificato!"}},
      {"insert description pointer", kOneSymbol + "INSERT\n NAME B\n TDESCRIPTION b\n", "INSERT",
       {"Puntatore alla descrizione per il simbolo B mal specificato!"}},
      {"drawing file of 26 characters", kOneSymbol + "INSERT\n NAME B\n FILE " + std::string(26, 'f') + "\n", "INSERT",
       {"Nome del file DXF per il simbolo B mal specificato!"}},
      {"insert position", kOneSymbol + "INSERT\n NAME B\n POSITION 0 0\n", "INSERT",
       {"Posizione del simbolo B mal specificata!"}},
      {"insert scale", kOneSymbol + "INSERT\n NAME B\n SCALE 1 1 x\n", "INSERT",
       {"Fattori di scala del simbolo B mal specificati!"}},
      {"fourth rotation", kOneSymbol + "INSERT\n NAME B\n" + Repeat(" ROTATION 90 Z\n", 4), "INSERT",
       {"Numero di rotazioni del simbolo B maggiore di 3"}},
      {"rotation angle", kOneSymbol + "INSERT\n NAME B\n ROTATION ninety Z\n", "INSERT",
       {"Angolo di rotazione del simbolo B mal specificato!"}},
      {"rotation axis", kOneSymbol + "INSERT\n NAME B\n ROTATION 90 W\n", "INSERT",
       {"Asse di rotazione del simbolo B mal specificato!"}},
      {"rotation without axis", kOneSymbol + "INSERT\n NAME B\n ROTATION 90\n", "INSERT",
       {"Asse di rotazione del simbolo B mal specificato!"}},
      {"insert flags", kOneSymbol + "INSERT\n NAME B\n FLAGS f\n", "INSERT", {"Flags non validi"}},
      {"level", kOneSymbol + "INSERT\n NAME B\n LEVEL l\n", "INSERT", {"Livello non valido"}},
      {"condition count missing", kOneSymbol + "INSERT\n NAME B\n ONLYIF or\n", "INSERT",
       {"Numero di condizioni non presente dopo lo specificatore ONLYIF!"}},
      {"condition count 0", kOneSymbol + "INSERT\n NAME B\n ONLYIF OR 0\n", "INSERT",
       {"Numero di condizioni inferiore a 1!"}},
      {"condition count 6", kOneSymbol + "INSERT\n NAME B\n ONLYIF OR 6\n", "INSERT",
       {"Numero di condizioni superiore al massimo consentito"}},
      {"condition lines missing", kOneSymbol + kAtt + "INSERT\n NAME B\n ONLYIF AND 2\n M X\n", "INSERT",
       {"Numero di condizioni inferiore a quanto dichiarato per l'inserimento B"}},
      {"condition attribute missing", kOneSymbol + kAtt + "INSERT\n NAME B\n ONLYIF AND 1\n\n", "INSERT",
       {"Attributo mancante nella sezione ONLYIF dell'inserimento B"}},
      {"condition attribute unknown", kOneSymbol + kAtt + "INSERT\n NAME B\n ONLYIF AND 1\n Q X\n", "INSERT",
       {"Attributo non esistente nella sezione ONLYIF dell'inserimento B"}},
      {"condition values missing", kOneSymbol + kAtt + "INSERT\n NAME B\n ONLYIF AND 1\n m\n", "INSERT",
       {"Valori dell'attributo mancanti nella sezione ONLYIF dell'inserimento B"}},
      {"single condition attribute unknown", kOneSymbol + kAtt + "INSERT\n NAME B\n ONLYIF Q X\n", "INSERT",
       {"Nome dell'attributo condizionante per il simbolo B mal specificato!"}},
      {"single condition without values", kOneSymbol + kAtt + "INSERT\n NAME B\n ONLYIF M\n", "INSERT",
       {"Valori condizionanti per il simbolo B mal specificati!"}},
      {"601st condition set", kOneSymbol + kAtt + "INSERT\n NAME B\n" + NumberedCopies(" ONLYIF M V#\n", 601), "INSERT",
       {"Errore acquisizione valori condizionanti per il simbolo B mal specificati!"}},
      {"insert colour empty", kOneSymbol + "INSERT\n NAME B\n COLOR\n", "INSERT",
       {"Nome dell'attributo di colore per il simbolo B mal specificato!"}},
      {"insert type", kOneSymbol + "INSERT\n NAME B\n TYPE NORMALE\n", "INSERT", {"Tipo inserimento non valido per B"}},
      {"primitive extents", kOneSymbol + "INSERT\n NAME B\n DRAWING PARALL 1 2 3\n", "INSERT",
       {"Estensioni del disegno non valide"}},
      {"primitive offset", kOneSymbol + "INSERT\n NAME B\n DRAWING SPHERE 1 2 3 4 5 6\n", "INSERT",
       {"Offset del disegno non valido"}},
      {"primitive rotations", kOneSymbol + "INSERT\n NAME B\n DRAWING CYLINDER 1 2 3 4 5 6 7 8\n", "INSERT",
       {"Rotazioni del disegno non valide"}},
      {"seventh primitive", kOneSymbol + "INSERT\n NAME B\n" + Repeat(" DRAWING PARALL 1 2 3 4\n", 7), "INSERT",
       {"Numero di disegni per insert eccede il massimo =6"}},
      {"241st drawing record",
       kOneSymbol + Repeat("INSERT\n NAME B\n FILE b\n POSITION 0 0 0\n DRAWING PARALL 1 2 3 4\nEND\n", 240) +
           "INSERT\n NAME C\n DRAWING PARALL 1 2 3 4\n",
       "INSERT", {"Numero elementi di disegno eccede il massimo = 240"}},
      {"insert without name", kOneSymbol + "INSERT\n FILE b\n POSITION 0 0 0\nEND\n", "INSERT",
       {"Inserimento di un simbolo senza nome!"}},
      {"insert without file and position", kOneSymbol + "INSERT\n NAME B\nEND\n", "INSERT",
       {"File DXF del simbolo B non specificato!", "Posizione del simbolo B non specificata!"}},
      // ANGLE.
      {"301st angle",
       kOneSymbol + kIns + Repeat("ANGLE\n NAME G\n DEFAULT 0\n RANGE 0 1\n ACTON B Z 1\nEND\n", 300) + "ANGLE\n", "ANGLE",
       {"Numero di angoli globali dell'aggregato maggiore di 300"}},
      {"angle name empty", kOneSymbol + "ANGLE\n NAME\n", "ANGLE", {"Nome dell'angolo globale mal specificato!"}},
      {"angle description pointer", kOneSymbol + "ANGLE\n NAME G\n TDESCRIPTION 1e3\n", "ANGLE",
       {"Puntatore alla descrizione dell'angolo G mal specificato!"}},
      {"angle default", kOneSymbol + "ANGLE\n NAME G\n DEFAULT 1e999\n", "ANGLE",
       {"Valore di default dell'angolo G mal specificato!"}},
      {"default outside the range", kOneSymbol + "ANGLE\n NAME G\n RANGE -90 90\n DEFAULT 100\n", "ANGLE",
       {"Valore di default dell'angolo G fuori del range"}},
      {"range below the default", kOneSymbol + "ANGLE\n NAME G\n DEFAULT 100\n RANGE -90 90\n", "ANGLE",
       {"Valore di default dell'angolo G fuori del range"}},
      {"angle range", kOneSymbol + "ANGLE\n NAME G\n RANGE 1\n", "ANGLE", {"Range di valori dell'angolo G mal specificato!"}},
      {"range reversed", kOneSymbol + "ANGLE\n NAME G\n RANGE 20 10\n", "ANGLE",
       {"Range di valori dell'angolo G: minimo supera massimo!"}},
      {"angle type", kOneSymbol + "ANGLE\n NAME G\n TYPE ROLL\n", "ANGLE", {"Tipo dell'angolo mal specificato!"}},
      {"151st target", kOneSymbol + kIns + "ANGLE\n NAME G\n" + Repeat(" ACTON B Z 1\n", 151), "ANGLE",
       {"Numero di Acton dell'angolo G maggiore di 150"}},
      {"target missing", kOneSymbol + "ANGLE\n NAME G\n ACTON\n", "ANGLE",
       {"Simbolo su cui agisce l'angolo G mal specificato!"}},
      {"target unknown", kOneSymbol + kIns + "ANGLE\n NAME G\n ACTON c z 1\n", "ANGLE",
       {"L'angolo G agisce su un simbolo non definito (C)"}},
      {"target axis missing", kOneSymbol + kIns + "ANGLE\n NAME G\n ACTON b\n", "ANGLE",
       {"G: asse di rotazione dell'ACTON non specificato!"}},
      {"target axis", kOneSymbol + kIns + "ANGLE\n NAME G\n ACTON B W 1\n", "ANGLE",
       {"G: asse di rotazione dell'ACTON mal specificato!"}},
      {"target factor", kOneSymbol + kIns + "ANGLE\n NAME G\n ACTON B Z\n", "ANGLE",
       {"Fattore moltiplicativo dell'angolo G errato o mancante!"}},
      {"angle without name", kOneSymbol + "ANGLE\n DEFAULT 0\nEND\n", "ANGLE", {"Definizione di un angolo globale senza nome!"}},
      {"angle with a name only", kOneSymbol + "ANGLE\n NAME G\nEND\n", "ANGLE",
       {"Valore di default dell'angolo G non specificato!", "Range di valori dell'angolo G non specificato!",
        "L'angolo G non agisce su nessun insert!"}},
      // Cross-check.
      {"source on no insert", "SYMBOL\n NAME A\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\n SOURCE S 0 0 0 0 0 1 P\nEND\n",
       "NAMES", {"Il nome della sorgente S non corrisponde ad uno dei simboli inseriti!"}},
      {"source photometry undefined",
       "SYMBOL\n NAME A\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\n SOURCE B 0 0 0 0 0 1 P\nEND\n" + kIns, "NAMES",
       {"La fotometrica della sorgente B non è definita!"}},
      {"hook on no insert", "SYMBOL\n NAME A\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\n HOOK H 0 0 0\nEND\n", "NAMES",
       {"Il nome del gancio H non corrisponde ad uno dei simboli inseriti!"}},
      {"photometry attribute undefined", kOneSymbol + "FOTOM\n NAME P\n DEFAULT p.ldt\n ATTRIB Q\nEND\n", "NAMES",
       {"La fotometrica P dipende da un attributo non definito (Q)"}},
      {"insert colour code 099", kOneSymbol + "INSERT\n NAME B\n FILE b\n POSITION 0 0 0\n COLOR 099\nEND\n", "NAMES",
       {"Il colore del simbolo B non è valido o è condiz. da un attributo (099) non definito!"}},
      {"attribute colour undefined", kOneSymbol + "ATTRIB\n NAME A\n VALUES X\n COLOR Q\nEND\n", "NAMES",
       {"Il colore dell'attributo A è condizionato da un attributo (Q) non definito!"}},
      {"availability attribute undefined", kOneSymbol + "ATTRIB\n NAME A\n VALUES X\n ONLYIF Q X\nEND\n", "NAMES",
       {"L'attributo A è condizionato da un attributo (Q) non definito!"}},
      {"21 nested groups", kOneSymbol + NumberedCopies("ATTRIB\n NAME G#\n TYPE GERARCHIA_START\n VALUES X\nEND\n", 21), "NAMES",
       {"Gerarchia dell'attributo G21 annidata oltre 20 livelli!"}},
      {"group end without start",
       kOneSymbol + "ATTRIB\n NAME S\n TYPE GERARCHIA_START\n VALUES X\nEND\n" +
           NumberedCopies("ATTRIB\n NAME E#\n TYPE GERARCHIA_END\n VALUES X\nEND\n", 2),
       "NAMES", {"Fine gerarchia dell'attributo E2 senza inizio!"}},
  };
  // The vector is built on the first call and lives until the program ends, so the reference, and
  // those the test loop takes to its elements, stay valid.
  return cases;
}

// Each test gets a new object, and with it its own temporary folder, engine and compiler; the
// sources looped over inside one test share them. The test bodies are derived classes, so
// protected inheritance still lets them call Compile() and Log() and reach engine_, while the base
// from gtest has to stay public for the framework to run them.
class CompilerErrors : public ::testing::Test, protected test::CompilerFixture {};

// Runs every case even after a failure, because the checks are EXPECT and not ASSERT. The trace
// adds the case name to each failure, which would otherwise show just the same line for all of
// them.
TEST_F(CompilerErrors, EachFormFailsWithItsMessageAtItsLine) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(Compile(c.Source));
    // Compares the complete log, so an extra or repeated message fails as surely as a wrong one.
    // All cases write to the same log file, so this also requires each compile to start its log
    // anew: text left from the previous case would break the match.
    EXPECT_EQ(Log(), Expected(c));
    // Compile() deletes T.cd before it loads, so a file found here can only come from this failed
    // run and not from an earlier source.
    EXPECT_FALSE(std::filesystem::exists(Cd()));
  }
}

// Nothing here is malformed line by line: the lone word and the complete ATTRIB section are both
// read without a message. The failure is found once the text has ended, so the log has neither a
// line number nor the generic closing entry, and Expected() can't be used for it.
TEST_F(CompilerErrors, ASourceWithoutAggregate) {
  for (const std::string source : {"", "\n", "ATTRIB\n NAME M\n VALUES X\nEND\n", "just-one-word\n"}) {
    SCOPED_TRACE(source);
    EXPECT_FALSE(Compile(source));
    EXPECT_EQ(Log(), "\nFile di descrizione incompleto:\nNessun descrittore di tipo SYMBOL!\n");
    EXPECT_FALSE(std::filesystem::exists(Cd()));
  }
}

// The log is read by the catalogue's tools, which expect CP1252 bytes and CR LF.
TEST_F(CompilerErrors, TheLogIsWrittenInCp1252WithCrLf) {
  // The unknown specifier is there only to get an entry with a "Riga n" heading into the log.
  EXPECT_FALSE(Compile(kOneSymbol + "ATTRIB\n NAME A\n BOGUS 1\nEND\n"));
  // Log() would hide what is tested here, as it converts the text to UTF-8 and turns CR LF into
  // '\n'.
  const std::string raw = RawLog();
  // In CP1252 the letter after the n is the single byte F8; in UTF-8 it would be the two bytes C3
  // B8 and the search would fail. The space after \xF8 also ends the escape, which would otherwise
  // take in any hex digit that followed. Finding this text proves too that the log has at least
  // one line end, so the loop below has something to check.
  EXPECT_NE(raw.find("\r\nErrore nel file di descrizione. Riga n\xF8 "), std::string::npos) << raw;
  // Visits every LF and requires a CR just before it; an LF as the very first byte has nothing
  // before it and fails. A CR without an LF isn't noticed here, but Log() shows it as "<CR>",
  // which breaks the exact comparisons of the other tests.
  for (std::size_t i = raw.find('\n'); i != std::string::npos; i = raw.find('\n', i + 1))
    EXPECT_TRUE(i > 0 && raw[i - 1] == '\r') << "at " << i;
}

TEST_F(CompilerErrors, AMissingSourceIsLogged) {
  // Calls LdsLoad directly because Compile() would first write the source. The message must
  // contain the full path with its .lds ending, and unlike the other entries it starts without an
  // empty line.
  EXPECT_FALSE(LdsLoad(engine_, Folder(), "NONE", 0));
  EXPECT_EQ(Log(), "Errore nella apertura del file sorgente " + Lds("NONE") + "\n");
}

}  // namespace
}  // namespace zo

namespace zo {
namespace {

// Sources no editor would write: the compile ends with an answer, never a crash.
TEST_F(CompilerErrors, UnusualBytesAndLineEnds) {
  std::string bytes;
  // 7919 is odd and so shares no factor with 256, which makes any 256 successive values of k give
  // every byte once; 4096 steps give each byte 16 times in a scattered order that starts 0, 239,
  // 222. Line ends and NUL bytes are thus among them. The largest product, 4095 * 7919, is about
  // 32 million and fits an int.
  for (int k = 0; k < 4096; ++k) bytes += static_cast<char>((k * 7919) % 256);
  const std::string aggregate = "SYMBOL\r\n NAME CR LF\r\n DATE 1/2/2003\r\n VISUALIZE 0 0 0 1 1 1\r\nEND";
  // The sources that compile show what is passed over outside sections: a lone word of any length,
  // and a line that starts with a space. The text with NUL bytes is built with its length, 8, for
  // six characters and two NULs, since otherwise the string would stop at the first NUL. The value
  // line fails because 500,000 values exceed the 1000 allowed. 1e400 is beyond the range of a
  // double, while 1e300 fits a double but no integer count; both must be refused.
  const struct {
    const char* Name;
    std::string Source;
    bool Compiles;
  } cases[] = {
      {"every byte value", bytes, false},
      {"CR LF line ends, no final line end", aggregate, true},
      {"a line of a million characters", kOneSymbol + " DESCRIPTION " + std::string(1'000'000, 'd') + "\n", true},
      {"a million-character word outside sections", kOneSymbol + std::string(1'000'000, 'W') + "\n", true},
      {"a million-character value line", kOneSymbol + "ATTRIB\n NAME A\n VALUES" + Repeat(" V", 500'000) + "\nEND\n",
       false},
      {"NUL bytes in a line", kOneSymbol + std::string(" NAME \0\0", 8) + "\n", true},
      {"numbers beyond every range", kOneSymbol + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1e400\nEND\n", false},
      {"a huge count", kOneSymbol + "ATTRIB\n NAME A\n VALUES X\n CONSTRAINTS 1e300\nEND\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The log is added to the failure text because a source that unexpectedly fails says why only
    // there.
    EXPECT_EQ(Compile(c.Source), c.Compiles) << Log();
    // A compiled file must exist exactly when the load succeeds. As Compile() removes the old one
    // first, a source that compiles has to write its own.
    EXPECT_EQ(std::filesystem::exists(Cd()), c.Compiles);
  }
  // The last case above fails, so the aggregate is compiled again to make sure that the tables
  // read next are its own.
  EXPECT_EQ(Compile(aggregate), true);
  // The name keeps its inner space and must not end in the CR of its line.
  EXPECT_EQ(Tables().Header.Name, "CR LF");
}

}  // namespace
}  // namespace zo
