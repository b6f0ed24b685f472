#pragma once
// The workstation record: the row of table CONFIGUR (local database, alias
// FOTOLOC) whose "Codice configurazione" is the configuration code of the
// settings. It names the folders the workstation works in. Under the shared
// set-up (code "DEFAULT" with a main folder in the settings) the program
// writes the row itself before reading it.

#include <memory>
#include <string>

namespace zo {

class TDataLayer;
class TR8Table;
struct TAppSettings;

// Loads the record into the settings (descriptor folder and workstation
// folders); true when the row was found and every column read exists. A
// missing row shows prompt 15200. The caller shows text 703 on false. When
// the table cannot be opened (the local database is out of reach) under the
// shared set-up, the folders of the row it would have written are used.
bool LoadWorkstationConfiguration(TDataLayer& layer, TAppSettings& settings);

// Keys the table on "Codice configurazione" and finds the code; when it is
// missing shows prompt 15200 and answers false.
bool LocateConfigurationRecord(TR8Table& table, const std::string& confCode);

}  // namespace zo
