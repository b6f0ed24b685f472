// The component wrappers of the export: the log line each writes when the
// component fails, the level positions they keep, the rotation parameters
// they send and the turns recorded for light-emitting objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "export/DlxWrappers.h"
#include "export/ExportLog.h"
#include "export/UldRecorder.h"

namespace zo {
namespace {

// A data item whose every call is refused with a plain standard exception.
class TRefusingDataItem final : public IUldDataItem {
 public:
  void SetItemCaption(std::int32_t, const std::string&) override { Refuse(); }
  void SetItemName(const std::string&) override { Refuse(); }
  void AddLightObject(const std::shared_ptr<IUldLightEmittingObject>&) override { Refuse(); }
  void AddEmergencyObject(const std::shared_ptr<IUldLightEmittingObject>&) override { Refuse(); }
  void AddChildItem(const std::shared_ptr<IUldDataItem>&) override { Refuse(); }
  void LoadModel(const std::string&) override { Refuse(); }
  void EnableItemRotation(std::int32_t) override { Refuse(); }
  // The getters answer while the setters throw, so a wrapper that reads the current position or
  // rotation before changing it gets past the read and fails on the write.
  TUldVector GetItemPosition() const override { return {1, 2, 3}; }
  void SetItemPosition(const TUldVector&) override { Refuse(); }
  TUldVector GetItemRotation() const override { return {}; }
  void SetItemRotation(const TUldVector&) override { Refuse(); }
  void SetRotationRangeX(const TUldRotationParameters&) override { Refuse(); }
  void SetRotationRangeY(const TUldRotationParameters&) override { Refuse(); }
  void SetRotationRangeZ(const TUldRotationParameters&) override { Refuse(); }
  void CallSlot(int, std::optional<std::int32_t>) override { Refuse(); }

 private:
  // The text thrown here is what the tests expect to find after the wrapper's own prefix in the
  // log line.
  static void Refuse() { throw std::runtime_error("refused"); }
};

// Member order matters here. The log is built before the scope that installs it and destroyed
// after it, so the installed log is alive for as long as a wrapper can write to it. The recorder
// likewise exists before the two objects made from it.
class DlxWrappersTest : public ::testing::Test {
 protected:
  // Binary mode keeps the CR LF pairs in the given bytes as they are. The stream is a temporary,
  // closed at the end of its statement, so the file is complete when the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  test::TempFolder folder;
  TRecordingExportLog log;
  TScopedExportLog installed{log};
  TUldRecorder recorder;
  // As the recorder's first data item it appears in the journal as dataItem1, a name the rotation
  // test relies on.
  std::shared_ptr<IUldDataItem> item = recorder.NewDataItem();
  std::shared_ptr<IUldLightEmittingObject> light = recorder.NewLightEmittingObject();
};

TEST_F(DlxWrappersTest, FailedLoadsLogTheReasonAndTheFile) {
  const std::string missing = (folder.path() / "LAMP.m3d").string();
  EXPECT_FALSE(DLX_LoadModel3D(item, missing));
  // The third line of an EULUMDAT file must hold an integer, the symmetry, so these bytes open
  // normally and then fail while being parsed. That separates this case from the absent file
  // below.
  const std::string malformed = Write("SOURCE_1.LDT", "Zo demo\r\n1\r\nnot a number\r\n");
  EXPECT_FALSE(DLX_LoadFileLEO(light, malformed));
  const std::string absent = (folder.path() / "SOURCE_2.LDT").string();
  EXPECT_FALSE(DLX_LoadFileLEO(light, absent));

  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0], "DLX_LoadModel3D: cannot read the model file " + missing);
  // A find limited to position 0 is a prefix check. The line number and detail that follow are
  // left open, and only the path at the end is checked again.
  EXPECT_EQ(log.Lines()[1].rfind("DLX_LoadFileLEO: the photometry file is malformed: line ", 0), 0u)
      << log.Lines()[1];
  EXPECT_TRUE(log.Lines()[1].ends_with(" " + malformed));
  EXPECT_EQ(log.Lines()[2], "DLX_LoadFileLEO: cannot read the photometry file " + absent);

