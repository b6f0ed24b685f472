#pragma once
// The compiled descriptor (.cd): an image of the descriptor tables beside
// each .lds, reused while its time is that of the .lds (to the second, in the
// same year), with a local copy per workstation in the folder "Lds/" beside
// the temporary folder. Layout (all little-endian; record layouts in
// CdLayout.h): the ten counters, the header, then the records in use of the
// sources, hooks, photometries, attributes, values, value-condition blocks,
// inserts, insert-condition sets, angles and drawings, nothing after them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigEngine.h"

namespace zo {

// The folder and name of the path with the extension ".cd", resp. ".lds".
std::string LdsCdName(std::string_view path);
std::string LdsSourceName(std::string_view path);

// Writes the tables to LdsCdName(path), replacing the file. Tables whose
// counters lie outside the format are not written.
[[nodiscard]] bool LdsWriteCd(const TLdsTables& tables, std::string_view path);

// Loads the tables from the current .cd of the path (or its local copy),
// then runs the composition start-up; the local copy is refreshed after a
// read of the shared file. A missing or stale .cd answers false quietly; a
// file that is truncated, too long or holds a counter or record number
// outside the tables is refused with a log line. Either way the tables are
// left as they were.
[[nodiscard]] bool LdsReadCd(TConfigEngine& engine, std::string_view path);

// The whole image of the tables in the file layout.
std::vector<std::uint8_t> EncodeCdImage(const TLdsTables& tables);

// Checks a file image and, when it is sound, copies it into the tables.
// False with the reason in `error` otherwise; the tables are then unchanged.
[[nodiscard]] bool InstallCdImage(const std::vector<std::uint8_t>& bytes, TLdsTables& tables, std::string& error);

// The .cd is current for the .lds: both exist, their times fall in the same
// year and the .lds is 0 or 1 whole second newer.
bool LdsCdIsCurrent(std::string_view path);

// The local descriptor folder for that temporary folder, created when
// missing: its parent + "Lds/". Empty when the temporary folder is empty or
// the folder cannot be made.
std::string LdsLocalFolder(std::string_view tempFolder);

// Both files exist and A was written at or after B (to the millisecond).
bool LdsCopyIsNotOlder(std::string_view a, std::string_view b);
// Both files exist with equal write times and sizes.
bool LdsCopyMatches(std::string_view a, std::string_view b);
// The target takes the source's write time at two-second resolution.
void LdsCopyFileDate(std::string_view source, std::string_view target);
// The .cd of the path takes the write time of its .lds at two-second
// resolution (as a DOS file time), when both exist.
void LdsStampCdDate(std::string_view path);

}  // namespace zo
