/*
 * Runs the file builtins and load through the Lisp core on real files in a temporary folder, then
 * compares the printed answers, the warnings and the bytes left on disk. A test seeds its input
 * with raw bytes or reads its output back raw, so encoding and line ends are checked without any
 * text conversion in between. File values stay in Lisp variables from one evaluation to the next,
 * so the cases of a table depend on their order. The last two tests leave the interpreter out and
 * call the text decoder and the file class directly.
 */
#include "BuiltinCases.h"
#include "TempFolder.h"

#include "lisp/LvText.h"
#include "lisp/LvTextFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace zo::test {
namespace {

// Binary mode keeps CR and LF as they are stored. A file that cannot be opened also reads as no
// bytes, so an empty result does not prove that the file exists.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

// The unnamed stream is destroyed at the end of the statement, which closes the file before a rule
// opens it. An existing file is replaced.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class BuiltinsFilesTest : public BuiltinCases {
 protected:
  // A rule string naming a file of the temporary folder.
  std::string Quoted(const std::string& name) const { return "\"" + (folder.path() / name).string() + "\""; }

  // GoogleTest builds a new fixture object for each test, so tests can reuse short file names.
  TempFolder folder;
};

TEST_F(BuiltinsFilesTest, WrittenLinesAreCp1252WithCrLf) {
  core.EvalText("(setq f (open " + Quoted("x.txt") + " \"w\"))", false);
  // A file value prints as its path with the ASCII letters in upper case.
  EXPECT_EQ(Eval("f"), UpperAscii((folder.path() / "x.txt").string()));
  ExpectAll({{"(write-line \"abc\" f)", "\"abc\"", ""},
             {"(write-line \"\u00E8 \u20AC\" f)", "\"\u00E8 \u20AC\"", ""},
             {"(write-char f \"xyz\")", "\"xyz\"", ""},
             {"(write-char f \"\")", "\"\"", ""},
             {"(close f)", "T", ""}});
  EXPECT_EQ(FileBytes(folder.path() / "x.txt"), "abc\r\n\xE8 \x80\r\nx\r\n \r\n");
  // Closing changes the file value itself, so the variable still holds a file, now with mode 0.
  EXPECT_EQ(Global("F")->FileMode(), 0);
}

TEST_F(BuiltinsFilesTest, ReadLineTakesEachLineEndAndAnswersNilAtTheEnd) {
  // Three kinds of line end in one file, CR LF, LF and a lone CR, and a last line with none.
  WriteBytes(folder.path() / "in.txt", "abc\r\nd\xE8\nlast\rx");
  core.EvalText("(setq f (open " + Quoted("in.txt") + " \"R\"))", false);
  EXPECT_EQ(Global("F")->FileMode(), 1);
  // The read-char between two lines leaves the next one whole: read-line still answers "last"
  // after it.
  ExpectAll({{"(read-line f)", "\"abc\"", ""},
             {"(read-line f)", "\"d\u00E8\"", ""},
             {"(read-char f)", "\"\"", ""},
             {"(read-line f)", "\"last\"", ""},
             {"(read-line f)", "\"x\"", ""},
             {"(read-line f)", "nil", ""},
             {"(close f)", "T", ""}});
}

TEST_F(BuiltinsFilesTest, OpenRefusesMissingFilesAndUnknownModes) {
  const std::string missing = Quoted("missing.txt");
  // Equal warnings in a row are written once, so the cases alternate.
  ExpectAll({{"(open " + missing + " \"r\")", "nil", "File non trovato"},
             {"(open " + missing + " \"a\")", "nil", "Errore di eccezione"},
             {"(open " + missing + " \"q\")", "nil", "OPEN : Parametro errato"},
             {"(open " + Quoted("no/such/folder.txt") + " \"w\")", "nil", "Errore di eccezione"},
             {"(open " + missing + ")", "nil", "OPEN:numero di argomenti errato : \"(" + missing + ")\""},
             {"(open 5 \"r\")", "nil", "OPEN:Operando 5 non valido in (5 \"r\")"}});
  // Append mode fails on a missing file instead of creating it, and the unknown mode is refused
  // before anything is created.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.txt"));
}

