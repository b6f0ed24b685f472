// Built-ins that load rule text from files and read and write text files.
// File names may use "\" as the stored rules write them; a name that does
// not exist as written is looked up ignoring case.

#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvBuiltinArguments.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"
#include "lisp/LvTextFile.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zo {
namespace {

constexpr TLvTypeSet kFile = TagBit(TLvTag::File);
constexpr TLvTypeSet kStrType = TagBit(TLvTag::Str);

std::optional<std::filesystem::path> ExistingFile(std::string_view name) {
  return FindPathIgnoringCase(ToNativePath(name));
}

// Where a file is to be written: the existing file of that name in any
// case, else the name in its folder as found in any case.
std::filesystem::path FileToWrite(std::string_view name) {
  if (std::optional<std::filesystem::path> existing = ExistingFile(name)) return *existing;
  const std::filesystem::path path = ToNativePath(name);
  if (std::optional<std::filesystem::path> folder = FindPathIgnoringCase(path.parent_path()))
    return *folder / path.filename();
  return path;
}

// The text file of a checked file cell.
TLvTextFile& TextFileOf(const TLvCell& file) {
  TLvTextFile* textFile = file.TextFile();
  if (textFile == nullptr) throw ELispInOutError("File not open");
  return *textFile;
}

void PrintValueText(const TLvBuiltinCall& call, const TLvCell* value, const std::string& text) {
  if (value != nullptr && value->PrintsItsText()) call.core.Print(text);
}

std::string FirstCharacter(std::string_view text) { return Utf8Substr(text, 0, 1); }

// The forms of the file are evaluated in the running evaluation; what they
// define stays. The value of the last form.
TLvCell* Load(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  TLvCell* name = CheckedArgumentAt(call, 0, kStrType);
  const std::optional<std::filesystem::path> path = ExistingFile(name->Name());
  if (!path || !std::filesystem::is_regular_file(*path)) RaiseLispError("File non trovato", name);
  return call.core.EvalTextNested(ReadRuleText(*path));
}

// The file cell is a temporary result: the file stays open as long as a
// variable or list holds a copy of it, or until close.
TLvCell* Open(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {2});
  const TLvTypeSet nameTypes = TypeSet(TLvTag::Str, TLvTag::Sym);
  TLvCell* name = CheckedArgumentAt(call, 0, nameTypes);
  TLvCell* modeValue = CheckedArgumentAt(call, 1, nameTypes);
  const std::string modeText = UpperAscii(TLvCell::AsText(modeValue));
  TLvFileMode mode = TLvFileMode::kClosed;
  if (modeText == "R") mode = TLvFileMode::kRead;
  if (modeText == "W") mode = TLvFileMode::kWrite;
  if (modeText == "A") mode = TLvFileMode::kAppend;
  if (mode == TLvFileMode::kClosed) RaiseLispError("OPEN : Parametro errato", modeValue);
  const std::string fileName = TLvCell::AsText(name);
  std::optional<std::filesystem::path> path = ExistingFile(fileName);
  if (mode == TLvFileMode::kRead && !path) RaiseLispError("File non trovato", name);
  if (mode != TLvFileMode::kRead) path = FileToWrite(fileName);
  auto textFile = std::make_shared<TLvTextFile>(*path, mode);
  TLvCell* file = call.CMM().NewTempCell(TLvTag::Nil);
  file->SetFile(static_cast<int>(mode), std::move(textFile));
  file->SetName(fileName);
  return file;
}

TLvCell* Close(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  TLvCell* file = CheckedArgumentAt(call, 0, kFile);
  TextFileOf(*file).Close();
  file->SetFileMode(static_cast<int>(TLvFileMode::kClosed));
  return TLvCell::SharedTrue();
}

// Checks its file and reads nothing from it: stored rules expect an empty
// text here, whatever the file holds.
TLvCell* ReadChar(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  CheckedArgumentAt(call, 0, kFile);
  return NewTempStr(call, "");
}

TLvCell* ReadLine(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  const std::optional<std::string> line = TextFileOf(*CheckedArgumentAt(call, 0, kFile)).ReadLine();
  return line ? NewTempStr(call, *line) : TLvCell::SharedNil();
}

// (write-char value) prints the first character of the value's text;
// (write-char file string) writes the string's first character as a line.
TLvCell* WriteChar(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1, 2});
  if (ListLength(call.arguments) == 1) {
    TLvCell* value = TLvCell::Eval(ArgumentAt(call, 0));
    PrintValueText(call, value, FirstCharacter(TLvCell::AsText(value)));
    return value;
  }
  TLvCell* file = TLvCell::Eval(ArgumentAt(call, 0));
  TLvCell* string = TLvCell::Eval(ArgumentAt(call, 1));
  CheckArgType(call.builtin.checkName, file, call.arguments, kFile);
  CheckArgType(call.builtin.checkName, string, call.arguments, kStrType);
  const std::string character = FirstCharacter(string->Name());
  TextFileOf(*file).WriteLine(character.empty() ? " " : character);
  return string;
}

// (write-line value) prints the value's printed form; (write-line string
// file) writes the string as a line. The file comes second here, unlike in
// write-char.
TLvCell* WriteLine(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1, 2});
  if (ListLength(call.arguments) == 1) {
    TLvCell* value = TLvCell::Eval(ArgumentAt(call, 0));
    PrintValueText(call, value, TLvCell::PrintString(value));
    return value;
  }
  TLvCell* string = TLvCell::Eval(ArgumentAt(call, 0));
  TLvCell* file = TLvCell::Eval(ArgumentAt(call, 1));
  CheckArgType(call.builtin.checkName, file, call.arguments, kFile);
  CheckArgType(call.builtin.checkName, string, call.arguments, kStrType);
  TextFileOf(*file).WriteLine(string->Name());
  return string;
}

const TLvBuiltin kFileBuiltins[] = {
    {"load", "", "LOAD", Load},
    {"open", "", "OPEN", Open},
    {"close", "", "CLOSE", Close},
    {"read-char", "", "READ-CHAR", ReadChar},
    {"write-char", "", "WRITE-CHAR", WriteChar},
    {"read-line", "", "READ-LINE", ReadLine},
    {"Write-line", "", "WRITE-LINE", WriteLine},
};

}  // namespace

std::span<const TLvBuiltin> FileBuiltins() { return kFileBuiltins; }

}  // namespace zo
