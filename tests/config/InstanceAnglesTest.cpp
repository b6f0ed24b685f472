/*
 * Checks how an instance record keeps its own copy of a descriptor's angles and attribute values.
 * The fixture supplies allocated tables, a builder and an empty record; values are copied into the
 * record in bulk or one at a time, then read back through the accessors or straight from its
 * arrays. Angle and attribute numbers start at 1 and the arrays at 0, so number n sits in slot n -
 * 1.
 */
#include "config/InstanceAngles.h"

#include <gtest/gtest.h>

#include <string>

#include "DescriptorBuilder.h"
#include "app/RecordingUserInterface.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

class InstanceAngles : public ::testing::Test {
 protected:
  TLdsTables& T() { return engine_.Tables(); }

  test::AllocatedEngine engine_;
  test::DescriptorBuilder build_{engine_};
  TInstanceRecord instance_;
};

TEST_F(InstanceAngles, TakeTheCurrentValuesOrTheDefaults) {
  const int tilt = build_.Angle("TILT", 0, 90, 0, 90);
  const int turn = build_.Angle("TURN", 0, 360, 0, 360);
  const int body = build_.Insert("BODY");
  build_.Acton(tilt, body, 0, {}, 1.0, 30.0);
  build_.Acton(tilt, body, 1, {}, 1.0, 45.0);  // the first entry holds the value
  build_.Acton(turn, body, 2, {}, 1.0, 120.0);
  // The defaults differ from the current values 30 and 120, so the two ways of filling the record
  // cannot be confused.
  T().Angle(tilt).Default = 10.0;
  T().Angle(turn).Default = 20.0;

  SetInstanceAnglesFromCurrent(T(), instance_);
  EXPECT_EQ(InstGetAngolo(T(), tilt, instance_), 30.0);
  EXPECT_EQ(InstGetAngolo(T(), turn, instance_), 120.0);
  SetInstanceAnglesFromDefault(T(), instance_);
  EXPECT_EQ(InstGetAngolo(T(), tilt, instance_), 10.0);
  EXPECT_EQ(InstGetAngolo(T(), turn, instance_), 20.0);

  TProjectStore store;
  InitInstanceAngles(T(), store, kSideWorkInstance);
  // Slot 1 belongs to TURN, angle number 2; 120 rather than 20 shows that the stored instance
  // starts from the current values.
  EXPECT_EQ(store.GetInstance(kSideWorkInstance)->AngleValues[1], 120.0);
  InitInstanceAngles(T(), store, 4);  // no such instance: nothing happens
}

TEST_F(InstanceAngles, AnAngleBeyondTheSlotsIsLoggedAndRefused) {
  test::LogCapture log;
  test::RecordingUserInterface ui;
  // Angle 300 uses slot 299 and is the last one accepted; 301 already reads as 0.
  instance_.AngleValues[299] = 5.0;
  EXPECT_EQ(InstGetAngolo(T(), 300, instance_), 5.0);
  EXPECT_EQ(InstGetAngolo(T(), 301, instance_), 0.0);
  InstPutAngolo(T(), 301, instance_, 7.0);
  InstPutAngolo(T(), 0, instance_, 7.0);
  EXPECT_EQ(log.LinesWith("errore !! Richiesto angolo"),
            (std::vector<std::string>{"InstGetAngolo: errore !! Richiesto angolo 301",
                                      "InstPutAngolo: errore !! Richiesto angolo 301",
                                      "InstPutAngolo: errore !! Richiesto angolo 0"}));
  // One prompt for each refused call, beside its log line.
  EXPECT_EQ(ui.prompts.size(), 3U);
  EXPECT_EQ(instance_.AngleValues[0], 0.0);
}

TEST_F(InstanceAngles, SnapshotKeepsEveryAttributeUpTo350) {
  const int colour = build_.Attrib("COLOR", {"004", "005"});
  const int length = build_.Attrib("LENGTH", {}, kAttribMisura);
  T().Attrib(colour).CurrentValue = "005";
  T().Attrib(length).CurrentValue = "1200";
  // Fill the descriptor up to 340 attributes: a snapshot slot for each.
  for (int k = 3; k <= 340; ++k) build_.Attrib("A" + std::to_string(k), {"X", "Y"});
  T().Attrib(340).CurrentValue = "Y";
  T().Attrib(339).CurrentValue = "Z";  // not one of its values

  SnapshotAttributeValues(T(), instance_);
  struct TCase {
    int Attrib;
    std::int32_t Index;
    const char* Text;
  };
  // Index is the 1-based place of the text among the attribute's values, so "005" gives 2. LENGTH
  // has no list and gives 0; "Z" is not listed and gives -1, yet its text is kept.
  for (const TCase& c : {TCase{colour, 2, "005"}, TCase{length, 0, "1200"}, TCase{339, -1, "Z"},
                         TCase{340, 2, "Y"}}) {
    std::int32_t index = 99;
    std::string text;
    EXPECT_TRUE(InstGetAngleName(T(), c.Attrib, instance_, index, text));
    EXPECT_EQ(index, c.Index) << c.Attrib;
    EXPECT_EQ(text, c.Text) << c.Attrib;
  }
  // Both outputs start with other contents, so the -1 and the empty text must come from the call
  // itself.
  std::int32_t index = 0;
  std::string text = "left";
  InstGetAngleName(T(), 351, instance_, index, text);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(text, "");
}

TEST_F(InstanceAngles, TextsAreCutTo255Characters) {
  const int note = build_.Attrib("NOTE", {}, kAttribTesto);
  InstPutAngleName(T(), note, instance_, 1, std::string(300, 'x'));
  EXPECT_EQ(instance_.ValueTexts[0], std::string(255, 'x'));
}

}  // namespace
}  // namespace zo
