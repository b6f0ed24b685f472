#pragma once
// The user's folders in the process environment, settled before anything
// reads them (the toolkit included): HOME names the account's home when it is
// unset or relative; an XDG base folder given by a relative path is removed,
// as the desktop's conventions say, and so is a runtime folder that does not
// exist. Left as they were, the toolkit would create such folders in the
// folder the program was started from.

namespace zo {

void SettleUserEnvironment();

}  // namespace zo
