#pragma once
// Filling the list controls of the forms from a list of texts.

#include <string>
#include <vector>

class QWidget;

namespace zo {

// When the control is a list box (QListWidget) or a combo box (QComboBox),
// replaces its items by the texts, in order; other controls are left alone.
void FillListControl(QWidget* control, const std::vector<std::string>& lines);

}  // namespace zo
