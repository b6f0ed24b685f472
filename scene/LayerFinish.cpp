/*
 * Finds the finish of a layer by walking the layer rows of that name and looking up each row's
 * finish id in the colour set. Both searches need their own index order, so the sets are switched
 * to it for the search and guard objects put the earlier orders back on every way out. Any
 * standard exception on the way is turned into "no finish".
 */
#include "scene/LayerFinish.h"

#include <algorithm>
#include <exception>

#include "app/TokenParsing.h"
#include "platform/Cp1252.h"
#include "platform/TextCompare.h"

namespace zo {
namespace {

// Puts back the index order a data set had.
class TIndexKeeper {
 public:
  explicit TIndexKeeper(TMemTable& table)
      : table_(table), fieldNames_(table.IndexFieldNames()), indexName_(table.IndexName()) {}
  // An exception leaving a destructor would end the process, so a failure to restore is swallowed
  // here.
  ~TIndexKeeper() {
    try {
      // A named index takes precedence; the field list is set when there was no name, even if that
      // list is empty.
      if (!indexName_.empty()) {
        table_.SetIndexName(indexName_);
      } else {
        table_.SetIndexFieldNames(fieldNames_);
      }
    } catch (const std::exception&) {
      // The order the set had before cannot be refused back.
    }
  }
  TIndexKeeper(const TIndexKeeper&) = delete;
  TIndexKeeper& operator=(const TIndexKeeper&) = delete;

 private:
  TMemTable& table_;
  std::string fieldNames_;
  std::string indexName_;
};

std::uint8_t ColourByte(const TMemTable& table, const char* field) {
  // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(table.FieldByName(field).AsInteger(), 0, 255));
}

TLayerFinish FinishOfRow(const TMemTable& colours) {
  TLayerFinish finish;
  finish.Colour = {ColourByte(colours, "COL_ColR"), ColourByte(colours, "COL_ColG"),
                   ColourByte(colours, "COL_ColB"), ColourByte(colours, "COL_ColA")};
  finish.FinishCode = Utf8Substr(colours.FieldByName("COL_Finitura").AsString(), 0, 4);
  finish.ColourCode = Utf8Substr(colours.FieldByName("COL_Colore").AsString(), 0, 4);
  finish.TextureFile = Utf8Substr(colours.FieldByName("COL_TextureFile").AsString(), 0, 20);
  finish.AcadColourName = Utf8Substr(colours.FieldByName("COL_NomeAcad").AsString(), 0, 32);
  finish.TextureSizeX = colours.FieldByName("COL_DimX").AsFloat();
  finish.TextureSizeY = colours.FieldByName("COL_DimY").AsFloat();
  return finish;
}

std::optional<TLayerFinish> Search(TMemTable& colours, TMemTable& layers, std::string_view layerName) {
  colours.SetIndexFieldNames("COL_Id");
  layers.SetIndexFieldNames("PIA_Nome;PIA_IdFinCol");
  std::string key(layerName);
  UpperCaseAscii(key);
  // The key gives just the first of the two index fields, to reach the start of the name's rows
  // whatever their finish ids.
  if (!layers.FindNearest({TVariant(key)})) return std::nullopt;
  for (; !layers.Eof(); layers.Next()) {
    // The index keeps rows of one name together, so the first other name ends the walk.
    if (CompareText(layers.FieldByName("PIA_Nome").AsString(), layerName, true) != 0) break;
    // A row whose finish id is unknown is passed over: with ids 3 and 7 and only 7 among the
    // colours, 7 is returned.
    if (colours.FindKey({layers.FieldByName("PIA_IdFinCol").Value()})) return FinishOfRow(colours);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TLayerFinish> FindLayerFinish(const TLayerFinishSets& sets, std::string_view layerName) {
  if (!sets.FinishColours || !sets.LayerFinishes) return std::nullopt;
  TMemTable& colours = *sets.FinishColours;
  TMemTable& layers = *sets.LayerFinishes;
  if (!colours.Active() || !layers.Active()) return std::nullopt;
  // Made before the first index change and outside the try block, so they also restore after an
  // exception.
  const TIndexKeeper keepColours(colours);
  const TIndexKeeper keepLayers(layers);
  try {
    return Search(colours, layers, layerName);
  } catch (const std::exception&) {
    // A set without the expected fields holds no finishes.
    return std::nullopt;
  }
}

}  // namespace zo
