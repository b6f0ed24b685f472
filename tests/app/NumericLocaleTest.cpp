// Reals through the ODBC drivers for a user whose locale has another decimal
// mark, once the program has made its application object.

#include "app/NumericLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "TempFolder.h"
#include "UserLocale.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

class NumericLocale : public ::testing::TestWithParam<test::LocaleCase> {};

TEST_P(NumericLocale, RealsReachTheDatabaseAndComeBackWhole) {
  const test::UserLocale locale(GetParam().Name);
  ASSERT_EQ(test::UserLocale::DecimalPoint(), GetParam().DecimalPoint);
  UseCNumericLocale();
  EXPECT_EQ(test::UserLocale::DecimalPoint(), ".");
  EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), GetParam().Name);  // texts keep the user's locale

  test::TempFolder folder;
  TOdbcEnvironment environment;
  TOdbcConnection connection(environment, "reals");
  connection.Connect("Driver=SQLite3;Database=" + (folder.path() / "reals.db").string() + ";");
  TOdbcStatement statement(connection);
  statement.Execute("CREATE TABLE T (K INTEGER, V DOUBLE)");
  statement.Execute("INSERT INTO T VALUES (1, 1.5)");
  statement.Execute("INSERT INTO T VALUES (?, ?)", {TVariant(std::int64_t{2}), TVariant(-2.25)});
  statement.Execute("SELECT V FROM T ORDER BY K");
  for (const double expected : {1.5, -2.25}) {
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(statement.Value(0).AsFloat(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(UserLocales, NumericLocale, ::testing::ValuesIn(test::kUserLocales), test::LocaleCaseName);

}  // namespace
}  // namespace zo
