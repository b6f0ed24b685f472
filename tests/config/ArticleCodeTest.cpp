// The article code of a snapshot, the availability and countable values it
// is judged by, the short main, body and lamp codes and the code splitting.
// Expected codes are written from the weights: priority * 1000 + 1000 - n.

#include "config/ArticleCode.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "DescriptorBuilder.h"

namespace zo {
namespace {

class ArticleCode : public ::testing::Test {
 protected:
  TLdsTables& T() { return engine_.Tables(); }
  TValueIndexSet Current() {
    TValueIndexSet set;
    GetCurrentValueIndexes(T(), set);
    return set;
  }
  int Priced(const std::string& name, std::initializer_list<std::string> values, std::int32_t priority,
             std::uint8_t kind = kAttribListino) {
    const int n = build_.Attrib(name, values, kind);
    T().Attrib(n).Priority = priority;
    return n;
  }

  test::AllocatedEngine engine_;
  test::DescriptorBuilder build_{engine_};
};

TEST_F(ArticleCode, PartsByWeightWithoutRepeatsOrNoneValues) {
  const int body = Priced("BODY", {"ZO10", "NESSUNO"}, 0);
  Priced("OPTION", {"ab12"}, 5);
  Priced("OPTION2", {"AB12"}, 5);  // the same text in other letters: one part
  Priced("LAMP", {"T5-28"}, -3);   // a negative priority weighs like none
  Priced("LENGTH", {}, 9, kAttribMisura);
  Priced("NOTE", {"NESSUNO"}, 9, kAttribTesto);
  Priced("FRAME", {"FR01"}, 9, kAttribStruttura);  // counts, but is no priced part
  T().Attrib(4).Kind = kAttribSorgente;
  TValueIndexSet set = Current();
  EXPECT_EQ(GetArticleCode(engine_, set), "ab12,ZO10,T5-28");

  set[static_cast<std::size_t>(body - 1)] = 2;
  EXPECT_EQ(GetArticleCode(engine_, set), "ab12,T5-28");
  // The set becomes the live configuration.
  EXPECT_EQ(T().Attrib(body).CurrentValue, "NESSUNO");
  set[static_cast<std::size_t>(body - 1)] = kValueNotAvailable;
  EXPECT_EQ(GetArticleCode(engine_, set), "ab12,T5-28");
}

TEST_F(ArticleCode, AtMostTheFiveHeaviestParts) {
  const std::int32_t priorities[] = {0, 3, 0, 7, 1, 0, 2};
  for (int k = 0; k < 7; ++k) Priced("A" + std::to_string(k + 1), {" C" + std::to_string(k + 1) + " "}, priorities[k]);
  // Weights 999, 3998, 997, 7996, 1995, 994, 2993; texts are trimmed.
  EXPECT_EQ(GetArticleCode(engine_, Current()), "C4,C2,C7,C5,C1");
}

TEST_F(ArticleCode, AHugePriorityStillWeighsMost) {
  Priced("LOW", {"P1"}, 1);
  Priced("HIGH", {"P2"}, INT32_MAX);
  EXPECT_EQ(GetArticleCode(engine_, Current()), "P2,P1");
  EXPECT_EQ(AttribWeightKey(T(), 2), static_cast<std::int64_t>(INT32_MAX) * 1000 + 998);
  std::vector<int> order = {1, 2};
  SortAttribsByWeight(T(), order);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(CompareSortKeys(5, 5), 0);
  EXPECT_EQ(CompareSortKeys(6, 5), -1);
  EXPECT_EQ(CompareSortKeys(5, 6), 1);
}

TEST_F(ArticleCode, UnavailablePartsStayOut) {
  Priced("BODY", {"ZO10", "ZO20"}, 0);
  const int lamp = Priced("LAMP", {"T5"}, 0, kAttribSorgente);
  const int lens = Priced("LENS", {"LN01"}, 0);
  const int clip = Priced("CLIP", {"CL01"}, 0);
  T().Attrib(lamp).HasOnlyIf = 1;
  T().Attrib(lamp).OnlyIfValues = "OR%BODY ZO20%CLIP XX";  // no condition holds
  T().Attrib(lens).HasOnlyIf = 1;
  T().Attrib(lens).OnlyIfValues = "XOR%BODY ZO10";  // neither OR nor AND
  T().Attrib(clip).HasOnlyIf = 1;
  T().Attrib(clip).OnlyIfValues = "and%BODY ZO10%NOPE X%LENS LN01";  // runs to its end
  EXPECT_EQ(GetArticleCode(engine_, Current()), "ZO10,CL01");
  EXPECT_EQ(T().Attrib(lamp).Available, 0);
  EXPECT_EQ(T().Attrib(lens).Available, 0);
  EXPECT_EQ(T().Attrib(clip).Available, 1);
}

TEST_F(ArticleCode, ConditionsAreJudgedByTheSnapshot) {
  const int body = build_.Attrib("BODY", {"ZO10", "ZO20", "N_A"});
  const int option = build_.Attrib("OPTION", {"1"});
  TLdsAttrib& a = T().Attrib(option);
  a.HasOnlyIf = 1;
  a.OnlyIfAttrib = body;
  a.OnlyIfName = "BODY";
  a.OnlyIfValues = "ZO10 N_A";
  TValueIndexSet set = Current();  // BODY is ZO10 now
  EXPECT_TRUE(IsAttribAvailableFor(engine_, set, option));
  set[static_cast<std::size_t>(body - 1)] = 2;
  EXPECT_FALSE(IsAttribAvailableFor(engine_, set, option));
  EXPECT_EQ(a.Available, 0);
  // An entry naming no value gives no text: no condition holds on it.
  set[static_cast<std::size_t>(body - 1)] = kValueNotAvailable;
  EXPECT_FALSE(IsAttribAvailableFor(engine_, set, option));
  set[static_cast<std::size_t>(body - 1)] = 1;
  a.OnlyIfName = "BODY2";  // the name must agree
  EXPECT_FALSE(IsAttribAvailableFor(engine_, set, option));
  EXPECT_FALSE(IsAttribAvailableFor(engine_, set, 0));
  EXPECT_FALSE(IsAttribAvailableFor(engine_, set, option + 1));
}

TEST_F(ArticleCode, CountableValuesByKind) {
  struct TCase {
    std::uint8_t Kind;
    std::int32_t Entry;  // value 1 "NESSUNA", value 2 "X1"
    bool Counts;
  };
  const TCase cases[] = {
      {kAttribListino, 2, true},     {kAttribListino, 1, false},    {kAttribListino, -1, false},
      {kAttribSorgente, 2, true},    {kAttribStruttura, 1, false},  {kAttribStruttura, 3, false},
      {kAttribMisura, -1, true},     {kAttribTesto, 1, true},       {kAttribGroupStart, -1, true},
      {kAttribColore, 2, false},     {kAttribList, 2, false},
  };
  const int n = build_.Attrib("X", {"NESSUNA", "X1"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Kind) << " " << c.Entry);
    T().Attrib(n).Kind = c.Kind;
    TValueIndexSet set{};
    set[0] = c.Entry;
    EXPECT_EQ(HasCountableValue(T(), set, n), c.Counts);
  }
  EXPECT_FALSE(HasCountableValue(T(), TValueIndexSet{}, 2));
}

TEST_F(ArticleCode, SplitsAtTheFirstSeparatorKind) {
  struct TCase {
    std::string Code, First, Second, Third;
  };
  const TCase cases[] = {
      {"ZO10.BD20.T5", "ZO10", "BD20", "T5"},
      {"ZO10.BD20", "ZO10", "", ""},
      {"ZO10,BD20+T5", "ZO10", "", ""},  // "," wins over "+", and there is no second ","
      {"ZO10+BD20+T5", "ZO10", "BD20", "T5"},
      {"A.B.C.D", "A", "B", "C.D"},
      {"ZO10", "ZO10", "", "ZO10"},
      {"ZO1", "", "", ""},
      {"", "", "", ""},
      {std::string(80, 'A') + ".B", "", "", ""},  // the separator lies past the 80 characters
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    const TArticleCodeParts parts = SplitArticleCode(c.Code);
    EXPECT_EQ(parts.First, c.First);
    EXPECT_EQ(parts.Second, c.Second);
    EXPECT_EQ(parts.Third, c.Third);
  }
}

TEST_F(ArticleCode, MainBodyAndLampCodes) {
  const int main = build_.Attrib("MAIN", {"ZO10AB"}, kAttribListino);
  T().Attrib(main).Flags = 1;
  build_.Attrib("COLOR", {"004"}, kAttribColore);
  const int body = build_.Attrib("BODY", {"NESSUNO", "BD20X"}, kAttribListino);
  build_.Attrib("LAMP", {"T5"}, kAttribSorgente);
  TValueIndexSet set = Current();

  TMainBodyLamp codes = GetMainBodyLampCodes(T(), set);
  EXPECT_EQ(codes.Main, "ZO10");
  EXPECT_EQ(codes.Body, "0000");  // "NESS"
  EXPECT_EQ(codes.Lamp, "T5  ");
  TMainBodyLamp texts;
  EXPECT_TRUE(GetMainBodyLampCodeTexts(T(), set, texts));
  EXPECT_EQ(texts.Main, "ZO10AB");
  EXPECT_EQ(texts.Body, "0000");
  EXPECT_EQ(texts.Lamp, "T5");

  set[static_cast<std::size_t>(body - 1)] = 2;
  EXPECT_EQ(GetMainBodyLampCodes(T(), set).Body, "BD20");
  EXPECT_TRUE(GetMainBodyLampCodeTexts(T(), set, texts));
  EXPECT_EQ(texts.Body, "BD20X");

  // Only the main part has a value: no body.
  set[static_cast<std::size_t>(body - 1)] = kValueNotFound;
  EXPECT_EQ(GetMainBodyLampCodes(T(), set).Body, "0000");
  EXPECT_TRUE(GetMainBodyLampCodeTexts(T(), set, texts));
  EXPECT_EQ(texts.Body, "0000");

  // Without a LISTINO attribute 1 the texts are refused.
  T().Attrib(main).Kind = kAttribList;
  EXPECT_FALSE(GetMainBodyLampCodeTexts(T(), set, texts));
  EXPECT_EQ(texts.Main, "ZO10AB");
  EXPECT_EQ(texts.Body, "");

  // A rule-based descriptor names its main code by LINEA alone.
  T().Header.RuleBased = 1;
  build_.Attrib("LINEA", {"LX300"});
  codes = GetMainBodyLampCodes(T(), Current());
  EXPECT_EQ(codes.Main, "LX30");
  EXPECT_EQ(codes.Body, "");
  EXPECT_EQ(codes.Lamp, "");
}

}  // namespace
}  // namespace zo
