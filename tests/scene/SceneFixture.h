#pragma once
// A scene over a private folder: compiled drawings written there record by
// record or compiled from small DXF texts, the engine log captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/AppSettings.h"
#include "drawing/DxfTestFiles.h"
#include "drawing/LogCapture.h"
#include "scene/OJO.h"

namespace zo::test {

inline TCxfRecord LineRecord(std::int32_t layer, const TPoint3D& a, const TPoint3D& b) {
  TCxfRecord record(TCxfRecordType::Line, layer);
  record.PutPoint(cxf::kPoint1, a);
  record.PutPoint(cxf::kPoint2, b);
  return record;
}

inline TCxfRecord FaceRecord(std::int32_t layer, const TPoint3D& a, const TPoint3D& b, const TPoint3D& c,
                             const TPoint3D& d, std::int32_t trueColour = -1) {
  TCxfRecord record(TCxfRecordType::Face, layer);
  record.PutPoint(cxf::kPoint1, a);
  record.PutPoint(cxf::kPoint2, b);
  record.PutPoint(cxf::kPoint3, c);
  record.PutPoint(cxf::kPoint4, d);
  record.PutInt32(cxf::kFaceEnd, trueColour);
  return record;
}

inline TCxfRecord ExtentsRecord(const TPoint3D& low, const TPoint3D& high) {
  TCxfRecord record(TCxfRecordType::Extents, -1);
  record.PutPoint(cxf::kPoint1, low);
  record.PutPoint(cxf::kPoint2, high);
  return record;
}

inline TCxfRecord LayerRecord(std::int32_t layer, const std::string& name, std::int32_t colour = 7,
                              std::uint8_t frozen = 0) {
  TCxfRecord record(TCxfRecordType::Layer, layer);
  record.PutInt32(cxf::kLayerColour, colour);
  record.PutInt32(cxf::kLayerLineType, 1);
  record.PutByte(cxf::kLayerFrozen, frozen);
  record.PutShortString(cxf::kLayerName, cxf::kLayerNameLength, name);
  return record;
}

inline TCxfRecord ColourRecord(std::int32_t colour) {
  TCxfRecord record(TCxfRecordType::Colour, -1);
  record.PutInt32(cxf::kValue, colour);
  return record;
}

// Row-vector placement: turn about Z, then move.
inline TMatrix4 TurnAndMove(double degrees, const TPoint3D& move) {
  TMatrix4 turn, shift, placement;
  RotationMatrixZ(turn, degrees);
  TranslationMatrix(move, shift);
  MatrixMultiply(turn, shift, placement);
  return placement;
}

// The settings record is shared by the run: each test puts it back.
class SettingsKeeper {
 public:
  SettingsKeeper() : saved_(AppSettings()) {}
  ~SettingsKeeper() { AppSettings() = saved_; }
  SettingsKeeper(const SettingsKeeper&) = delete;
  SettingsKeeper& operator=(const SettingsKeeper&) = delete;

 private:
  TAppSettings saved_;
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() { std::filesystem::create_directories(folder.path() / "tmp"); }

  std::string Folder() const { return folder.path().string() + "/"; }

  // Writes NAME.cxf from the records, then `extra` raw bytes.
  void WriteCxf(const std::string& name, const std::vector<TCxfRecord>& records, const std::string& extra = "") {
    std::ofstream file(folder.path() / (name + ".cxf"), std::ios::binary);
    for (const TCxfRecord& record : records) {
      file.write(reinterpret_cast<const char*>(record.Bytes().data()), kCxfRecordSize);
    }
    file << extra;
  }

  void CopyFixture(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(ZO_TEST_DATA_DIR) / "scene" / name, folder.path() / name);
  }

  TDrawingRequest RequestFor(const std::string& name) const {
    TDrawingRequest request;
    request.DxfFolder = Folder();
    request.CxfFolder = Folder();
    request.FileName = name;
    request.ZoomAll = false;
    return request;
  }

  // Attaches a usable panel size so that the queries that need a ready scene
  // answer.
  void MakeUsable() { scene.AttachGlPanel(nullptr, {}, 400, 300, false); }

  TempFolder folder;
  LogCapture log;
  TDxfCompiler compiler{folder.path().string() + "/tmp/"};
  TOJO scene{compiler, nullptr};
};

}  // namespace zo::test
