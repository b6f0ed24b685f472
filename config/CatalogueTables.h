#pragma once
// The catalogue tables whose rows describe attribute values: bodies, lamps
// and colours of the network database, and the user's own bodies and lamps.
// The photometric data module owns and opens them; a table that is absent or
// not open is read as one without rows.

namespace zo {

class TR8Table;

struct TCatalogueTables {
  TR8Table* Bodies = nullptr;      // "CORPI.DB", key "Corpo", with "DatiTecnici"
  TR8Table* Lamps = nullptr;       // "LAMPADE.DB", key "Lampada"
  TR8Table* Colours = nullptr;     // "Colori.DB", key "Colore"
  TR8Table* UserBodies = nullptr;  // "Foutcorp.db", key "Corpo"
  TR8Table* UserLamps = nullptr;   // "Foutlamp.db", key "Lampada"
};

}  // namespace zo
