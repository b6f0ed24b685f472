#pragma once
// The window that owns a dialog the core asks for.

class QWidget;

namespace zo {

// With a window: its topmost child (the last in stacking order), nullptr when
// it has none. Without: the active top-level window, else the last visible
// top-level window.
QWidget* GetDialogOwnerWindow(QWidget* window);

}  // namespace zo