TEST_F(BuiltinsFilesTest, FilesInTheWrongDirectionOrClosedAreInputOutputErrors) {
  WriteBytes(folder.path() / "in.txt", "line\r\n");
  core.EvalText("(setq r (open " + Quoted("in.txt") + " \"r\") w (open " + Quoted("out.txt") + " \"w\"))",
                false);
  // The failed write does not disturb r, which still reads its line afterwards; closing it a
  // second time is an error. The last case is refused because write-char takes the file first,
  // while write-line takes it second.
  ExpectAll({{"(write-line \"x\" r)", "nil", "Errore di eccezione"},
             {"(read-line 5)", "nil", "READ-LINE:Operando 5 non valido in (5)"},
             {"(read-line w)", "nil", "Errore di eccezione"},
             {"(write-line 5 w)", "nil", "WRITE-LINE:Operando 5 non valido in (5 W)"},
             {"(read-line r)", "\"line\"", ""},
             {"(close r)", "T", ""},
             {"(close r)", "nil", "Errore di eccezione"},
             {"(write-char \"x\" w)", "nil", "WRITE-CHAR:Operando \"x\" non valido in (\"x\" W)"}});
}

TEST_F(BuiltinsFilesTest, WriteOpensEmptyAndAppendKeepsTheLines) {
  WriteBytes(folder.path() / "log.txt", "old\r\n");
  core.EvalText("(setq f (open " + Quoted("log.txt") + " \"w\")) (close f)", false);
  EXPECT_EQ(FileBytes(folder.path() / "log.txt"), "");
  // Append needs an existing file, and the earlier "w" left one behind. The mode letter is tried
  // in both cases, and "old" must not come back.
  core.EvalText("(setq f (open " + Quoted("log.txt") + " \"a\")) (write-line \"one\" f) (close f)", false);
  core.EvalText("(setq f (open " + Quoted("log.txt") + " \"A\")) (write-line \"two\" f) (close f)", false);
  EXPECT_EQ(FileBytes(folder.path() / "log.txt"), "one\r\ntwo\r\n");
}

TEST_F(BuiltinsFilesTest, NamesAreFoundIgnoringCaseAndWindowsSeparators) {
  std::filesystem::create_directory(folder.path() / "Rules");
  WriteBytes(folder.path() / "Rules" / "Data.TXT", "found\r\n");
  // The C++ escapes leave single backslashes in the rule, and the lower-case names differ from the
  // stored Rules/Data.TXT.
  const std::string windowsName = "\"" + folder.path().string() + "\\rules\\data.txt\"";
  EXPECT_EQ(Eval("(read-line (open " + windowsName + " \"r\"))"), "\"found\"");
  // A file that does not exist yet has no stored name to match, but its folder does: RULES must
  // lead to the existing Rules.
  core.EvalText("(setq f (open \"" + folder.path().string() + "/RULES/new.txt\" \"w\")) (close f)", false);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Rules" / "new.txt"));
}

// Files that rules leave open lose nothing: they are flushed and closed when
// the last value holding them goes, and when the core ends.
TEST_F(BuiltinsFilesTest, UnclosedFilesAreFlushedWhenTheirLastHolderGoes) {
  const auto path = folder.path() / "left-open.txt";
  core.EvalText("(setq f (open " + Quoted("left-open.txt") + " \"w\")) (setq g f) (write-line \"kept\" f)", false);
  core.EvalText("(setq f nil)", false);
  // Temporary values of earlier evaluations could hold the file too; clearing the heaps leaves the
  // variables as the holders under test.
  core.ClearHeaps();
  EXPECT_EQ(FileBytes(path), "");  // g still holds the file open
  core.EvalText("(setq g 0)", false);
  core.ClearHeaps();
  EXPECT_EQ(FileBytes(path), "kept\r\n");

  const auto other = folder.path() / "core-ends.txt";
  {
    // The inner block ends this core's life, and so closes its file, before the bytes are read
    // below.
    TLvLispCore transient;
    transient.EvalText("(setq f (open " + Quoted("core-ends.txt") + " \"w\")) (write-line \"saved\" f)", false);
  }
  EXPECT_EQ(FileBytes(other), "saved\r\n");
}

