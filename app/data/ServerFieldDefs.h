#pragma once
// The memory field that holds a server result column.

#include "platform/Field.h"
#include "platform/OdbcStatement.h"

namespace zo {

// Texts of every kind (narrow or wide, as Unicode drivers report them) become
// string or memo fields; exact and approximate numbers float fields;
// server-generated integers auto-increment fields.
TFieldDef FieldDefOfColumn(const TOdbcColumnInfo& column);

}  // namespace zo
