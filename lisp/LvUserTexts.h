#pragma once
// Messages of the rule interpreter that the user reads come from the host's
// texts by number, in the user's language: the host installs its lookup at
// start-up. Without one, or when its tables lack the number, the Italian
// text the interpreter carries stands.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zo {

// The host's lookup of a text by number; an empty answer, or "x" and the
// number, means the text is missing.
using TLvTextLookup = std::function<std::string(int number)>;
void InstallLispTextLookup(TLvTextLookup lookup);

// Text `number` in the user's language, else `italian`; each "%1", "%2" ...
// stands for the argument of that place.
std::string LispUserText(int number, std::string_view italian, std::initializer_list<std::string_view> arguments);

}  // namespace zo
