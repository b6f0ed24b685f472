#pragma once
// The configuration document (.qxc): one line of XML under the root
// "att_attrib" in UTF-16LE with a byte-order mark, whose "conf_save" element
// holds the compact string of the configuration. Saving and opening are
// done here without a window; the main window's commands call them.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigEngine.h"
#include "platform/DateTime.h"
#include "ui/model/ConfSaveString.h"

namespace zo {

// The document's bytes: byte-order mark, the element tree on one line with
// its texts and attribute values escaped, CR LF. The readable sections come
// before the compact string; writing them evaluates the attributes'
// availability.
std::string BuildConfigDocument(TConfigEngine& engine, const TModuleCheckLists& modules, TDateTime written);

// Writes the document through a temporary file renamed over the target, so
// that a failed write leaves the old document as it was. False, with text
// 9425 shown, when the file cannot be written.
bool WriteConfigDocument(TConfigEngine& engine, const TModuleCheckLists& modules,
                         const std::filesystem::path& file, TDateTime written = NowLocal());

// The unescaped text of the root's last "conf_save" child, empty when there
// is none. The encoding follows the byte-order mark. Nullopt, with the
// reason, for bytes that are not XML, a root other than "att_attrib" or a
// text that is not well-formed.
std::optional<std::string> ReadConfSaveFromXml(std::string_view bytes, std::string& error);

// Makes the open product as it is just after its load: the descriptor read
// again (every attribute at its default, the rules' state new), the module
// check lists empty and no module left out. False, with nothing else
// changed, when the descriptor cannot be read.
using TProductReload = std::function<bool()>;

// Opens the document: the product as freshly loaded (`reload`), then the
// document's values, then the engine (a second time when the module choice
// is active), so that nothing of the configuration before it stays. A
// document that cannot be read or applied is reported as text 205667
// ("ERRORE CARICO XML"), ": " and the reason, and leaves the configuration
// as it was; false then. The values of the attribute panel that the engine's
// run refused or limited are named to the user in one message, by their
// captions and value texts.
[[nodiscard]] bool LoadConfigDocument(TConfigEngine& engine, TModuleCheckLists& modules,
                                      const std::filesystem::path& file, const TProductReload& reload);

// The name a command line gives: its arguments joined by blanks, trimmed,
// without the double quotes around them. Nullopt for none and for "NONE".
std::optional<std::filesystem::path> CommandLineDocumentNamed(const std::vector<std::string>& arguments);

// The document a command line names (as above). Nullopt for "NONE", a
// file that does not exist and a name whose extension is not ".qxc" in any
// case.
std::optional<std::filesystem::path> CommandLineDocument(const std::vector<std::string>& arguments);

// The document a later start handed over in the file "ProjectToLoad" of the
// folder, trimmed; the file is taken away, so each is opened once. Nullopt
// when there is none or it names nothing.
std::optional<std::filesystem::path> TakeHandedOverDocument(const std::filesystem::path& folder);

}  // namespace zo
