#pragma once
// The EULUMDAT files of the configured luminaire's light sources, one
// "SOURCE_n.LDT" per exported source in the temporary folder: which curve,
// lamp, product codes and coefficients each source uses, and the totals of
// all sources. The outcome is in the context (Sources, Lamps, SourceCount,
// BodyCoefficient and the total texts); a file that cannot be written leaves
// its source with the figures the writer returned and no file.

#include <string>
#include <vector>

namespace zo {

struct TExportContext;

inline constexpr int kAllSources = -1;

// Numbers the active sources 1, 2, ... in descriptor order and writes the
// file of each, or with a descriptor source number only that source's file
// (under the number it has among all sources; the totals stay).
void WriteSourceEulumdatFiles(TExportContext& context, int source = kAllSources);

// Adds the value of a list-price attribute whose name holds "APPARECC" and
// whose value has four characters, once per attribute.
void AddDeviceCode(TExportContext& context, int attribute, std::vector<int>& used, std::vector<std::string>& codes);

// The product codes of the source's insert: its CODE alone for a photometry
// chosen by tuple rule, else the four-character list-price values of the
// insert's conditions that hold.
void CollectInsertCodes(TExportContext& context, int source, int insert, std::vector<int>& used,
                        std::vector<std::string>& codes);

}  // namespace zo
