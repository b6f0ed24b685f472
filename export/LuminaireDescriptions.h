#pragma once
// The texts of an exported luminaire: its descriptions per language (the
// part list of a rule-managed descriptor, else the catalogue descriptions of
// its priced values) and the summary texts with their short titles.

#include <array>
#include <string>

namespace zo {

struct TExportContext;

// Fills DescriptionsSet, DescriptionDefault and Descriptions.
void CollectRuleDescriptions(TExportContext& context);

// The part list as one text per language 1..5 (entry 0 is language 1).
std::array<std::string, 5> BuildPartListTexts(TExportContext& context);

// Fills SummaryTexts and SummaryTitles, each text led by its description
// when the descriptions were gathered.
void BuildSummaryTexts(TExportContext& context);

}  // namespace zo
