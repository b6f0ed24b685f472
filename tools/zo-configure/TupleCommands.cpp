// tuples NAME   resolves photometry NAME of the loaded descriptor for the
//               current configuration (the rules choose when the photometry
//               has an ON_FOTOM_TUPLE rule bound) and prints
//                 "tuples NAME count N current FILE resolved R"
//               then one line per result in force,
//                 "K FILE TUPLE FACTOR1 FACTOR2 FACTOR3"
//               (K from 0; FILE "-" when empty); "unknown photometry NAME"
//               when the descriptor has none of that name, which fails.

#include "tools/zo-configure/TupleCommands.h"

#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "app/TokenParsing.h"
#include "config/LdsLookups.h"
#include "config/ResolveFotomTuples.h"

namespace zo::tools {
namespace {

std::string FileText(const std::string& file) { return file.empty() ? "-" : file; }

TCommandResult Tuples(TConfigEngine& engine, std::string& arguments) {
  std::string name;
  TakeWord(name, arguments, false);
  const int fotom = FindFotom(engine.Tables(), name);
  if (fotom <= 0) {
    std::cout << "unknown photometry " << name << "\n";
    return TCommandResult::Failed;
  }
  TFotomActiveTable table;
  int count = 0;
  ResolveFotomTuples(engine, fotom, count, table);
  const TLdsFotom& record = engine.Tables().Fotom(fotom);
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << "tuples " << name << " count " << count << " current " << FileText(record.CurrentFile) << " resolved "
      << static_cast<int>(record.Resolved) << "\n";
  for (int k = 0; k < count; ++k) {
    const TFotomActive& entry = table[static_cast<std::size_t>(k)];
    out << k << " " << FileText(entry.File) << " " << entry.Tuple << " " << entry.Factor1 << " " << entry.Factor2
        << " " << entry.Factor3 << "\n";
  }
  std::cout << out.str();
  return TCommandResult::Done;
}

}  // namespace

void AddTupleCommands(TCommandTable& commands, const TDriverContext& context) {
  commands["tuples"] = [&engine = context.Engine](std::string& arguments) { return Tuples(engine, arguments); };
}

}  // namespace zo::tools
