// The value list of the catalogue views: its columns and items for every
// attribute kind, and what a click applies.

#include <gtest/gtest.h>

#include "CatalogueViewsFixture.h"

namespace zo::test {
namespace {

class CatalogueValueList : public CatalogueViewsFixture {
 protected:
  void SetUp() override {
    Rows({{1, 1, "PROVE", 1, "LUM", "Lum", "LUM"}});
    Build();
    ASSERT_TRUE(Click(Find("Lum")));
  }

  // The attribute's node clicked; the list as lines of caption, sub-items,
  // state and picture.
  std::vector<std::string> Open(const std::string& caption) {
    EXPECT_TRUE(Click(Find(caption)));
    std::vector<std::string> lines;
    for (const TValueListItem& item : views_.Values.Items) {
      std::string line = item.Caption;
      for (const std::string& sub : item.SubItems) line += "|" + sub;
      line += " s" + std::to_string(item.StateImage);
      if (item.Image != kNoImage) line += " i" + std::to_string(item.Image);
      lines.push_back(line);
    }
    return lines;
  }

  std::vector<std::string> Headers() const {
    std::vector<std::string> headers;
    for (const TValueListColumn& column : views_.Values.Columns) headers.push_back(column.Header);
    return headers;
  }

  using TLines = std::vector<std::string>;
};

TEST_F(CatalogueValueList, ColumnsAndItemsByAttributeKind) {
  struct TCase {
    const char* Attrib;
    TLines Headers;
    TLines Items;
    bool Editable;
    int FirstWidth;
  };
  const TCase cases[] = {
      // Only allowed values; DUMMY never; NESSUNO as the word for none.
      {"Mounting",
       {"T200875", "T2005", "T204673"},
       {"CEIL|| s0", "WALL|| s1", "POLE|| s0", "T70012|| s0"},
       false,
       0},
      // Body values with their catalogue pictures; state -2 is not listed.
      {"Body",
       {"T200875", "T2005", "T204673"},
       {"B100|White body|Body one s1 i124", "B200|| s0 i136", "B400|| s0 i125", "B500|Fifth body|Body five s0 i132"},
       false,
       0},
      // Lamps with their catalogue figures when the lamp table has them.
      {"Lamp",
       {"T200875", "T2005", "T16051", "T70236", "T70238"},
       {"T5-28|Fluorescent 28 W|2600|28W|4000 K s1", "LED-X|LED module|1500.46|12.5W|- s0", " | s0"},
       true,
       0},
      {"Frame", {"T200875", "T2005", "T204673"}, {"F1|Narrow frame| s1", "F2|| s0"}, false, 80},
      {"Length", {"Misura", "Min", "Max"}, {"600|50|900 s1"}, true, 0},
      {"Note", {"Testo"}, {"hello s1"}, true, 300},
      // The group start has only its DUMMY value.
      {"Optics", {"T200875", "T2005", "T204673"}, {}, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Attrib);
    EXPECT_EQ(Open(c.Attrib), c.Items);
    EXPECT_EQ(Headers(), c.Headers);
    EXPECT_EQ(views_.Values.Editable, c.Editable);
    EXPECT_EQ(views_.Values.Columns.front().Width, c.FirstWidth);
  }
  // The measure's item is marked as the one current value.
  Open("Length");
  EXPECT_TRUE(views_.Values.Items.front().DropHighlighted);
  EXPECT_EQ(views_.Values.Items.front().Data.Attrib, 8);
  EXPECT_EQ(views_.Values.Items.front().Data.Aggregate, "LUM");
}

TEST_F(CatalogueValueList, CatalogueCheckHidesThePictures) {
  AppSettings().CheckCatalogo = 1;
  EXPECT_EQ(Open("Body"), (TLines{"B100|White body|Body one s1", "B200|| s0", "B300|| s0", "B400|| s0",
                                  "B500|Fifth body|Body five s0"}));
}

TEST_F(CatalogueValueList, ValuesThatAreNotAllowedAreNotListed) {
  engine_.Tables().AttribState(1).AllowedFlags[0] = false;  // CEIL
  // Opening another attribute of the loaded descriptor does not re-evaluate.
  EXPECT_EQ(Open("Mounting"), (TLines{"WALL|| s1", "POLE|| s0", "T70012|| s0"}));
}

TEST_F(CatalogueValueList, AClickAppliesTheValueAndReevaluates) {
  Open("Mounting");
  const int before = reevaluations_;
  std::string message;
  views_.Values.Selected = 2;  // POLE
  EXPECT_FALSE(views_.HandleValueListMouse(true, message));
  EXPECT_EQ(engine_.Tables().Attrib(1).CurrentValue, "WALL");
  EXPECT_TRUE(views_.HandleValueListMouse(false, message));
  EXPECT_EQ(engine_.Tables().Attrib(1).CurrentValue, "POLE");
  EXPECT_EQ(reevaluations_, before + 1);
  EXPECT_EQ(Find("Mounting")->Text, "Mounting (POLE)");
  EXPECT_EQ(Find("Mounting")->Record.Value, "POLE");
  EXPECT_EQ(views_.Values.Items[1].StateImage, kValueStateAllowed);
  EXPECT_EQ(views_.Values.Items[2].StateImage, kValueStateCurrent);
  // The current value clicked again is applied again.
  EXPECT_TRUE(views_.HandleValueListMouse(false, message));
  EXPECT_EQ(reevaluations_, before + 2);
  // None: the value's own text, not its display.
  views_.Values.Selected = 3;
  EXPECT_TRUE(views_.HandleValueListMouse(false, message));
  EXPECT_EQ(engine_.Tables().Attrib(1).CurrentValue, "NESSUNO");
  EXPECT_EQ(Find("Mounting")->Text, "Mounting (T70012)");
  // Nothing selected: nothing applied.
  views_.Values.Selected = -1;
  EXPECT_FALSE(views_.HandleValueListMouse(false, message));
  // A typed text that is none of the values is kept out as a measure is.
  const int applied = reevaluations_;
  EXPECT_FALSE(views_.ApplyValueFromList(0, "CEILING", 1, kValueStateAllowed, 1, Find("Mounting"), message));
  EXPECT_EQ(message, "NESSUNO");
  EXPECT_EQ(engine_.Tables().Attrib(1).CurrentValue, "NESSUNO");
  EXPECT_EQ(Find("Mounting")->Record.Value, "NESSUNO");
  EXPECT_EQ(views_.Values.Items[3].StateImage, kValueStateCurrent);
  EXPECT_EQ(reevaluations_, applied);
}

TEST_F(CatalogueValueList, TheTreeShowsWhatTheReevaluationDid) {
  Open("Mounting");
  EXPECT_EQ(Find("Cable")->Text, "Cable (SHORT)");
  EXPECT_EQ(Find("Cable")->Overlay, kNoOverlay);
  std::string message;
  struct TStep {
    int Item;
    const char* Mounting;
    const char* Cable;
    int Overlay;
  };
  // POLE makes the cable unavailable; POLE again leaves it so; WALL brings
  // it back with its first allowed value; WALL again settles it.
  const TStep steps[] = {{2, "Mounting (POLE)", "Cable", kOverlayMadeUnavailable},
                         {2, "Mounting (POLE)", "Cable", kOverlayUnavailable},
                         {1, "Mounting (WALL)", "Cable (SHORT)", kOverlayChanged},
                         {1, "Mounting (WALL)", "Cable (SHORT)", kNoOverlay}};
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Item);
    views_.Values.Selected = step.Item;
    EXPECT_TRUE(views_.HandleValueListMouse(false, message));
    EXPECT_EQ(Find("Mounting")->Text, step.Mounting);
    EXPECT_EQ(Find("Mounting")->Overlay, kNoOverlay);
    EXPECT_EQ(Find("Cable")->Text, step.Cable);
    EXPECT_EQ(Find("Cable")->Overlay, step.Overlay);
    EXPECT_EQ(Find("Cable")->Image, kPictureNormal);
  }
}

