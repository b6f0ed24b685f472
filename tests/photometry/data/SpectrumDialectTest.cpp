/*
 * Checks, case by case, which SQL dialect follows from the connection's engine, the configuration
 * code and the driver name.
 */
#include <gtest/gtest.h>

#include "photometry/data/SpectrumDialect.h"

namespace zo {
namespace {

TEST(SpectrumDialectTest, TheEngineOrTheSettingsChooseTheStatements) {
  struct TCase {
    TSqlEngine connection;
    const char* confCode;
    const char* driver;
    TSqlEngine expected;
  };
  // SQLite and PostgreSQL override the settings. Otherwise the code "default " gives Access
  // despite its case and trailing space, while the driver must read exactly ACCESS: "access" gives
  // SqlServer.
  for (const TCase& c : {TCase{TSqlEngine::SQLite, "X", "SQL SERVER", TSqlEngine::SQLite},
                         TCase{TSqlEngine::PostgreSQL, "DEFAULT", "ACCESS", TSqlEngine::PostgreSQL},
                         TCase{TSqlEngine::SqlServer, "default ", "SQL SERVER", TSqlEngine::Access},
                         TCase{TSqlEngine::Other, "ZO1", "ACCESS", TSqlEngine::Access},
                         TCase{TSqlEngine::Other, "ZO1", "access", TSqlEngine::SqlServer},
                         TCase{TSqlEngine::SqlServer, "", "SQL SERVER", TSqlEngine::SqlServer}}) {
    SCOPED_TRACE(std::string(c.confCode) + "/" + c.driver);
    EXPECT_EQ(SpectrumDialect(c.connection, c.confCode, c.driver), c.expected);
  }
}

}  // namespace
}  // namespace zo
