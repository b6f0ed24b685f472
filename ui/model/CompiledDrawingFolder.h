#pragma once
// Where the views read a part's compiled drawing. A drawings folder that
// takes no file (a read-only share) still shows every part: what is not
// compiled there yet is compiled into the workstation's temporary folder.

#include <string>

namespace zo {

// `drawingsFolder` and `temporaryFolder` end with a separator; `file` is the
// drawing's file name. An empty temporary folder keeps the drawings folder.
std::string CompiledDrawingFolder(const std::string& drawingsFolder, const std::string& temporaryFolder,
                                  const std::string& file);

// Whether `folder` holds the compiled drawing of `file` (its name ignoring case).
bool HasCompiledDrawing(const std::string& folder, const std::string& file);

}  // namespace zo
