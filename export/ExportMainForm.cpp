#include "export/ExportMainForm.h"

namespace zo {

namespace {

TExportMainForm* installedForm = nullptr;

}  // namespace

void InstallExportMainForm(TExportMainForm* form) { installedForm = form; }

TExportMainForm* InstalledExportMainForm() { return installedForm; }

}  // namespace zo
