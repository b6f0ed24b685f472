#pragma once
// What the export reads from the main window and writes back to it: the
// product codes of the configuration, the corners of the global scene, the
// angles acting on active parts and the selected node of the catalogue. The
// main window installs its record at start-up and keeps it current; with
// none installed the export works as when the window does not exist.

#include <string>
#include <vector>

#include "app/geometry/Point3D.h"

namespace zo {

// A node of the catalogue tree that carries data, from the selected node up.
struct TCatalogueNode {
  int Level = 0;
  std::string Text;         // as shown in the tree
  std::string Code;         // the node's code
  std::string Description;  // the node's description
};

struct TExportMainForm {
  std::string MainBodyCode;  // the 4-character product code of the configuration
  std::string ShortCode;
  std::string SecondBodyCode;
  TPoint3D CompositionMin;  // corners of the global scene, millimetres
  TPoint3D CompositionMax;
  std::vector<bool> AngleActive;  // entry a: angle a acts on an active part (entry 0 unused)
  std::vector<TCatalogueNode> CatalogueNodes;  // the selected node first, then its parents
};

// The record every export uses; null removes it. The caller keeps it alive
// while it is installed.
void InstallExportMainForm(TExportMainForm* form);
TExportMainForm* InstalledExportMainForm();

// Installs a record for the length of a scope and puts the earlier one back.
class TScopedExportMainForm {
 public:
  explicit TScopedExportMainForm(TExportMainForm& form) : previous_(InstalledExportMainForm()) {
    InstallExportMainForm(&form);
  }
  ~TScopedExportMainForm() { InstallExportMainForm(previous_); }
  TScopedExportMainForm(const TScopedExportMainForm&) = delete;
  TScopedExportMainForm& operator=(const TScopedExportMainForm&) = delete;

 private:
  TExportMainForm* previous_;
};

}  // namespace zo