  const std::string model = Write("LAMP.m3d", "m3d");
  EXPECT_TRUE(DLX_LoadModel3D(item, model));
  // A successful load adds nothing, so the count stays at the three failures above.
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(DlxWrappersTest, EveryWrapperLogsItsOwnPrefixOnFailure) {
  const std::shared_ptr<IUldDataItem> refusing = std::make_shared<TRefusingDataItem>();
  TDlxLevels levels;
  TLeoList leos;
  const std::shared_ptr<IUldLightEmittingObject> none;
  double x = 0, y = 0, z = 0;
  EXPECT_FALSE(DLX_SetPositionDataItem(refusing, 1, 1, 1, 1, 1, 1, levels));
  EXPECT_FALSE(DLX_GetPositionDataItem(nullptr, x, y, z));
  EXPECT_FALSE(DLX_AddPositionDataItem(refusing, 1, 1, 1, 1, 1, 1, levels));
  EXPECT_FALSE(DLX_SetRotationDataItem(refusing, 1, 2, 3));
  EXPECT_FALSE(DLX_AddRotationDataItem(refusing, 1, 2, 3));
  EXPECT_FALSE(DLX_AddPositionLEO(none, 1, 1, 1, 1, 1, 1));
  EXPECT_FALSE(DLX_SetRotationLEO(none, 1, 2, 3, leos));
  EXPECT_FALSE(DLX_AddRotationLEO(none, 1, 2, 3, leos));
  // Axis 2 is accepted, so this failure comes from the item. The next call uses a working item
  // with axis 3 and fails on the axis itself.
  EXPECT_FALSE(DLX_ParametriRotazioneDataItem(refusing, 2, 0, -90, 90));
  EXPECT_FALSE(DLX_ParametriRotazioneDataItem(item, 3, 0, -90, 90));
  // Comparing the whole list also proves that each failed call writes exactly one line, in call
  // order.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "DLX_SetPositionDataItem: refused",
                             "DLX_GetPositionDataItem: no object",
                             "DLX_AddPositionDataItem: refused",
                             "DLX_SetRotationDataItem: refused",
                             "DLX_AddRotationDataItem: refused",
                             "DLX_AddPositionLEO: no object",
                             "DLX_SetRotationLEO: no object",
                             "DLX_AddRotationLEO: no object",
                             "DLX_ParametriRotazioneDataItem: refused",
                             "DLX_ParametriRotazioneDataItem: axis 3 outside 0..2",
                         }));
}

TEST_F(DlxWrappersTest, WithoutAnInstalledLogAFailureStillAnswersFalse) {
  // Takes out the log the fixture installed, so the failure and the clear below run with no log at
  // all. It is put back before the fixture's own scope ends.
  InstallExportLog(nullptr);
  EXPECT_FALSE(DLX_LoadModel3D(item, (folder.path() / "none.m3d").string()));
  ClearExportLog();
  InstallExportLog(&log);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(log.ClearCount(), 0);
}

