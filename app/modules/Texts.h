#pragma once
// Texts the user sees, fetched by number in the language of the settings
// (0 Italian, 1 English, 2 German, 3 French, 4 Spanish) from the standard
// (A2_TRAD) and user (A2_TRAU) text tables, whose column "Testi" + index
// holds each language; localized descriptions of catalogue items; the
// clean-up of HTML product descriptions; prompts and status texts through
// the user-interface hook.
//
// Every lookup answers the empty text while its table is missing or closed
// or lacks the language's column; a number missing from the table shows as
// "x" + number, so untranslated numbers are visible.

#include <cstddef>
#include <memory>
#include <string>

namespace zo {

class TR8Table;

// The tables the global data module opened, found by the lookups below.
struct TTextTables {
  TR8Table* Trad = nullptr;  // standard texts, keyed Id
  TR8Table* Trau = nullptr;  // user texts, keyed Id
  TR8Table* Tabe = nullptr;  // described items
  TR8Table* Desu = nullptr;  // user descriptions
  TR8Table* Desn = nullptr;  // standard descriptions
};

// The text tables of the run.
TTextTables& TextTables();

// In the current language.
std::string TextById(int id);
std::string UserTextById(int id);
// In language number 1..5 (index + 1).
std::string TextByIdInLanguage(int language, int id);
std::string UserTextByIdInLanguage(int language, int id);

// DD_Descrizione and DD_Desc2 of the item (tableType, key) in `language`,
// else in language 1, else empty. False only when the tables are missing.
bool DescriptionByKey(int language, const std::string& tableType, const std::string& key, std::string& description,
                      std::string& description2);
// DU_Descrizione in the same way.
void UserDescriptionByKey(int language, const std::string& tableType, const std::string& key,
                          std::string& description);

// Empties rich descriptions, removes the list and paragraph markup and
// writes the special characters plainly or, with xmlEntities, as XML
// entities; trimmed.
void StripHtmlMarkup(bool xmlEntities, std::string& text);

inline std::string BoolToFlagStr(bool value) { return value ? "1" : "0"; }
inline bool FlagStrToBool(const std::string& text) { return text == "1"; }

// The prompt dialog, captioned with text 508; it closes itself after 3 s.
void ShowPrompt(const std::string& text);
// The status bar of the main form, else the prompt dialog.
void ShowStatusOrPrompt(const std::string& text);

// Allocates `size` bytes. When no block is obtained (a size of 0 gives
// none) the user is shown texts 711 three times and 621, and the answer is
// false.
bool GetMemChecked(std::unique_ptr<std::byte[]>& block, std::size_t size);
void FreeMemChecked(std::unique_ptr<std::byte[]>& block);

}  // namespace zo
