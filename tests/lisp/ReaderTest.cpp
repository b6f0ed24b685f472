/*
 * Checks reading one level at a time: tokens, the texts of whole forms, single atoms, and chains
 * of cells. The reading functions move the front of the string view they are given, so a repeated
 * call goes on where the last one stopped. Names the core knows are looked up there, while cells
 * made for other names come from the reader pool. The later tests go the other way and check how
 * values print.
 */
#include "LispTestFixture.h"

#include "lisp/LispError.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvReader.h"
#include "lisp/LvText.h"

namespace zo::test {
namespace {

class ReaderTest : public LispTest {
 protected:
  // Takes the view by value, so the caller's text stays whole while ReadFormText eats this copy.
  // An empty form marks the end of the text.
  std::vector<std::string> FormTexts(std::string_view text) {
    std::vector<std::string> forms;
    std::string form;
    while (true) {
      ReadFormText(text, form);
      if (form.empty()) return forms;
      forms.push_back(std::string(TrimBlanks(form)));
    }
  }

  // The printed form of the chain read from a text, without evaluating it.
  std::string Read(std::string_view text) { return TLvCell::PrintString(ReadList(core.CMM(), text)); }

  // The message of the reader error a text raises, or "" when it reads.
  std::string ReadError(std::string_view text) {
    core.EvalText("", false);  // makes the core current, so the reader warns
    try {
      FormTexts(text);
      return "";
    } catch (const ELispError& error) {
      EXPECT_EQ(LastWarning(), std::string("LispWarning(): ") + error.what());
      return error.what();
    }
  }
};

std::string TrimmedForm(std::string_view text) { return std::string(TrimBlanks(text)); }

// Atoms outside parentheses don't end a form: they are gathered until a list closes or the text
// ends, so "x y (f)" is one form. Blanks shrink to one between tokens but stay as written inside
// strings, and a quote mark is spelled out as a (quote ...) list.
TEST_F(ReaderTest, FormTextsHoldTheAtomsBeforeTheNextCompleteForm) {
  const struct {
    const char* text;
    std::vector<std::string> forms;
  } cases[] = {
      {"(a b) (c)", {"( a b )", "( c )"}},
      {"x y (f)", {"x y ( f )"}},
      {"x y", {"x y"}},
      {"  (f   \"two  spaces\"  )", {"( f \"two  spaces\" )"}},
      {"(a 'b '(c d))", {"( a (quote b) (quote ( c d )) )"}},
      {"abc;note\n(f)", {"( f )"}},
      {"; only a comment", {}},
      {"(f) ; trailing\n(g)", {"( f )", "( g )"}},
      {"(a\r\n\tb)", {"( a b )"}},
  };
  for (const auto& c : cases) EXPECT_EQ(FormTexts(c.text), c.forms) << c.text;
}

TEST_F(ReaderTest, TokensKeepAQuoteCharacterWrittenAgainstThem) {
  std::string_view text = "ab\"c (x)";
  std::string token;
  ASSERT_TRUE(NextToken(text, token));
  // The quote character ends the token and stays in it, so c starts a new token with no blank
  // between them. ParseAtom refuses such a token as a malformed string.
  EXPECT_EQ(token, "ab\"");
  ASSERT_TRUE(NextToken(text, token));
  EXPECT_EQ(token, "c");
  ASSERT_TRUE(NextToken(text, token));
  EXPECT_EQ(token, "(");
}

TEST_F(ReaderTest, AtomsReadAsNumbersNilTOrSymbols) {
  const struct {
    const char* text;
    TLvTag tag;
    const char* printed;
  } cases[] = {{"2.5", TLvTag::Real, "2.5"},
               {"2.0", TLvTag::Int, "2"},
               {"2", TLvTag::Int, "2"},
               {"1e3", TLvTag::Int, "1000"},
               {"-7", TLvTag::Int, "-7"},
               {"+7", TLvTag::Int, "7"},
               {".5", TLvTag::Real, "0.5"},
               {"7.0", TLvTag::Int, "7"},
               {"1.5e-3", TLvTag::Real, "0.0015"},
               {"NIL", TLvTag::Nil, "nil"},
               {"Nil", TLvTag::Nil, "nil"},
               {"t", TLvTag::T, "T"},
               {"Foo", TLvTag::Sym, "FOO"},
               {"1e", TLvTag::Sym, "1E"},
               {"-x", TLvTag::Sym, "-X"},
               {"2147483647", TLvTag::Int, "2147483647"}};
  // The value decides the tag, not the spelling: 1e3 and 7.0 are whole and become Int, while
  // 1.5e-3 stays Real. An unfinished number such as 1e is a symbol.
  for (const auto& c : cases) {
    TLvCell* cell = ParseAtom(core.CMM(), c.text);
    EXPECT_EQ(cell->Tag(), c.tag) << c.text;
    EXPECT_EQ(TLvCell::PrintString(cell), c.printed) << c.text;
  }
  EXPECT_EQ(ParseAtom(core.CMM(), "Foo")->Name(), "Foo") << "the name is kept as written";
  // One past the largest 32-bit integer raises an error instead of turning into a Real.
  EXPECT_THROW(ParseAtom(core.CMM(), "2147483648"), ELispRangeError);
  EXPECT_THROW(ParseAtom(core.CMM(), "-3000000000"), ELispRangeError);
}

TEST_F(ReaderTest, KnownNamesReadAsTheirOwnCells) {
  core.EvalText("(setq counter 1) (defun twice (x) (* 2 x))", false);
  TLvCellMemoryManager& cmm = core.CMM();
  EXPECT_EQ(ParseAtom(cmm, "COUNTER"), cmm.FindSymbol("counter", TagBit(TLvTag::Sym)));
  EXPECT_EQ(ParseAtom(cmm, "car"), cmm.FindSymbol("CAR", TagBit(TLvTag::Builtin)));
  // A function's name reads as a new reference cell in the reader pool, not as the function
  // itself, and its name is in upper case, unlike that of a plain symbol.
  TLvCell* reference = ParseAtom(cmm, "Twice");
  EXPECT_EQ(reference->Tag(), TLvTag::FunctionRef);
  EXPECT_EQ(reference->Name(), "TWICE");
  EXPECT_EQ(reference->PoolId(), kReaderPoolId);
  TLvCell* fresh = ParseAtom(cmm, "undefined");
  EXPECT_EQ(fresh->Tag(), TLvTag::Sym);
  EXPECT_EQ(fresh->PoolId(), kReaderPoolId);
}

TEST_F(ReaderTest, ListsReadIntoChainsOfTheReaderPool) {
  // The outer parentheses are the chain that holds all forms of the text, so a lone 'x prints with
  // two pairs.
  EXPECT_EQ(Read("1 \"a\" (b)"), "(1 \"a\" (B))");
  EXPECT_EQ(Read("(a () c)"), "((A nil C))");
  EXPECT_EQ(Read("'x"), "((QUOTE X))");
  EXPECT_EQ(Read("'(a b)"), "((QUOTE (A B)))");
  EXPECT_EQ(Read(""), "nil");
  std::string_view text = "a b) c";
  EXPECT_EQ(TLvCell::PrintString(ReadList(core.CMM(), text)), "(A B)");
  EXPECT_EQ(TrimmedForm(text), "c") << "reading stops after the closing parenthesis";
}

TEST_F(ReaderTest, ReaderErrorsWarnAndRaise) {
  EXPECT_EQ(ReadError("(+ 1 2"), "Lista non terminata : ( + 1 2");
  EXPECT_EQ(ReadError("(a))"), "Troppe parentesi chiuse :  )") << "a lone token keeps the blank before it";
  EXPECT_EQ(ReadError("a )"), "Troppe parentesi chiuse : a )");
  // The message quotes only the text of the unfinished string, without the form around it.
  EXPECT_EQ(ReadError("(princ \"abc"), "Stringa non terminata : abc");
  EXPECT_EQ(ReadError("'(a b"), "Lista non terminata : ( a b");
  core.EvalText("", false);
  EXPECT_THROW(ParseAtom(core.CMM(), "ab\""), ELispError);
  EXPECT_EQ(LastWarning(), "LispWarning(): Stringa non corretta : ab\"");
}

TEST_F(ReaderTest, AFormReadAgainComesFromTheCache) {
  TLvCellMemoryManager& cmm = core.CMM();
  std::string form = "( f 1 )";
  TLvCell* first = TLvLispCore::ReadForm(cmm, form);
  // The text is set again so that the second call gets the same form whatever the first did to its
  // argument. Equal pointers then show that no new cells were built.
  form = "( f 1 )";
  EXPECT_EQ(TLvLispCore::ReadForm(cmm, form), first);
  EXPECT_EQ(cmm.CachedFormCount(), 1);
  // Cached forms are cells of the reader pool, so both must go together. From here on first must
  // not be used.
  cmm.ResetReaderPool();
  EXPECT_EQ(cmm.CachedFormCount(), 0);
  EXPECT_EQ(cmm.ReaderPool().LiveCount(), 0);
}

TEST_F(ReaderTest, PrintedFormsFollowTheKind) {
  core.EvalText("(setq l (list 1 \"a\" '(b)) e \"\")", false);
  EXPECT_EQ(TLvCell::PrintString(Global("L")), "(1 \"a\" (B))");
  EXPECT_EQ(TLvCell::AsText(Global("E")), "");
  EXPECT_EQ(TLvCell::PrintString(Global("E")), "\"\"");
  EXPECT_EQ(TLvCell::PrintString(TLvCell::SharedVoid()), "nil");
  EXPECT_EQ(TLvCell::AsText(TLvCell::SharedVoid()), "");
  EXPECT_EQ(TLvCell::PrintString(nullptr), "nil");
  EXPECT_EQ(TLvCell::ListText(nullptr), "nil ");
  EXPECT_EQ(Eval("(list)"), "(nil)") << "an empty list prints its missing first element";
  EXPECT_EQ(Eval("'car"), "CAR");
  EXPECT_EQ(Eval("(* 1.0 3.5)"), "3.5");
  EXPECT_EQ(Eval("(/ 1 3)"), "0.333333333333333");
  // The product is too large for a 32-bit Int, yet prints with all its digits; 1E20 below shows
  // that larger values switch to an exponent.
  EXPECT_EQ(Eval("(* 100000 100000)"), "10000000000");
  EXPECT_EQ(Eval("(* 1e9 1e9 100)"), "1E20");
  EXPECT_EQ(TypeTagName(TLvTag::Builtin), "SUBR");
  EXPECT_EQ(TypeTagName(TLvTag::ListChain), "LIST");
  EXPECT_EQ(TypeTagName(TLvTag::File), "<...>");
}

TEST_F(ReaderTest, RealsPrintWithTheSystemsDecimalSeparator) {
  // The separator changes only what is printed: the source text below still writes its numbers
  // with a point.
  core.SetDecimalSeparator(',');
  EXPECT_EQ(Eval("1.5"), "1,5");
  EXPECT_EQ(Eval("(strcat \"x\" 2.5)"), "\"x2,5\"");
}

}  // namespace
}  // namespace zo::test