TEST_F(DlxWrappersTest, PositionsAreScaledSummedAndKeptOnTheLevelsTheItemHeads) {
  TDlxLevels levels;
  // Levels 1 and 3 share the item and level 2 holds another, so the test shows that levels are
  // matched by their item and that more than one can match.
  levels.At(1).Item = item;
  levels.At(3).Item = item;
  levels.At(2).Item = recorder.NewDataItem();
  // Each coordinate is multiplied by its own factor: 100, 200, 300 become 0.1, 0.2, -0.3. The add
  // below contributes 50 * 0.001 = 0.05 to x alone, giving 0.15.
  ASSERT_TRUE(DLX_SetPositionDataItem(item, 100, 200, 300, 0.001, 0.001, -0.001, levels));
  ASSERT_TRUE(DLX_AddPositionDataItem(item, 50, 0, 0, 0.001, 1, 1, levels));
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(DLX_GetPositionDataItem(item, x, y, z));
  EXPECT_DOUBLE_EQ(x, 0.15);
  EXPECT_DOUBLE_EQ(y, 0.2);
  EXPECT_DOUBLE_EQ(z, -0.3);
  for (const int k : {1, 3}) {
    EXPECT_DOUBLE_EQ(levels.At(k).X, 0.15);
    EXPECT_DOUBLE_EQ(levels.At(k).Y, 0.2);
    EXPECT_DOUBLE_EQ(levels.At(k).Z, -0.3);
  }
  EXPECT_EQ(levels.At(2).X, 0);

  // A refused change leaves the levels as they were.
  levels.At(4).Item = std::make_shared<TRefusingDataItem>();
  // A marker value: a set that wrote the level despite the refusal would leave 1 here instead of
  // 7.
  levels.At(4).X = 7;
  EXPECT_FALSE(DLX_SetPositionDataItem(levels.At(4).Item, 1, 1, 1, 1, 1, 1, levels));
  EXPECT_FALSE(DLX_AddPositionDataItem(levels.At(4).Item, 1, 1, 1, 1, 1, 1, levels));
  EXPECT_EQ(levels.At(4).X, 7);
}

TEST_F(DlxWrappersTest, RotationParametersKeepTheLimitsWithinAHalfTurn) {
  // The limits may come in either order. They are sorted, then cut to -180..180, and the value is
  // tested against the cut range: 200 lies within 0..360 but outside 0..180, so the lower end 0 is
  // sent.
  struct TCase {
    int axis;
    double value, limit1, limit2;
    std::string call;
  };
  const std::vector<TCase> cases{
      {2, 45, 90, -270, "SetRotationRangeZ(true, -180, 90, 1, 45)"},
      // Outside the range sent: its lower end, never -270.
      {2, 120, 90, -270, "SetRotationRangeZ(true, -180, 90, 1, -180)"},
      {0, -30, -45, 45, "SetRotationRangeX(true, -45, 45, 1, -30)"},
      {1, 200, 360, 0, "SetRotationRangeY(true, 0, 180, 1, 0)"},
      {1, -10, 360, 0, "SetRotationRangeY(true, 0, 180, 1, 0)"},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(DLX_ParametriRotazioneDataItem(item, c.axis, c.value, c.limit1, c.limit2));
    const std::vector<std::string>& journal = recorder.Journal();
    // Guards the index below, since size() - 2 is unsigned and would wrap on a shorter journal.
    ASSERT_GE(journal.size(), 2u);
    // The journal grows over the cases, so only its last two calls belong to this one: rotation is
    // enabled first, then the range is sent.
    EXPECT_EQ(journal[journal.size() - 2], "dataItem1.EnableItemRotation(1)");
    EXPECT_EQ(journal.back(), "dataItem1." + c.call) << c.value << " in " << c.limit1 << ".." << c.limit2;
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DlxWrappersTest, LightTurnsAreSentAndRecordedOnTheEntry) {
  TLeoList leos;
  TLeoEntry& entry = RegisterLeo(leos, light, 4, 5);
  ASSERT_TRUE(DLX_SetRotationLEO(light, 90, 0, 0, leos));
  ASSERT_TRUE(DLX_AddRotationLEO(light, 0, 0, 90, leos));
  const TUldVector rotation = light->GetObjectRotation();
  // The object's angles are plain sums per axis, while the entry keeps the turns as a matrix,
  // where their order counts.
  EXPECT_EQ(rotation, (TUldVector{90, 0, 90}));

  // First about x, then about z: x goes to y, y to z.
  double px = 0, py = 0, pz = 0;
  // In the opposite order x would end on z instead of y, so this point tells the two orders apart.
  TransformPointXYZ(entry.Transform, 1, 0, 0, px, py, pz);
  EXPECT_NEAR(px, 0, 1e-12);
  EXPECT_NEAR(py, 1, 1e-12);
  EXPECT_NEAR(pz, 0, 1e-12);
  TransformPointXYZ(entry.Transform, 0, 1, 0, px, py, pz);
  EXPECT_NEAR(px, 0, 1e-12);
  EXPECT_NEAR(py, 0, 1e-12);
  EXPECT_NEAR(pz, 1, 1e-12);

  // Sent again from the entry: the angles of the recorded turns.
  TLeoEntry single;
  single.Object = light;
  // This entry is in no list. The one-argument overload works from the entry alone and recovers
  // the angles from its matrix, hence the tolerance.
  AccumulateLeoRotation(single, 0, 0, 30);
  ASSERT_TRUE(DLX_SetRotationLEO(single));
  const TUldVector sent = light->GetObjectRotation();
  EXPECT_NEAR(sent[0], 0, 1e-9);
  EXPECT_NEAR(sent[1], 0, 1e-9);
  EXPECT_NEAR(sent[2], 30, 1e-9);

  // An object without an entry is turned all the same.
  const std::shared_ptr<IUldLightEmittingObject> other = recorder.NewLightEmittingObject();
  ASSERT_TRUE(DLX_AddRotationLEO(other, 0, 15, 0, leos));
  EXPECT_EQ(other->GetObjectRotation(), (TUldVector{0, 15, 0}));
  // Turning an unregistered object does not register it.
  EXPECT_EQ(leos.Entries.size(), 1u);
}

TEST(ExportLogTest, LinesReachTheInstalledLogAndTheExtentFitsTheWidest) {
  TRecordingExportLog log;
  {
    TScopedExportLog installed(log);
    // Removed by the clear that follows, so only the second line remains. The line added after the
    // scope reaches no log.
    AddExportLogLine("first");
    ClearExportLog();
    AddExportLogLine("second");
  }
  AddExportLogLine("after the scope");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"second"});
  EXPECT_EQ(log.ClearCount(), 1);
  EXPECT_EQ(InstalledExportLog(), nullptr);

  const std::vector<int> widths{120, 300, 299};
  // The widest line plus 20: 300 + 20 = 320. With no lines the 20 remains.
  EXPECT_EQ(ExportLogExtent(widths), 320);
  EXPECT_EQ(ExportLogExtent({}), 20);
}

