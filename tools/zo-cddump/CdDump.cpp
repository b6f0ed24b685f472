// zo-cddump FILE.cd: prints a compiled descriptor, one line per counter and
// per record in use.
//
// The ten counters come first, one line each: "counter NAME VALUE" in file
// order. Then, each line starting with the record kind and its number:
//   header   name= date= description= center= visualize= azimuth= elevation=
//            type= drawings= stock= tdescription= inspoint= commit= state=
//            relux= rulebased=
//   source N symbol= insert= position= active= flux= extra= fotom= fotomindex=
//            tuple= second= hookbound=
//   hook N   name= insert= point1= point2= vector1= vector2= number2= kind=
//            node= value= size= ref= length=
//   fotom N  name= default= current= resolved= description= tdescription=
//            attribs=NAME:INDEX,... tuples= hookbound=
//   tuple N.K codes=C,... file= factors=F1,F2,F3        (K = 1 .. tuples of N)
//   attrib N name= kind= listino= description= query= priority= tdescription=
//            color= colorattrib= parent= default= current= first= count=
//            constraints= condblock= position= w= flags= noquery= colorvalue=
//            onlyif= onlyifattrib= onlyifvalues= hasonlyif= available= min= max=
//            hookbound= displaytexts= check=
//   value N  text= display= flag=
//   condblock N attrib= entries=
//   cond N.K value= attrib= values=                     (K = 1 .. entries of N)
//   insert N file= name= description= tdescription= position= scale=
//            rotations=ANGLE:AXIS:P;... color= colorattrib= condset= conds=
//            logic= listino= drawing= flags= level= code= lamp= partcolor=
//            holder1= holder2= holder3= qty= dimension= center= hookbound=
//            active=
//   condins N conds=ATTRIB:"VALUES";...                 (the five conditions)
//   angle N  name= description= query= tdescription= default= range=MIN,MAX
//            map=MIN,MAX kind= actons=TARGET:VALUE:AXIS:P:FACTOR;...
//   drawing N primitives=KIND:FACE:P1,P2,P3:O1,O2,O3:R1,R2,R3;...
// Texts are in double quotes, UTF-8, with \" and \\ escaped; numbers in
// their shortest exact decimal form; a point is x,y,z. Only the rotations,
// ACTON entries and primitives in use are listed. A file the engine would
// refuse is reported on standard error with the reason, and nothing is
// printed. Exit code 0, or 1 when the file cannot be read or is refused.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/LdsCdFile.h"
#include "config/LdsTables.h"

