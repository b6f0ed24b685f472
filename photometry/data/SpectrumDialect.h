#pragma once
// Which SQL the spectrum look-ups send: the engine of the connection where it
// is one the program serves itself, else the older choice between the file
// database and the server by the settings.

#include <string_view>

#include "platform/SqlDialect.h"

namespace zo {

// SQLite and PostgreSQL by the connection's engine; otherwise Access when the
// configuration code is "DEFAULT" (trimmed, any case) or the network driver
// name is exactly "ACCESS", else SQL Server.
TSqlEngine SpectrumDialect(TSqlEngine connectionEngine, std::string_view confCode, std::string_view driverName);

}  // namespace zo
