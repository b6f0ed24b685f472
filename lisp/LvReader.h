#pragma once
// The reader: cuts rule text into tokens, gathers the text of one top-level
// form at a time and turns a form text into a chain of cells of the reader
// pool, resolving every known name to its cell while reading. Strings have
// no escapes; ";" starts a comment up to the end of the line; 'x reads as
// (quote x). Reader errors warn through the current core and raise
// ELispError. Texts given by reference are consumed from the front.

#include "lisp/LvCell.h"

#include <string>
#include <string_view>

namespace zo {

class TLvCellMemoryManager;

// Cuts the next token; true when it is not empty.
bool NextToken(std::string_view& text, std::string& token);
// Drops everything up to and including the first line feed and trims the rest.
void SkipComment(std::string_view& text);
// Called after an opening double quote: the text up to the next one.
std::string ReadStringLiteral(std::string_view& text);
// The text of the next top-level form: the atoms before the next complete
// parenthesised form, and that form; empty when the text is exhausted.
void ReadFormText(std::string_view& text, std::string& form);
// The elements of a list up to its closing parenthesis or the end of the
// text, as a chain of the reader pool; none for no elements.
TLvCell* ReadList(TLvCellMemoryManager& manager, std::string_view& text);
// The cell of an atom token: a known name's own cell, a number, nil, t or a
// new symbol.
TLvCell* ParseAtom(TLvCellMemoryManager& manager, const std::string& token);
// Appends item itself (no copy) to a list of the reader pool (temporary pool),
// creating the list when it is none; returns the list.
TLvCell* AppendToReaderList(TLvCellMemoryManager& manager, TLvCell* item, TLvCell* list);
TLvCell* AppendToTempList(TLvCellMemoryManager& manager, TLvCell* item, TLvCell* list);

}  // namespace zo
