#pragma once
// The state of one descriptor compile, shared by the driver and the section
// readers: the tables being filled, the source held in memory and read line
// by line, the current line that the readers cut words off, the line counter
// of the current pass, the selected language's two specifiers and the
// compiler log "ldslog".

#include <cstdint>
#include <string>
#include <string_view>

#include "config/LdsLogFile.h"
#include "config/LdsTables.h"

namespace zo {

class TLdsCompileState {
 public:
  TLdsCompileState(TLdsTables& tables, std::string source, std::uint8_t language);

  TLdsTables& Tables;
  // The current line (UTF-8); the section readers cut words off its front.
  std::string Line;
  // Lines read since the start of the current pass.
  std::int32_t LineCount = 0;
  // The selected language's "DESCR_" and "QUERY_" specifiers; empty for a
  // language outside 0..4.
  std::string DescrSpecifier;
  std::string QuerySpecifier;
  TLdsLogFile Log;

  // "DESCRIPTION" or the selected language's form of it; likewise "QUERY".
  bool IsDescription(std::string_view word) const;
  bool IsQuery(std::string_view word) const;

  // The next source line into Line (ended by CR LF, LF or CR alone; CP1252
  // converted); false at the end of the source, with nothing read.
  bool ReadLine();
  bool AtEnd() const { return next_ >= source_.size(); }
  bool SourceEmpty() const { return source_.empty(); }
  // Back to the first line for the next pass; the line counter restarts.
  void Rewind();

  // A message line of its own, flushed.
  void LogLine(std::string_view text);
  void LogReadError(std::string_view section, std::string_view message);
  void LogDescError(std::string_view message);
  // The check of a first word no section handles: true (logged) when the
  // word is not empty, no comment and no language specifier.
  bool MatchLangKeyword(std::string_view word);

 private:
  std::string source_;
  std::size_t next_ = 0;
};

// Word and number readers over the rest of a line; each consumes what it reads.
// The next word, upper-cased when asked, cut to `maxLength` characters.
std::string LdsWord(std::string& text, bool upper, std::size_t maxLength = std::string::npos);
// The next word as a number; false when it is missing or does not convert
// as a whole (a number beyond the double range does not convert either).
bool LdsNumber(std::string& text, double& value);
bool LdsSingle(std::string& text, float& value);
bool LdsInteger(std::string& text, std::int32_t& value);
// Three numbers in a row, all of them consumed; true when all converted.
bool LdsPoint(std::string& text, TPoint3D& point);
// A count: the next number truncated toward zero; false when it does not convert.
bool LdsCount(std::string& text, double& count);
// The count as the log shows it: its integer part in decimal.
std::string LdsCountText(double count);
// The text trimmed and cut to `maxLength` characters.
std::string LdsText(std::string_view text, std::size_t maxLength);

}  // namespace zo
