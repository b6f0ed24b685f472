#pragma once
// The tender-texts data module: the connection of the tender-texts database
// (DefaultCapitolati). It is created first among the data modules; the
// global data module releases its connection before the databases connect.

#include "app/modules/Hdbc.h"

namespace zo {

class TOEdm {
 public:
  explicit TOEdm(const TOdbcEnvironment& environment) : OEHdbc(environment, "OEHdbc") {}

  // Closes the tender-texts connection; a failure is ignored.
  void ReleaseConnection() noexcept;

  THdbc OEHdbc;
};

}  // namespace zo
