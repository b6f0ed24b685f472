#pragma once
// The memory field that holds a server result column.

#include "platform/Field.h"
#include "platform/OdbcStatement.h"

namespace zo {

// Texts of every kind (narrow or wide, as Unicode drivers report them) become
// string or memo fields; approximate numbers, and exact ones a double holds,
// float fields; exact numbers of more digits exact decimal fields;
// server-generated integers auto-increment fields.
TFieldDef FieldDefOfColumn(const TOdbcColumnInfo& column);

}  // namespace zo
