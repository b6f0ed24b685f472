/*
 * An output stream that collects UTF-8 text line by line and writes each finished line to the file
 * in CP1252.
 */
#include "config/LdsLogFile.h"

#include "platform/Cp1252.h"

namespace zo {

// The base is built before buffer_, so it starts without a buffer; attaching one also clears the
// stream's error state.
TLdsLogFile::TLdsLogFile() : std::ostream(nullptr) { rdbuf(&buffer_); }

bool TLdsLogFile::Open(const std::string& path) {
  buffer_.File.open(path, std::ios::binary | std::ios::trunc);
  return buffer_.File.is_open();
}

TLdsLogFile::TLineBuffer::~TLineBuffer() {
  // File is still open here, as members are destroyed after this body.
  if (!line_.empty()) WriteLine("");
}

TLdsLogFile::TLineBuffer::int_type TLdsLogFile::TLineBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (traits_type::to_char_type(c) == '\n')
    WriteLine("\r\n");
  else
    line_ += traits_type::to_char_type(c);
  return c;
}

int TLdsLogFile::TLineBuffer::sync() {
  File.flush();
  return File ? 0 : -1;
}

void TLdsLogFile::TLineBuffer::WriteLine(const char* end) {
  File << Utf8ToCp1252(line_) << end;
  line_.clear();
}

}  // namespace zo
