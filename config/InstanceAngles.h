#pragma once
// An instance's own copy of the configuration: the value of every global
// angle and the value number and text of every attribute, taken when the
// instance is initialised so that its geometry and photometry no longer
// depend on the live descriptor. Slots are numbered from 1 like the angles
// and attributes they belong to.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/LdsTables.h"
#include "config/ProjectStore.h"

namespace zo {

// Angle `index` of the instance. Outside 1..300 the error line goes to the
// engine log, text 9531 is shown, and the answer is 0 (nothing is stored).
double InstGetAngolo(const TLdsTables& tables, int index, const TInstanceRecord& instance);
void InstPutAngolo(const TLdsTables& tables, int index, TInstanceRecord& instance, double value);

// The value number and text of attribute `index`; -1 and empty outside the
// attributes of the descriptor, silently (the store ignores those).
bool InstGetAngleName(const TLdsTables& tables, int index, const TInstanceRecord& instance,
                      std::int32_t& valueIndex, std::string& text);
void InstPutAngleName(const TLdsTables& tables, int index, TInstanceRecord& instance, std::int32_t valueIndex,
                      std::string_view text);

// Every angle's current value (its first ACTON entry), or its default.
void SetInstanceAnglesFromCurrent(const TLdsTables& tables, TInstanceRecord& instance);
void SetInstanceAnglesFromDefault(const TLdsTables& tables, TInstanceRecord& instance);
void InitInstanceAngles(const TLdsTables& tables, TProjectStore& store, int index);

// Every attribute's current value and its number (FindAttribValue).
void SnapshotAttributeValues(const TLdsTables& tables, TInstanceRecord& instance);
void SnapshotInstanceValues(const TLdsTables& tables, TProjectStore& store, int index);

}  // namespace zo