TEST(ExportObjectListsTest, EntriesAreFoundByTheirObjectAndKeepTheirTurns) {
  TUldRecorder recorder;
  const auto item = recorder.NewDataItem();
  const auto light = recorder.NewLightEmittingObject();
  TDataItemList items;
  TLeoList leos;
  RegisterDataItem(items, item, 1);
  // Registering the same object again updates its value from 1 to 2 instead of adding a second
  // entry.
  RegisterDataItem(items, item, 2);
  ASSERT_EQ(items.Entries.size(), 1u);
  EXPECT_EQ(FindDataItemEntry(items, item.get())->Value, 2);

  TLeoEntry& entry = RegisterLeo(leos, light, 1, 2);
  EXPECT_EQ(entry.Transform, IdentityMatrix4);
  AccumulateLeoRotation(entry, 0, 0, 90);
  // Grows the list between the two registrations of the light, so the address check below shows
  // that references to entries survive an insertion.
  RegisterLeo(leos, recorder.NewLightEmittingObject(), 0, 0);
  TLeoEntry& again = RegisterLeo(leos, light, 3, 4);
  EXPECT_EQ(&again, &entry);
  // Registering again replaces the two values but keeps the turns recorded so far.
  EXPECT_NE(again.Transform, IdentityMatrix4);
  EXPECT_EQ(again.Value1, 3);
  EXPECT_EQ(FindLeoEntry(leos, nullptr), nullptr);

  FreeDataItemList(items);
  FreeLeoList(leos);
  EXPECT_EQ(FindDataItemEntry(items, item.get()), nullptr);
  EXPECT_EQ(FindLeoEntry(leos, light.get()), nullptr);
  // Freeing the list released its share of the object, leaving the test's own pointer as the sole
  // owner.
  EXPECT_EQ(light.use_count(), 1);
}

}  // namespace
}  // namespace zo
