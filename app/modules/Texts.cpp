/*
 * Turns numbers and item keys into the texts shown to the user, reading through one shared set of
 * table pointers. Numbered texts come from a column chosen by language, while descriptions take
 * two steps: the item's key gives its TAB_Id, and language plus id then give the description row.
 * A missing table leads to empty texts rather than an error, so prompts work even before the
 * tables are set. The rest cleans HTML out of descriptions by ordered text replacement and wraps
 * prompts and memory allocation.
 */
#include "app/modules/Texts.h"

#include <new>

#include "app/AppSettings.h"
#include "app/UserInterface.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/TokenCutters.h"

namespace zo {
namespace {

constexpr int kPromptCaption = 508;
constexpr int kOutOfMemory = 711;
constexpr int kOutOfMemoryEnd = 621;

bool IsOpen(const TR8Table* table) { return table && table->Active(); }

// The text of `id` in column "Testi" + index; empty for a missing or closed
// table and for a column the table lacks.
std::string TextOf(TR8Table* table, int languageIndex, int id) {
  if (!IsOpen(table)) return {};
  const TField* column = table->FindField("Testi" + std::to_string(languageIndex));
  if (!column) return {};
  // An unknown number stays recognisable on screen: 508 without a row gives "x508".
  if (!Cmdb_FindKey(*table, {TVariant(id)})) return "x" + std::to_string(id);
  return column->AsString();
}

// Finds TAB_Id of the item (tableType, key).
std::optional<std::int64_t> DescribedItemId(TR8Table& items, const std::string& tableType, const std::string& key) {
  // The two values searched below are matched with these two columns in this order, so the index
  // is selected before the find.
  Cmdb_SetIndex(items, "TAB_TipoTab;TAB_Chiave");
  if (!Cmdb_FindKey(items, {TVariant(tableType), TVariant(key)})) return std::nullopt;
  return items.FieldByName("TAB_Id").AsInteger();
}

// Positions the description table on (language, id), else on (1, id).
bool FindDescription(TR8Table& descriptions, int language, std::int64_t id) {
  // The second find runs only when the first fails. Callers read the row the table is left on, so
  // they may touch the fields only after a true answer.
  return Cmdb_FindKey(descriptions, {TVariant(language), TVariant(id)}) ||
         Cmdb_FindKey(descriptions, {TVariant(1), TVariant(id)});
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Replaces every occurrence of `what`, compared without case (ASCII).
void ReplaceAllIgnoringCase(std::string& text, std::string_view what, std::string_view with) {
  // An empty pattern would be found at the same place for ever, as the search position would not
  // advance.
  if (what.empty()) return;
  // The search runs on a lowered copy of equal length, so a position found there is valid in the
  // original text, whose own case is kept in the parts copied.
  std::string lowered(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) lowered[i] = LowerAscii(text[i]);
  std::string pattern(what.size(), ' ');
  for (std::size_t i = 0; i < what.size(); ++i) pattern[i] = LowerAscii(what[i]);
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = lowered.find(pattern); at != std::string::npos; at = lowered.find(pattern, from)) {
    result.append(text, from, at - from);
    result.append(with);
    from = at + pattern.size();
  }
  // Every match moves the position past at least one character, so zero means nothing was found
  // and the text stays as it is.
  if (from == 0) return;
  result.append(text, from, std::string::npos);
  text = std::move(result);
}

// Removing a match shortens the copy, so a changed size proves an occurrence; an empty pattern
// answers false.
bool ContainsIgnoringCase(const std::string& text, std::string_view what) {
  std::string copy = text;
  ReplaceAllIgnoringCase(copy, what, "");
  return copy.size() != text.size();
}

}  // namespace

// Holds plain pointers that the lookups dereference to ask whether a table is open. A pointer must
// therefore be set back to null before its table is destroyed.
TTextTables& TextTables() {
  static TTextTables tables;
  return tables;
}

std::string TextById(int id) { return TextOf(TextTables().Trad, AppSettings().Lingua, id); }
std::string UserTextById(int id) { return TextOf(TextTables().Trau, AppSettings().Lingua, id); }
// Languages count from 1 here but the columns from 0: language 2 reads "Testi1".
std::string TextByIdInLanguage(int language, int id) { return TextOf(TextTables().Trad, language - 1, id); }
std::string UserTextByIdInLanguage(int language, int id) { return TextOf(TextTables().Trau, language - 1, id); }

// Both outputs are cleared first, so an unknown item or one without a description answers true
// with empty texts.
bool DescriptionByKey(int language, const std::string& tableType, const std::string& key, std::string& description,
                      std::string& description2) {
  description.clear();
  description2.clear();
  TTextTables& tables = TextTables();
  if (!IsOpen(tables.Tabe) || !IsOpen(tables.Desn)) return false;
  const std::optional<std::int64_t> id = DescribedItemId(*tables.Tabe, tableType, key);
  if (id && FindDescription(*tables.Desn, language, *id)) {
    description = tables.Desn->FieldByName("DD_Descrizione").AsString();
    description2 = tables.Desn->FieldByName("DD_Desc2").AsString();
  }
  return true;
}

void UserDescriptionByKey(int language, const std::string& tableType, const std::string& key,
                          std::string& description) {
  description.clear();
  TTextTables& tables = TextTables();
  if (!IsOpen(tables.Tabe) || !IsOpen(tables.Desu)) return;
  const std::optional<std::int64_t> id = DescribedItemId(*tables.Tabe, tableType, key);
  if (id && FindDescription(*tables.Desu, language, *id))
    description = tables.Desu->FieldByName("DU_Descrizione").AsString();
}

void StripHtmlMarkup(bool xmlEntities, std::string& text) {
  // The patterns leave out the opening bracket where that widens the match: "STRONG>" catches both
  // the opening and the closing tag. One hit empties the whole text.
  for (const char* rich : {"|", "STRONG>", "FONT color=", "DIV id=", "P class=", "DIV style="}) {
    if (ContainsIgnoringCase(text, rich)) {
      text.clear();
      return;
    }
  }
  // Order matters: the long closing sequences go before their shorter parts. If "</LI>" went
  // first, "</LI></UL>" would no longer match and a stray "</UL>" would remain.
  for (const char* markup : {"QLX", "<<Empty>>", "<UL>", "<LI>", "<DIV align=left>", "</DIV></LI></UL>",
                             "</LI></UL></UL>", "</DIV></LI>", "</LI></UL>", "</LI>"})
    ReplaceAllIgnoringCase(text, markup, "");
  // A plain paragraph start becomes a space, which keeps the words on either side apart.
  ReplaceAllIgnoringCase(text, "<P>", " ");
  for (const char* markup : {"<P align=left>", "</P>", "<P align=center>", "<P align=justify>"})
    ReplaceAllIgnoringCase(text, markup, "");

  // Every special character is parked under a placeholder first, so that
  // the entities written afterwards are not taken apart again.
  static const std::pair<const char*, const char*> kPark[] = {
      {"<BR>", "$$$BLANK$$$"},   {">", "$$$GREATERTHAN$$$"}, {"&gt;", "$$$GREATERTHAN$$$"},
      {"<", "$$$LESSTHAN$$$"},   {"&lt;", "$$$LESSTHAN$$$"}, {"\"", "$$$QUOTE$$$"},
      {"'", "$$$APICE$$$"},      {"&quot;", "$$$QUOTE$$$"},  {"&apos;", "$$$APICE$$$"},
      {"&amp;", "$$$AMP$$$"},    {"&nbsp;", "$$$BLANK$$$"},  {"&nb", "$$$BLANK$$$"},
      {" & ", "$$$AMP$$$"},      {"&", "$$$AMP$$$"}};
  // The table order counts: "<BR>" precedes the single brackets, "&nbsp;" precedes "&nb", and the
  // bare "&" comes last so that it does not break up the entities. " & " is taken with its spaces
  // because the plain form puts them back: "A & B" and "A&amp;B" both end as "A & B".
  for (const auto& [what, placeholder] : kPark) ReplaceAllIgnoringCase(text, what, placeholder);

  static const std::pair<const char*, const char*> kXml[] = {
      {"$$$GREATERTHAN$$$", "&gt;"}, {"$$$LESSTHAN$$$", "&lt;"}, {"$$$QUOTE$$$", "&quot;"},
      {"$$$APICE$$$", "&apos;"},     {"$$$AMP$$$", "&amp;"},     {"$$$BLANK$$$", " "}};
  static const std::pair<const char*, const char*> kPlain[] = {
      {"$$$GREATERTHAN$$$", ">"}, {"$$$LESSTHAN$$$", "<"}, {"$$$QUOTE$$$", "\""},
      {"$$$APICE$$$", "'"},       {"$$$BLANK$$$", " "},    {"$$$AMP$$$", " & "}};
  // Both tables must keep the same number of entries: the conditional yields an array to loop over
  // only when the two array types are equal.
  for (const auto& [placeholder, with] : xmlEntities ? kXml : kPlain) ReplaceAllIgnoringCase(text, placeholder, with);
  text = std::string(TrimText(text));
}

void ShowPrompt(const std::string& text) { UserInterface().ShowPrompt(TextById(kPromptCaption), text); }

void ShowStatusOrPrompt(const std::string& text) {
  if (!UserInterface().SetMainStatusText(text)) ShowPrompt(text);
}

bool GetMemChecked(std::unique_ptr<std::byte[]>& block, std::size_t size) {
  // The new block is allocated before the old one is released, so both exist for a moment. The
  // nothrow form turns a failure into null instead of an exception.
  block.reset(size == 0 ? nullptr : new (std::nothrow) std::byte[size]);
  if (block) return true;
  for (int i = 0; i < 3; ++i) ShowPrompt(TextById(kOutOfMemory));
  ShowPrompt(TextById(kOutOfMemoryEnd));
  return false;
}

void FreeMemChecked(std::unique_ptr<std::byte[]>& block) { block.reset(); }

}  // namespace zo