TEST_F(CatalogueValueList, AMeasureIsTakenOnlyWithinItsRange) {
  Open("Length");
  struct TCase {
    const char* Text;
    bool Applied;
    const char* Value;
  };
  const TCase cases[] = {{"", false, "600"},     {"600", false, "600"}, {"50", true, "50"},     {"900", true, "900"},
                         {"49.9", false, "900"}, {"901", false, "900"}, {"12x", false, "900"}, {"1e999", false, "900"},
                         // Within the range the engine still refuses a fraction.
                         {"600.5", false, "900"}, {"600,5", false, "900"}, {"50.000001", false, "900"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const int before = reevaluations_;
    std::string message;
    EXPECT_EQ(views_.ApplyValueFromList(1, c.Text, 0, kValueStateCurrent, 8, Find("Length"), message), c.Applied);
    EXPECT_EQ(engine_.Tables().Attrib(8).CurrentValue, c.Value);
    EXPECT_EQ(message, c.Value);
    EXPECT_EQ(reevaluations_, before + (c.Applied ? 1 : 0));
  }
  EXPECT_EQ(Find("Length")->Text, "Length (900)");
}

TEST_F(CatalogueValueList, AFreeTextIsTakenAsItStands) {
  Open("Note");
  std::string message;
  EXPECT_FALSE(views_.ApplyValueFromList(1, "", 0, kValueStateCurrent, 9, Find("Note"), message));
  EXPECT_EQ(message, "hello");
  EXPECT_TRUE(views_.ApplyValueFromList(1, "world", 0, kValueStateCurrent, 9, Find("Note"), message));
  EXPECT_EQ(engine_.Tables().Attrib(9).CurrentValue, "world");
  EXPECT_EQ(Find("Note")->Text, "Note (world)");
}

}  // namespace
}  // namespace zo::test