namespace zo {
namespace {

std::string Num(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

template <std::integral T>
std::string Num(T value) {
  return std::to_string(value);
}

std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Point(const TPoint3D& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }

template <typename T>
std::string List(const T& values, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text += (k ? "," : "") + Num(values[k]);
  return text;
}

std::string Rotation(const TLdsRotation& r) {
  return Num(r.Angle) + ":" + Num(std::int64_t{r.Axis}) + ":" + Point(r.Point);
}

void DumpHeader(const TLdsHeader& h, std::ostream& out) {
  out << "header name=" << Quote(h.Name) << " date=" << Num(h.Date) << " description=" << Quote(h.Description)
      << " center=" << Point(h.Center) << " visualize=" << List(h.Visualize, 6) << " azimuth=" << h.AzimuthAngle
      << " elevation=" << h.ElevationAngle << " type=" << int{h.AggregateType} << " drawings=" << h.DrawingCount
      << " stock=" << int{h.StockType} << " tdescription=" << h.TDescription << " inspoint=" << int{h.InsPointType}
      << " commit=" << h.CommitValue << " state=" << h.StateFlags << " relux=" << Quote(h.ReluxTransform)
      << " rulebased=" << int{h.RuleBased} << "\n";
}

void DumpSource(int k, const TLdsSource& s, std::ostream& out) {
  out << "source " << k << " symbol=" << Quote(s.Symbol) << " insert=" << s.InsertIndex
      << " position=" << Point(s.Position) << " active=" << int{s.Active} << " flux=" << Point(s.FluxDirection)
      << " extra=" << Num(s.DirectionExtra) << " fotom=" << Quote(s.FotomName) << " fotomindex=" << s.FotomIndex
      << " tuple=" << s.TupleNumber << " second=" << List(s.SecondDirection, 3) << " hookbound=" << int{s.HookBound}
      << "\n";
}

void DumpHook(int k, const TLdsHook& h, std::ostream& out) {
  out << "hook " << k << " name=" << Quote(h.Name) << " insert=" << h.InsertIndex << " point1=" << Point(h.Point1)
      << " point2=" << Point(h.Point2) << " vector1=" << Point(h.Vector1) << " vector2=" << Point(h.Vector2)
      << " number2=" << h.HookNumber2 << " kind=" << h.Kind << " node=" << Quote(h.NodeName)
      << " value=" << h.NodeValue << " size=" << Num(h.Size) << " ref=" << h.NodeRef << " length=" << Num(h.Length)
      << "\n";
}

void DumpFotom(int k, const TLdsFotom& f, std::ostream& out) {
  std::string attribs;
  for (std::int32_t a = 0; a < f.AttribCount; ++a)
    attribs += (a ? "," : "") + f.AttribNames[static_cast<std::size_t>(a)] + ":" +
               Num(std::int64_t{f.AttribIndexes[static_cast<std::size_t>(a)]});
  out << "fotom " << k << " name=" << Quote(f.Name) << " default=" << Quote(f.DefaultFile)
      << " current=" << Quote(f.CurrentFile) << " resolved=" << int{f.Resolved}
      << " description=" << Quote(f.Description) << " tdescription=" << f.TDescription << " attribs=" << attribs
      << " tuples=" << f.TupleCount << " hookbound=" << int{f.HookBound} << "\n";
  for (std::int32_t t = 0; t < f.TupleCount; ++t) {
    const TLdsTuple& tuple = f.Tuples[static_cast<std::size_t>(t)];
    out << "tuple " << k << "." << t + 1 << " codes=" << List(tuple.Codes, static_cast<std::size_t>(f.AttribCount))
        << " file=" << Quote(tuple.FileName) << " factors=" << Num(tuple.Factor1) << "," << Num(tuple.Factor2) << ","
        << Num(tuple.Factor3) << "\n";
  }
}

void DumpAttrib(int k, const TLdsAttrib& a, std::ostream& out) {
  out << "attrib " << k << " name=" << Quote(a.Name) << " kind=" << int{a.Kind} << " listino=" << int{a.ListinoKind}
      << " description=" << Quote(a.Description) << " query=" << Quote(a.Query) << " priority=" << a.Priority
      << " tdescription=" << a.TDescription << " color=" << Quote(a.ColorName) << " colorattrib=" << a.ColorAttrib
      << " parent=" << a.ParentAttrib << " default=" << Quote(a.Default) << " current=" << Quote(a.CurrentValue)
      << " first=" << a.FirstValue << " count=" << a.ValueCount << " constraints=" << int{a.HasConstraints}
      << " condblock=" << a.CondBlock << " position=" << Point(a.Position) << " w=" << Num(double{a.PositionW})
      << " flags=" << a.Flags << " noquery=" << int{a.NoQuery} << " colorvalue=" << a.ColorValue
      << " onlyif=" << Quote(a.OnlyIfName) << " onlyifattrib=" << a.OnlyIfAttrib
      << " onlyifvalues=" << Quote(a.OnlyIfValues) << " hasonlyif=" << int{a.HasOnlyIf}
      << " available=" << int{a.Available} << " min=" << Num(a.MinValue) << " max=" << Num(a.MaxValue)
      << " hookbound=" << int{a.HookBound} << " displaytexts=" << int{a.HasDisplayTexts} << " check=" << a.CheckResult
      << "\n";
}

void DumpInsert(int k, const TLdsInsert& i, std::ostream& out) {
  std::string rotations;
  for (std::int32_t r = 1; r < i.RotationCount && r <= kLdsMaxRotations; ++r)
    rotations += (r > 1 ? ";" : "") + Rotation(i.Rotations[static_cast<std::size_t>(r - 1)]);
  out << "insert " << k << " file=" << Quote(i.FileName) << " name=" << Quote(i.Name)
      << " description=" << Quote(i.Description) << " tdescription=" << i.TDescription
      << " position=" << Point(i.Position) << " scale=" << Point(i.Scale) << " rotations=" << rotations
      << " color=" << Quote(i.ColorName) << " colorattrib=" << i.ColorAttrib << " condset=" << i.CondSet
      << " conds=" << i.CondCount << " logic=" << int{i.CondLogic} << " listino=" << int{i.Listino}
      << " drawing=" << i.DrawingIndex << " flags=" << i.Flags << " level=" << int{i.Level}
      << " code=" << Quote(i.Code) << " lamp=" << Quote(i.Lamp) << " partcolor=" << Quote(i.Color)
      << " holder1=" << Quote(i.Holder1) << " holder2=" << i.Holder2 << " holder3=" << i.Holder3
      << " qty=" << Num(i.Qty) << " dimension=" << Point(i.Dimension) << " center=" << Point(i.Center)
      << " hookbound=" << int{i.HookBound} << " active=" << int{i.Active} << "\n";
}

void DumpAngle(int k, const TLdsAngle& a, std::ostream& out) {
  std::string actons;
  for (std::int32_t j = 1; j < a.ActonCount && j <= kLdsMaxActons; ++j) {
    const std::size_t at = static_cast<std::size_t>(j - 1);
    actons += (j > 1 ? ";" : "") + Num(std::int64_t{a.Targets[at]}) + ":" + Rotation(a.Actons[at]) + ":" +
              Num(a.Factors[at]);
  }
  out << "angle " << k << " name=" << Quote(a.Name) << " description=" << Quote(a.Description)
      << " query=" << Quote(a.Query) << " tdescription=" << a.TDescription << " default=" << Num(a.Default)
      << " range=" << Num(a.RangeMin) << "," << Num(a.RangeMax) << " map=" << Num(a.MapMin) << "," << Num(a.MapMax)
      << " kind=" << int{a.Kind} << " actons=" << actons << "\n";
}

void DumpDrawing(int k, const TLdsDrawing& d, std::ostream& out) {
  std::string primitives;
  for (std::int32_t p = 0; p < d.PrimitiveCount; ++p) {
    const TLdsPrimitive& primitive = d.Primitives[static_cast<std::size_t>(p)];
    primitives += (p ? ";" : "") + Num(std::int64_t{primitive.Kind}) + ":" + Num(std::int64_t{primitive.Face}) + ":" +
                  List(primitive.Params, 3) + ":" + List(primitive.Offset, 3) + ":" + List(primitive.Rotations, 3);
  }
  out << "drawing " << k << " primitives=" << primitives << "\n";
}

void Dump(const TLdsTables& t, std::ostream& out) {
  const TLdsCounts& c = t.Counts;
  const std::pair<const char*, std::int32_t> counters[] = {
      {"SymbolSections", c.SymbolSections}, {"NextFotom", c.NextFotom},           {"NextSource", c.NextSource},
      {"NextHook", c.NextHook},             {"NextAttrib", c.NextAttrib},         {"NextValue", c.NextValue},
      {"CondBlocksUsed", c.CondBlocksUsed}, {"NextInsert", c.NextInsert},         {"NextInsertCond", c.NextInsertCond},
      {"NextAngle", c.NextAngle}};
  for (const auto& [name, value] : counters) out << "counter " << name << " " << value << "\n";
  DumpHeader(t.Header, out);
  for (int k = 1; k < c.NextSource; ++k) DumpSource(k, t.Source(k), out);
  for (int k = 1; k < c.NextHook; ++k) DumpHook(k, t.Hook(k), out);
  for (int k = 1; k < c.NextFotom; ++k) DumpFotom(k, t.Fotom(k), out);
  for (int k = 1; k < c.NextAttrib; ++k) DumpAttrib(k, t.Attrib(k), out);
  for (int k = 1; k < c.NextValue; ++k) {
    const TLdsValue& v = t.Value(k);
    out << "value " << k << " text=" << Quote(v.Text) << " display=" << Quote(v.DisplayText)
        << " flag=" << int{v.Flag} << "\n";
  }
  for (int k = 1; k <= c.CondBlocksUsed; ++k) {
    const TLdsValueCondBlock& b = t.CondBlock(k);
    out << "condblock " << k << " attrib=" << b.Attrib << " entries=" << b.EntryCount << "\n";
    for (int e = 1; e <= b.EntryCount; ++e) {
      const TLdsValueCond& entry = b.Entries[static_cast<std::size_t>(e - 1)];
      out << "cond " << k << "." << e << " value=" << entry.Value << " attrib=" << entry.CondAttrib
          << " values=" << Quote(entry.Values) << "\n";
    }
  }
  for (int k = 1; k < c.NextInsert; ++k) DumpInsert(k, t.Insert(k), out);
  for (int k = 1; k < c.NextInsertCond; ++k) {
    std::string conds;
    for (std::size_t n = 0; n < kLdsMaxInsertCondCount; ++n) {
      const TLdsInsertCondition& condition = t.InsertCond(k).Conds[n];
      conds += (n ? ";" : "") + Num(std::int64_t{condition.Attrib}) + ":" + Quote(condition.Values);
    }
    out << "condins " << k << " conds=" << conds << "\n";
  }
  for (int k = 1; k < c.NextAngle; ++k) DumpAngle(k, t.Angle(k), out);
  for (int k = 1; k <= t.Header.DrawingCount; ++k) DumpDrawing(k, t.Drawing(k), out);
}

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zo-cddump FILE.cd\n";
    return 1;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "zo-cddump: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto tables = std::make_unique<zo::TLdsTables>();
  std::string error;
  if (!zo::InstallCdImage(bytes, *tables, error)) {
    std::cerr << "zo-cddump: " << argv[1] << " refused: " << error << "\n";
    return 1;
  }
  std::ostringstream out;
  zo::Dump(*tables, out);
  std::cout << out.str();
  return 0;
}
