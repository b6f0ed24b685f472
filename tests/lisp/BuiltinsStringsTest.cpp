/*
 * Evaluates the builtins that join, cut, measure, search, sort and convert strings, and compares
 * the printed answers and warnings. The text is UTF-8 in this source and in the output, but
 * lengths, positions and codes count UTF-16 code units, so many cases use accented letters, the
 * euro sign or characters outside the basic plane. Others let a string grow or change inside its
 * variable and measure it again, which would show a stale length or a shared text. One plain test
 * calls the collation function directly.
 */
#include "BuiltinCases.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvCollation.h"

namespace zo::test {
namespace {

class BuiltinsStringsTest : public BuiltinCases {};

TEST_F(BuiltinsStringsTest, StrcatJoinsTextsAndPrintedForms) {
  // Values that are not strings are joined in their printed form, so a string inside a list keeps
  // its quotes. The quotes that strcase leaves around its answer are dropped on joining.
  ExpectAll({{"(strcat)", "\"\"", ""},
             {"(strcat \"a\" nil)", "\"anil\"", ""},
             {"(strcat \" a \" \"b\")", "\" a b\"", ""},
             {"(strcat 1 2)", "\"12\"", ""},
             {"(strcat \"A\" 12 \"-\" 2.5)", "\"A12-2.5\"", ""},
             {"(strcat 'sym t (list 1 \"x\"))", "\"SYMT(1 \"x\")\"", ""},
             {"(strcat (strcase \"ab\" t) \"c\")", "\"ABc\"", ""}});
  // The separator belongs to the core and changes how a REAL prints, so it also changes the text
  // that strcat builds from one.
  core.SetDecimalSeparator(',');
  EXPECT_EQ(Eval("(strcat \"A\" 2.5)"), "\"A2,5\"");
}

TEST_F(BuiltinsStringsTest, StrcaseKeepsTheQuotesOfThePrintedForm) {
  // An indicator given as a variable counts by its value: yes selects upper case, and no selects
  // lower case, the same as leaving it out.
  core.EvalText("(setq yes 1 no nil)", false);
  ExpectAll({{"(strcase \"Abc\")", "\"abc\"", ""},
             {"(strcase \"Abc\" T)", "\"ABC\"", ""},
             {"(strcase \"Abc\" yes)", "\"ABC\"", ""},
             {"(strcase \"Abc\" no)", "\"abc\"", ""},
             {"(strcase \"\u00E0bc\" T)", "\"\u00E0BC\"", ""},
             {"(strlen (strcase \"abc\"))", "5", ""},
             {"(substr (strcase \"abc\" t) 1 2)", "\"A", ""},
             {"(strcase 5)", "nil", "STRCASE:Operando 5 non valido in (5)"},
             {"(strcase)", "nil", "STRCASE:numero di argomenti errato : \"nil\""}});
  // The indicator is read as written: a list form is true whatever its value.
  EXPECT_EQ(Eval("(strcase \"Abc\" (= 1 2))"), "\"ABC\"");
}

// A long string measured and cut, then given another text of as many bytes
// in place, is measured and cut as its new text.
TEST_F(BuiltinsStringsTest, ALongStringChangedInPlaceIsMeasuredAnew) {
  // Eight doublings make s 256 letters of one byte; seven make e 128 letters of two bytes. Both
  // take 256 bytes, so a length remembered by byte size would still say 256 after s receives e.
  core.EvalText("(setq s \"x\" e \"\u00E8\") (repeat 8 (setq s (strcat s s))) (repeat 7 (setq e (strcat e e)))",
                false);
  // The middle case asks for three units from position 127 of 128 and gets the two that are left.
  ExpectAll({{"(list (strlen s) (substr s 200 2) (strlen e))", "(256 \"xx\" 128)", ""},
             {"(setq s e) (list (strlen s) (substr s 127 3))", "(128 \"\u00E8\u00E8\")", ""},
             {"(setq s (strcat \"ab\" s)) (list (strlen s) (substr s 1 3))", "(130 \"ab\u00E8\")", ""}});
}

// A variable assigned strcat of itself and more: the text it then holds,
// measured and cut after each growth, whatever else names it.
TEST_F(BuiltinsStringsTest, AStringAssignedItselfAndMoreHoldsTheJoinedText) {
  // The operands c, n and l cover a string, a number and a list. grow changes the global s from
  // inside a function, while local has an s of its own that must start afresh.
  core.EvalText("(setq s \"ab\" c \"-\" n 5 l '(1 \"z\"))"
                " (defun grow () (setq s (strcat s \"!\")))"
                " (defun local (k / s) (eval nil) (setq s \"\") (repeat k (setq s (strcat s \"ab\"))) s)",
                false);
  // list evaluates from left to right, so one case sees the length 2 before the assignment and 3
  // after it. When s occurs twice among the operands, both must give the old text: "a", "-", "a"
  // and then the list. kept must stay "k1" while s grows to "k12", so growing in place must not
  // reach a value held elsewhere. Six doublings give 64 letters, and from position 60 five remain.
  ExpectAll({{"(list (strlen s) (setq s (strcat s \"c\")) (strlen s) (substr s 3 1))", "(2 \"abc\" 3 \"c\")", ""},
             {"(list (setq s (strcat s c)) (setq s (strcat s n 2.5 nil t)))", "(\"abc-\" \"abc-52.5nilT\")", ""},
             {"(setq s \"a\") (setq s (strcat s c s l)) s", "\"a-a(1 \"z\")\"", ""},
             {"(setq s \"k\") (setq kept (setq s (strcat s \"1\"))) (setq s (strcat s \"2\")) (list kept s)",
              "(\"k1\" \"k12\")", ""},
             {"(setq s \"k\") (grow) (grow) s", "\"k!!\"", ""},
             {"(local 3)", "\"ababab\"", ""},
             {"(setq s \"up\") (setq s (strcat S \"x\"))", "\"upx\"", ""},
             {"(setq s 5) (setq s (strcat s \"x\"))", "\"5x\"", ""},
             {"(setq s \"\") (setq s (strcat s)) s", "\"\"", ""},
             {"(setq s \"x\") (repeat 6 (setq s (strcat s s))) (list (strlen s) (substr s 60 10))",
              "(64 \"xxxxx\")", ""}});
}

TEST_F(BuiltinsStringsTest, LengthsAndPositionsCountCodeUnits) {
  ExpectAll({{"(strlen \"\")", "0", ""},
             {"(strlen \"\u00E8\u20AC\")", "2", ""},
             {"(strlen \"\U0001F4A1\")", "2", ""},
             {"(strlen 12)", "nil", "STRLEN:Operando 12 non valido in (12)"},
             {"(strlen)", "nil", "Errore Interno"},
             {"(pos \"c\" \"abcabc\")", "3", ""},
             {"(pos \"x\" \"abc\")", "0", ""},
             {"(pos \"B\" \"abc\")", "0", ""},
             {"(pos \"\" \"abc\")", "0", ""},
             {"(pos \"c\" \"\u00E0bc\")", "3", ""},
             {"(pos \"c\" 5)", "nil", "POS:Operando 5 non valido in (\"c\" 5)"},
             {"(pos \"c\")", "nil", "POS:argomenti \"(\"c\")\" insufficienti."}});
}

TEST_F(BuiltinsStringsTest, SubstrTakesACountFromAOneBasedStart) {
  // A start of 0 is refused, yet -1 is accepted and read as the first position. A count beyond the
  // end is cut to what is left, so 99 from position 2 of "abc" gives "bc".
  ExpectAll({{"(substr \"abcdef\" 2 3)", "\"bcd\"", ""},
             {"(substr \"abcdef\" 3)", "\"cdef\"", ""},
             {"(substr \"abc\" 5)", "\"\"", ""},
             {"(substr \"abc\" -1 2)", "\"ab\"", ""},
             {"(substr \"abc\" 2 -1)", "\"\"", ""},
             {"(substr \"abc\" 2 99)", "\"bc\"", ""},
             {"(substr \"\u00E0\u20ACz\" 2 1)", "\"\u20AC\"", ""},
             {"(substr \"abc\" 0)", "nil", "SUBSTR:Operando 0 non valido in (\"abc\" 0)"},
             {"(substr \"abc\" 1.5)", "nil", "SUBSTR:Operando 1.5 non valido in (\"abc\" 1.5)"},
             {"(substr \"abc\")", "nil", "SUBSTR:numero di argomenti errato : \"(\"abc\")\""}});
}

TEST_F(BuiltinsStringsTest, StrlsortSortsCopiesIgnoringCase) {
  // An accented letter sorts directly after its plain form and before the next letter. One element
  // that is not a string makes the whole call fail.
  ExpectAll({{"(strlsort '(\"b\" \"A\" \"c\"))", "(\"A\" \"b\" \"c\")", ""},
             {"(strlsort '(\"b\" \"\u00E0\" \"a\" \"c\"))", "(\"a\" \"\u00E0\" \"b\" \"c\")", ""},
             {"(strlsort '(\"a\" 1))", "nil", "STRLSORT:Operando 1 non valido in (\"a\" 1)"},
             {"(strlsort nil)", "nil", "STRLSORT:Operando nil non valido"},
             {"(strlsort (list))", "nil", "STRLSORT:Operando nil non valido in (nil)"}});
  // The list is held in a variable so that the check after the sort can show its order unchanged.
  core.EvalText("(setq names '(\"z\" \"y\"))", false);
  EXPECT_EQ(Eval("(strlsort names)"), "(\"y\" \"z\")");
  EXPECT_EQ(Eval("names"), "(\"z\" \"y\")");
}

TEST(Collation, LettersCompareWithoutCaseAndAccentsFirst) {
  // Only the sign of an unequal result is checked; 0 means equal apart from case.
  EXPECT_EQ(CollateIgnoringCase("abc", "ABC"), 0);
  EXPECT_LT(CollateIgnoringCase("a", "B"), 0);
  EXPECT_LT(CollateIgnoringCase("\u00E0", "b"), 0);
  EXPECT_LT(CollateIgnoringCase("a", "\u00C0"), 0);
  EXPECT_LT(CollateIgnoringCase("\u00E6", "af"), 0);  // spelt "ae"
  // The caron does not move the letter out of its place: it still sorts as an s, after r.
  EXPECT_GT(CollateIgnoringCase("\u0161", "r"), 0);
  EXPECT_LT(CollateIgnoringCase("ab", "abc"), 0);
}

TEST_F(BuiltinsStringsTest, AtoiAndAtofReadTheLeadingDecimalNumber) {
  // The number ends at the first character that cannot belong to it, so "12abc" gives 12 and "2,5"
  // stops at the comma. atoi then rounds ties to the even number: 2.5 becomes 2 and 3.5 becomes 4.
  // A value beyond 32 bits is an error, as is one too large for a double, but one too small for a
  // double becomes 0.
  ExpectAll({{"(atoi \"42\")", "42", ""},
             {"(atoi \" 2.5\")", "2", ""},
             {"(atoi \"3.5\")", "4", ""},
             {"(atoi \"-7\")", "-7", ""},
             {"(atoi \"12abc\")", "12", ""},
             {"(atoi \"abc\")", "0", ""},
             {"(atoi \"1e3\")", "1000", ""},
             {"(atoi \"3000000000\")", "nil", "Errore di eccezione"},
             {"(atoi 42)", "nil", "ATOI:Operando 42 non valido in (42)"},
             {"(atof \"1e3\")", "1000", ""},
             {"(atof \"2,5\")", "2", ""},
             {"(atof \".5e-1x\")", "0.05", ""},
             {"(atof \"1e999\")", "nil", "Floating point overflow"},
             {"(atof \"1e-999\")", "0", ""}});
  // atof stays REAL for a whole value, which the printed 1000 does not show.
  EXPECT_EQ(core.EvalText("(atof \"1e3\")", false)->Tag(), TLvTag::Real);
}

TEST_F(BuiltinsStringsTest, ItoaWritesTheDecimalDigitsOfAnInteger) {
  // A number with a fraction is refused, not rounded.
  ExpectAll({{"(itoa -7)", "\"-7\"", ""},
             {"(itoa 0)", "\"0\"", ""},
             {"(itoa 7.0)", "\"7\"", ""},  // 7.0 reads as an integer
             {"(itoa 7.5)", "nil", "ITOA:Operando 7.5 non valido in (7.5)"},
             {"(itoa 1 2)", "nil", "ITOA:numero di argomenti errato : \"(1 2)\""}});
}

TEST_F(BuiltinsStringsTest, RtosRoundsTiesAwayFromZero) {
  // Mode 1 writes an exponent of three digits, and its last argument counts significant digits:
  // 1234.5 with 3 gives 1.23E+003. In modes 2 and 5 it counts decimals, is 2 when left out, and
  // acts as 0 when negative. Ties move away from zero, 2.5 to 3 and -2.5 to -3, unlike atoi, which
  // rounds 2.5 to 2.
  ExpectAll({{"(rtos 1234.5 1 3)", "\"1.23E+003\"", ""},
             {"(rtos 0.000123 1 2)", "\"1.2E-004\"", ""},
             {"(rtos -1234.5 1 3)", "\"-1.23E+003\"", ""},
             {"(rtos 1234.5 2 2)", "\"1234.50\"", ""},
             {"(rtos 2 2)", "\"2.00\"", ""},
             {"(rtos 1.5 2 0)", "\"2\"", ""},
             {"(rtos 2.5 2 0)", "\"3\"", ""},
             {"(rtos -2.5 5 0)", "\"-3\"", ""},
             {"(rtos 0.125 2 2)", "\"0.13\"", ""},
             {"(rtos 1234567.25 2 1)", "\"1234567.3\"", ""},
             {"(rtos 1.5 2 -3)", "\"2\"", ""},
             {"(rtos 1.5)", "nil", "RTOS:numero di argomenti errato : \"(1.5)\""},
             {"(rtos \"1\" 2)", "nil", "RTOS:Operando \"1\" non valido in (\"1\" 2)"},
             {"(rtos 1 2.5)", "nil", "RTOS:Operando 2.5 non valido in (1 2.5)"}});
  core.SetDecimalSeparator(',');
  EXPECT_EQ(Eval("(rtos 2 2)"), "\"2,00\"");
  EXPECT_EQ(Eval("(rtos 1234.5 1 3)"), "\"1,23E+003\"");
}

// "a", U+1F600 (the pair D83D DE00), "b": its halves, D83D (ED A0 BD in the
// text) and DE00 (ED B8 80), taken apart, measured, printed, read back and
// put together again, keep their code units.
TEST_F(BuiltinsStringsTest, HalvesOfASurrogatePairKeepTheirCodeUnits) {
  // s holds four code units, so positions 2 and 3 cut between the halves of the pair.
  core.EvalText("(setq s \"a\U0001F600b\" first (substr s 2 1) second (substr s 3 1))", false);
  // D83D is 55357 and DE00 is 56832. Joined in their order the halves become one character of four
  // UTF-8 bytes again; in reverse order they stay two halves of three bytes each, with length 2.
  // The case with s compares a rebuilt string with the original, so the joined text must match it
  // exactly.
  ExpectAll({{"(ascii (substr \"a\U0001F600b\" 3 1))", "56832", ""},
             {"(list (ascii first) (ascii second) (strlen first) (strlen second))", "(55357 56832 1 1)", ""},
             {"first", "\"\xED\xA0\xBD\"", ""},
             {"(list second first)", "(\"\xED\xB8\x80\" \"\xED\xA0\xBD\")", ""},
             {"(strcat first second)", "\"\U0001F600\"", ""},
             {"(= (strcat (substr s 1 2) second (substr s 4)) s)", "T", ""},
             {"(strcat second first)", "\"\xED\xB8\x80\xED\xA0\xBD\"", ""},
             {"(strlen (strcat second first))", "2", ""},
             {"(pos second s)", "3", ""},
             {"(pos \"b\" (strcat second \"b\"))", "2", ""},
             {"(setq p (read (strcat (list first second)))) (strcat (car p) (cadr p))", "\"\U0001F600\"", ""},
             {"(list (ascii (chr 128)) (strlen (chr 256)) (ascii (strcat (chr 256) second)))", "(128 1 0)", ""},
             {"(strlen (strcat (chr 200) second))", "2", ""}});
  // princ writes the text; print the printed form and the line-end marker.
  printed.clear();
  // The output collected so far was cleared just before, so only these two calls are compared.
  Eval("(princ second) (print first)");
  // The line-end marker is a backslash and an n, two characters, not a line feed.
  EXPECT_EQ(printed, "\xED\xB8\x80\"\xED\xA0\xBD\"\\n");
}

// A string rebuilt a code unit at a time is the string it was taken from,
// interpreted and compiled.
TEST_F(BuiltinsStringsTest, AStringRebuiltUnitByUnitIsTheSameString) {
  // substr takes one unit per pass, so a pair is split over two passes and must close up again
  // when its second half is appended to w.
  const std::string rebuild = "(setq w \"\" i 1) (while (<= i (strlen s)) (setq w (strcat w (substr s i 1)) i (1+ i)))";
  // The same loop runs inside a function, where w and i are local and do not touch the globals of
  // the first case.
  core.EvalText("(defun rebuilt (s / w i) " + rebuild + " w)", false);
  // The length 13 is 8 for "Lampada " with its space, 2 for the pair and 3 for " ok". The joined
  // rule text is a temporary that lives until the ExpectAll call ends, so the pointer taken from
  // it holds for the whole run.
  ExpectAll({{("(setq s \"Lampada \U0001F600 ok\") " + rebuild + " (list w (= w s) (strlen w))").c_str(),
              "(\"Lampada \U0001F600 ok\" T 13)", ""},
             {"(= (rebuilt s) s)", "T", ""},
             {"(rebuilt \"\U0001F600\U0001F4A1\")", "\"\U0001F600\U0001F4A1\"", ""}});
}

TEST_F(BuiltinsStringsTest, AsciiAndChrConvertCodes) {
  ExpectAll({{"(ascii \"A\")", "65", ""},
             {"(ascii \"\")", "0", ""},
             {"(ascii \"\u00E9t\u00E9\")", "233", ""},
             {"(ascii \"\u20AC\")", "8364", ""},
             {"(ascii 65)", "nil", "ASCII:Operando 65 non valido in (65)"},
             {"(chr 97)", "\"a\"", ""},
             {"(chr 321)", "\"A\"", ""},
             {"(chr 233)", "\"\u00E9\"", ""},
             {"(chr 0)", "\"\"", ""},
             {"(chr -65)", "\"\"", ""},
             {"(strlen (chr 256))", "1", ""},
             {"(ascii (chr 256))", "0", ""},
             {"(chr \"a\")", "nil", "CHR:Operando \"a\" non valido in (\"a\")"}});
}

}  // namespace
}  // namespace zo::test
