#pragma once
// The compiler log "ldslog". The compiler writes UTF-8 lines ended by '\n';
// the file holds them as the catalogue's other tools read it: CP1252, each
// line ended by CR LF.

#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

namespace zo {

class TLdsLogFile : public std::ostream {
 public:
  TLdsLogFile();
  TLdsLogFile(const TLdsLogFile&) = delete;
  TLdsLogFile& operator=(const TLdsLogFile&) = delete;

  // Opens the file rewritten; false when it cannot be created.
  [[nodiscard]] bool Open(const std::string& path);

 private:
  // Gathers a line and writes it converted when it ends; a last line
  // without its end is written when the file goes.
  class TLineBuffer : public std::streambuf {
   public:
    ~TLineBuffer() override;
    std::ofstream File;

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    void WriteLine(const char* end);
    std::string line_;
  };

  TLineBuffer buffer_;
};

}  // namespace zo
