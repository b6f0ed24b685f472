#pragma once
// The curves of the side panels' photometries, read from the photometric
// module: its curve-extension table, and the curve and section tables of
// the network and the user database.

#include <functional>
#include <string>

#include "ui/gui/SidePanels.h"

namespace zo {

class TDataLayer;
class TDMFoto;

// Neither is owned; both outlive the source. textById gives the diagram's titles.
TCurveSource MakeCurveSource(TDMFoto& foto, TDataLayer& layer, std::function<std::string(int)> textById);

}  // namespace zo
