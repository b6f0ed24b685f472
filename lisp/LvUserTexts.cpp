/*
 * Picks the host's text for a message number, or the Italian one passed in, and fills its numbered
 * places.
 */
#include "lisp/LvUserTexts.h"

#include <utility>

namespace zo {
namespace {

TLvTextLookup& Lookup() {
  // Built on first use, so a lookup can be installed even while other static objects are being
  // initialised.
  static TLvTextLookup lookup;
  return lookup;
}

std::string WithArguments(std::string text, std::initializer_list<std::string_view> arguments) {
  int place = 1;
  for (const std::string_view argument : arguments) {
    const std::string marker = "%" + std::to_string(place++);
    // The search resumes behind the inserted argument, so one that contains its own marker cannot
    // loop forever.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + argument.size()))
      text.replace(at, marker.size(), argument);
  }
  return text;
}

}  // namespace

void InstallLispTextLookup(TLvTextLookup lookup) { Lookup() = std::move(lookup); }

std::string LispUserText(int number, std::string_view italian, std::initializer_list<std::string_view> arguments) {
  std::string text;
  if (Lookup()) text = Lookup()(number);
  if (text.empty() || text == "x" + std::to_string(number)) text = italian;
  return WithArguments(std::move(text), arguments);
}

}  // namespace zo
