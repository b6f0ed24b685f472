#pragma once
// The toolkit's application object takes the C library's locale from the
// user's, decimal mark included: the ODBC drivers then read a stored 1.5 as 1
// ("," under Italian) or refuse every bound real (the two-byte mark of
// Pashto). Each program calls this right after making its application object.

namespace zo {

// Numbers in the C library back to the "C" locale; texts keep the user's.
void UseCNumericLocale();

}  // namespace zo