TEST_F(BuiltinsFilesTest, FileCellsInsideAFunctionGoWithItsLevel) {
  // The slash in the parameter list makes f local, so its cell goes when the function returns.
  core.EvalText("(defun writeone (name / f) (setq f (open name \"w\")) (write-line \"one\" f) 1)", false);
  EXPECT_EQ(Eval("(writeone " + Quoted("fn.txt") + ")"), "1");
  // The result of open is a temporary value until the next evaluation.
  core.EvalText("", false);
  EXPECT_EQ(FileBytes(folder.path() / "fn.txt"), "one\r\n");
}

TEST_F(BuiltinsFilesTest, LoadEvaluatesEveryFormAndKeepsWhatItDefines) {
  WriteBytes(folder.path() / "rules.lsp",
             "(setq loaded \"\xE8\")\r\n(undefined-function)\n(defun twice (x) (* x 2))\r(twice 21)");
  ExpectAll({{"(load " + Quoted("rules.lsp") + ")", "42", "Funzione (UNDEFINED-FUNCTION) sconosciuta"},
             {"loaded", "\"\u00E8\"", ""},
             {"(twice 4)", "8", ""},
             {"(load " + Quoted("none.lsp") + ")", "nil", "File non trovato"},
             {"(load 5)", "nil", "LOAD:Operando 5 non valido in (5)"}});
}

TEST_F(BuiltinsFilesTest, LoadInsideAFunctionKeepsTheFunctionsVariables) {
  WriteBytes(folder.path() / "inner.lsp", "(setq seen (+ n 1))");
  // With n = 10 the loaded form sees the parameter and sets seen to 11, and the function then adds
  // 10 + 11 = 21. A load that dropped the caller's level would lose n on either side.
  core.EvalText("(defun run (n) (load " + Quoted("inner.lsp") + ") (+ n seen))", false);
  EXPECT_EQ(Eval("(run 10)"), "21");
}

TEST(RuleText, AByteOrderMarkSelectsTheEncodingAndLinesEndWithCrLf) {
  EXPECT_EQ(DecodeRuleText("(a)\n(b)\r(c)\r\n"), "(a)\r\n(b)\r\n(c)\r\n");
  // Without a mark the bytes are read as CP1252, and a last line without an end is given one.
  EXPECT_EQ(DecodeRuleText("\"\xE8\x80\""), "\"\u00E8\u20AC\"\r\n");
  EXPECT_EQ(DecodeRuleText("\xEF\xBB\xBF\"\xC3\xA8\""), "\"\u00E8\"\r\n");
  // The length is passed because the text contains zero bytes, at which a plain literal would be
  // cut: two for the mark and two for each of four characters make 10.
  EXPECT_EQ(DecodeRuleText(std::string("\xFF\xFE\"\0\xE8\0\"\0\n\0", 10)), "\"\u00E8\"\r\n");
  EXPECT_EQ(DecodeRuleText(std::string("\xFE\xFF\0\"\0\xE8\0\"", 8)), "\"\u00E8\"\r\n");
  EXPECT_EQ(DecodeRuleText(""), "");
  EXPECT_EQ(DecodeRuleText("\n\n"), "\r\n\r\n");
}

TEST(TextFile, RefusesWhatTheFileLayerCannotDo) {
  TempFolder folder;
  // Reading and appending need an existing file; writing needs only an existing folder.
  EXPECT_THROW(TLvTextFile(folder.path() / "none.txt", TLvFileMode::kRead), ELispInOutError);
  EXPECT_THROW(TLvTextFile(folder.path() / "none.txt", TLvFileMode::kAppend), ELispInOutError);
  EXPECT_THROW(TLvTextFile(folder.path() / "no" / "x.txt", TLvFileMode::kWrite), ELispInOutError);
  TLvTextFile file(folder.path() / "x.txt", TLvFileMode::kWrite);
  file.WriteLine("a");
  file.Close();
  EXPECT_EQ(file.Mode(), TLvFileMode::kClosed);
  // After Close the object remains but takes no more work, and a second Close throws as well. This
  // is the exception that rules see as a failed evaluation.
  EXPECT_THROW(file.WriteLine("b"), ELispInOutError);
  EXPECT_THROW(file.Close(), ELispInOutError);
}

}  // namespace
}  // namespace zo::test
