#pragma once
// The part list of the configured luminaire: one line per distinct part
// code, colour and lamp (and branch, with holders) of the active inserts,
// with summed quantities, and one line per distinct lamp ordered apart.
// It reads each insert's Active as the last scene rebuild left it and the
// lamp type of the last composition scan, so it is built after both.

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"

namespace zo {

struct Lds_partlist_item {
  std::string Code;  // empty on a lamp line
  std::string Color;
  std::string Lamp;
  std::string Text;          // always empty
  std::string ComposedCode;  // the sort key of the list
  std::string Key;           // the merge key
  double Spare = 0.0;
  double Qty = 0.0;
  std::string Holder1;  // empty on a lamp line
  std::int32_t Holder2 = 0;
  std::int32_t InsertNumber = 0;
};

using TPartList = std::vector<Lds_partlist_item>;

// A line filled from insert i (code, colour, lamp, quantity, holders); an
// empty line for i of 0 or less. ELdsRangeError past the insert table.
Lds_partlist_item NewPartListItem(const TLdsTables& tables, int i);

// -1, 0 or 1 as the composed codes compare by code unit, case included.
int ComparePartListItems(const Lds_partlist_item& first, const Lds_partlist_item& second);

// Replaces the list with the part list, sorted by composed code; with
// holders the lines of one branch (Holder2) stay apart and lead their
// composed codes. True when the list has a line.
bool BuildPartList(TConfigEngine& engine, TPartList& list, bool includeHolders);

}  // namespace zo
