/*
 * Reads and fills the angle and attribute slots an instance record carries. The accessors check a
 * 1-based number through AngleSlot or AttribSlot before turning it into an array position, and the
 * functions that copy a whole set loop over the descriptor and store through those accessors. A
 * refused angle number is logged and shown to the user, while a refused attribute number passes
 * silently.
 */
#include "config/InstanceAngles.h"

#include <string>

#include "app/EngineLog.h"
#include "app/modules/Texts.h"
#include "config/LdsLookups.h"

namespace zo {
namespace {

constexpr int kAngleOutOfRange = 9531;
constexpr std::size_t kValueTextLength = 255;

// The counters hold the next free number, so NextAngle 5 means angles 1 to 4.
int AngleCount(const TLdsTables& tables) { return tables.Counts.NextAngle - 1; }
int AttribCount(const TLdsTables& tables) { return tables.Counts.NextAttrib - 1; }

bool AngleSlot(const TLdsTables& tables, int index, const char* routine) {
  // The first test is about the descriptor, not this index: when it has more angles than the
  // record has slots, even index 1 is refused.
  if (AngleCount(tables) <= kMaxInstanceAngles && index >= 1 && index <= kMaxInstanceAngles) return true;
  LogProc(std::string(routine) + ": errore !! Richiesto angolo " + std::to_string(index));
  ShowPrompt(TextById(kAngleOutOfRange));
  return false;
}

// Every attribute the descriptor can hold has its slot.
bool AttribSlot(const TLdsTables& tables, int index) {
  return AttribCount(tables) <= kLdsMaxAttribs && index >= 1 && index <= kLdsMaxAttribs;
}

const double& FirstActonValue(const TLdsAngle& angle) { return angle.Actons[0].Angle; }

}  // namespace

double InstGetAngolo(const TLdsTables& tables, int index, const TInstanceRecord& instance) {
  if (!AngleSlot(tables, index, "InstGetAngolo")) return 0.0;
  return instance.AngleValues[static_cast<std::size_t>(index - 1)];
}

void InstPutAngolo(const TLdsTables& tables, int index, TInstanceRecord& instance, double value) {
  if (AngleSlot(tables, index, "InstPutAngolo")) instance.AngleValues[static_cast<std::size_t>(index - 1)] = value;
}

bool InstGetAngleName(const TLdsTables& tables, int index, const TInstanceRecord& instance,
                      std::int32_t& valueIndex, std::string& text) {
  // The result is true on both paths; an unusable number shows only in the -1 and the empty text.
  if (!AttribSlot(tables, index)) {
    valueIndex = -1;
    text.clear();
    return true;
  }
  valueIndex = instance.ValueIndexes[static_cast<std::size_t>(index - 1)];
  text = instance.ValueTexts[static_cast<std::size_t>(index - 1)];
  return true;
}

void InstPutAngleName(const TLdsTables& tables, int index, TInstanceRecord& instance, std::int32_t valueIndex,
                      std::string_view text) {
  if (!AttribSlot(tables, index)) return;
  instance.ValueIndexes[static_cast<std::size_t>(index - 1)] = valueIndex;
  // The stored text may be shorter than the live value, while the number SnapshotAttributeValues
  // passes in was looked up with the full text.
  instance.ValueTexts[static_cast<std::size_t>(index - 1)] = CutLdsText(text, kValueTextLength);
}

void SetInstanceAnglesFromCurrent(const TLdsTables& tables, TInstanceRecord& instance) {
  for (int a = 1; a <= AngleCount(tables); ++a) InstPutAngolo(tables, a, instance, FirstActonValue(tables.Angle(a)));
}

void SetInstanceAnglesFromDefault(const TLdsTables& tables, TInstanceRecord& instance) {
  for (int a = 1; a <= AngleCount(tables); ++a) InstPutAngolo(tables, a, instance, tables.Angle(a).Default);
}

void InitInstanceAngles(const TLdsTables& tables, TProjectStore& store, int index) {
  // An index for which the store gives no record is passed over without a message.
  if (TInstanceRecord* instance = store.GetInstance(index)) SetInstanceAnglesFromCurrent(tables, *instance);
}

void SnapshotAttributeValues(const TLdsTables& tables, TInstanceRecord& instance) {
  // The second bound only shortens the loop: with more attributes than slots, AttribSlot turns
  // every store away and the record keeps what it held.
  for (int a = 1; a <= AttribCount(tables) && a <= kLdsMaxAttribs; ++a) {
    const std::string& text = tables.Attrib(a).CurrentValue;
    InstPutAngleName(tables, a, instance, FindAttribValue(tables, a, text), text);
  }
}

void SnapshotInstanceValues(const TLdsTables& tables, TProjectStore& store, int index) {
  if (TInstanceRecord* instance = store.GetInstance(index)) SnapshotAttributeValues(tables, *instance);
}

}  // namespace zo
