/*
 * Allocates the ODBC environment handle, asks for ODBC 3 behaviour and frees the handle at the
 * end.
 */
#include "platform/OdbcEnvironment.h"

#include <sqlext.h>

#include "platform/OdbcText.h"

namespace zo {

TOdbcEnvironment::TOdbcEnvironment() {
  odbc_detail::Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle_), SQL_HANDLE_ENV,
                     SQL_NULL_HANDLE, "Allocating the ODBC environment");
  const SQLRETURN result = SQLSetEnvAttr(handle_, SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(result)) {
    // The destructor does not run when a constructor throws, so the handle is freed here, and
    // Check gets a null one.
    SQLFreeHandle(SQL_HANDLE_ENV, handle_);
    odbc_detail::Check(result, SQL_HANDLE_ENV, SQL_NULL_HANDLE, "Selecting ODBC 3");
  }
}

TOdbcEnvironment::~TOdbcEnvironment() { SQLFreeHandle(SQL_HANDLE_ENV, handle_); }

}  // namespace zo
