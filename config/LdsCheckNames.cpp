/*
 * Turns the names that the section readers left in the tables into record indexes, once the
 * sections have been read. Each check walks one kind of record from 1 up to its next free number
 * and stores the index it finds beside the name. The lookups answer 0 for an unknown name, so
 * where a name is required a zero is logged and ends the whole check. Indexes stored before a
 * failure stay in the tables.
 */
#include "config/LdsCheckNames.h"

#include <array>

#include "config/LdsLookups.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

constexpr int kMaxHierarchyDepth = 20;

// The gaps between the ranges count: 16 and 20 are codes, 17 to 19 are not, and neither is 30.
bool IsCodeNumber(std::int32_t n) {
  if ((n >= 0 && n <= 16) || (n >= 20 && n <= 29) || (n >= 31 && n <= 44) || (n >= 81 && n <= 88)) return true;
  for (std::int32_t code : {47, 48, 51, 56, 57, 58, 65, 67, 69, 70, 73, 74, 94, 701, 704, 706, 707, 714, 720, 729,
                            739, 740, 767})
    if (n == code) return true;
  return false;
}

// Answers false so that a check can log and give up in one return statement.
bool Fail(TLdsCompileState& state, const std::string& message) {
  state.LogDescError(message);
  return false;
}

bool CheckSources(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  for (int k = 1; k < t.Counts.NextSource; ++k) {
    TLdsSource& s = t.Source(k);
    s.Index = k;
    s.InsertIndex = FindInsert(t, s.Symbol);
    if (s.InsertIndex == 0)
      return Fail(state, "Il nome della sorgente " + s.Symbol + " non corrisponde ad uno dei simboli inseriti!");
    s.FotomIndex = FindFotom(t, s.FotomName);
    if (s.FotomIndex == 0) return Fail(state, "La fotometrica della sorgente " + s.Symbol + " non è definita!");
  }
  return true;
}

bool CheckHooks(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  for (int k = 1; k < t.Counts.NextHook; ++k) {
    TLdsHook& h = t.Hook(k);
    h.HookNumber = k;
    h.InsertIndex = FindInsert(t, h.Name);
    if (h.InsertIndex == 0)
      return Fail(state, "Il nome del gancio " + h.Name + " non corrisponde ad uno dei simboli inseriti!");
  }
  return true;
}

bool CheckFotoms(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  for (int k = 1; k < t.Counts.NextFotom; ++k) {
    TLdsFotom& f = t.Fotom(k);
    f.Index = k;
    for (std::size_t a = 0; a < static_cast<std::size_t>(f.AttribCount); ++a) {
      f.AttribIndexes[a] = FindAttrib(t, f.AttribNames[a]);
      if (f.AttribIndexes[a] == 0)
        return Fail(state, "La fotometrica " + f.Name + " dipende da un attributo non definito (" + f.AttribNames[a] +
                               ")");
    }
  }
  return true;
}

// Both header entries are cleared first so that 0 can mean "not found yet" and the first angle of
// a kind wins. With kinds 2, 1, 2 in records 1 to 3, the azimuth becomes 2 and the elevation 1;
// record 3 changes neither. A missing kind is no error and leaves 0.
void CheckAngles(TLdsTables& t) {
  t.Header.AzimuthAngle = 0;
  t.Header.ElevationAngle = 0;
  for (int k = 1; k < t.Counts.NextAngle; ++k) {
    TLdsAngle& a = t.Angle(k);
    a.Index = k;
    if (a.Kind == 1 && t.Header.AzimuthAngle == 0) t.Header.AzimuthAngle = k;
    if (a.Kind == 2 && t.Header.ElevationAngle == 0) t.Header.ElevationAngle = k;
  }
}

bool CheckInserts(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  for (int k = 1; k < t.Counts.NextInsert; ++k) {
    TLdsInsert& i = t.Insert(k);
    i.Index = k;
    i.ColorAttrib = i.ColorName.empty() ? 0 : FindAttrib(t, i.ColorName);
    // The attributes are searched before the fixed codes, so a text that is both resolves to the
    // attribute. A fixed code leaves ColorAttrib at 0, just as an empty colour does.
    if (i.ColorName.empty() || i.ColorAttrib != 0 || IsColorCode(i.ColorName)) continue;
    return Fail(state, "Il colore del simbolo " + i.Name + " non è valido o è condiz. da un attributo (" +
                           i.ColorName + ")" + " non definito!");
  }
  return true;
}

bool CheckAttribs(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  // Entry 0 stands for "outside every group"; a group opened at depth 20
  // would need a 22nd entry, so it is refused.
  std::array<int, kMaxHierarchyDepth + 1> stack;
  stack.fill(-1);
  int depth = 0;
  for (int k = 1; k < t.Counts.NextAttrib; ++k) {
    TLdsAttrib& a = t.Attrib(k);
    a.Index = k;
    a.ColorAttrib = FindAttrib(t, a.ColorName);
    if (a.ColorAttrib == 0)
      return Fail(state, "Il colore dell'attributo " + a.Name + " è condizionato da un attributo (" + a.ColorName +
                             ")" + " non definito!");
    // The parent is taken before the depth changes, so a group start gets the enclosing group and
    // a group end the group it closes. With a start at 3, a member at 4 and an end at 5, outside
    // other groups, the parents are -1, 3 and 3, and record 6 is back at -1.
    a.ParentAttrib = stack[static_cast<std::size_t>(depth)];
    if (a.Kind == kAttribGroupStart) {
      if (depth == kMaxHierarchyDepth)
        return Fail(state, "Gerarchia dell'attributo " + a.Name + " annidata oltre " +
                               std::to_string(kMaxHierarchyDepth) + " livelli!");
      stack[static_cast<std::size_t>(++depth)] = k;
    } else if (a.Kind == kAttribGroupEnd) {
      if (depth == 0) return Fail(state, "Fine gerarchia dell'attributo " + a.Name + " senza inizio!");
      --depth;
    }
    if (a.HasOnlyIf == 1) {
      a.OnlyIfAttrib = FindAttrib(t, a.OnlyIfName);
      if (a.OnlyIfAttrib == 0)
        return Fail(state, "L'attributo " + a.Name + " è condizionato da un attributo (" + a.OnlyIfName + ")" +
                               " non definito!");
    } else {
      a.OnlyIfAttrib = 0;
    }
  }
  return true;
}

}  // namespace

bool IsColorCode(std::string_view text) {
  if (text.size() != 3) return false;
  const std::optional<std::int32_t> number = ParseIntegerText(text);
  return number && IsCodeNumber(*number);
}

bool LdsCheckNames(TLdsCompileState& state) {
  if (!CheckSources(state) || !CheckHooks(state) || !CheckFotoms(state)) return false;
  CheckAngles(state.Tables);
  return CheckInserts(state) && CheckAttribs(state);
}

}  // namespace zo
