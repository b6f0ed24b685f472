#pragma once
// The mounting flags of an exported luminaire: from keyword texts naming the
// descriptor or its catalogue category, the mounting attribute of a rule-based
// descriptor, the product's mounting types and the pole test, with a default
// by catalogue category. Also the keyword lists the object tree reads.

#include <cstdint>

namespace zo {

struct TExportContext;

// Fills CataloguePath, LuminaireCategory, LuminaireTypeText, KeywordsA and
// KeywordsB, and sends the flags to the luminaire (kept in MountingFlags).
// An error of the luminaire raises TUldError.
void SetMountingFlags(TExportContext& context);

// Whether a list-price attribute "PALO" names a pole: a value missing from
// the article table, or one of article type "TA09".
bool IsPoleLuminaire(TExportContext& context);

}  // namespace zo
