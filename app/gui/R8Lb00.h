#pragma once
// The caption of a collapsible panel: a label on the panel's title bar with
// an arrow beside it; a click folds the panel down to its title and unfolds
// it again. The arrow is drawn, pointing down while the panel is open and
// right while it is folded; its caption keeps the glyph codes "6" and "4"
// so that the state stays readable.

#include <QLabel>
#include <QPointer>

class QSplitter;

namespace zo {

// The arrow beside a title label: a small widget in the label's parent that
// paints a triangle in its text colour while the label has a caption.
class TR8Lb00Arrow : public QWidget {
  Q_OBJECT

 public:
  TR8Lb00Arrow(const QLabel* label, QWidget* parent);

  // "6" open (pointing down), "4" folded (pointing right).
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<const QLabel> label_;
  QString caption_ = QStringLiteral("6");
};

class TR8Lb00 : public QLabel {
  Q_OBJECT

 public:
  explicit TR8Lb00(const QString& caption = QString(), QWidget* parent = nullptr);
  ~TR8Lb00() override;

  // The title bar the label sits on, the panel that folds, the content
  // hidden while folded, and the neighbour that takes the freed height when
  // the panel shares a splitter with it. None is owned.
  QWidget* PanelTitle() const { return panelTitle_; }
  QWidget* PanelDad() const { return panelDad_; }
  QWidget* PanelSon() const { return panelSon_; }
  QWidget* PanelSplitter() const { return panelSplitter_; }
  void SetPanelTitle(QWidget* panel) { panelTitle_ = panel; }
  void SetPanelDad(QWidget* panel) { panelDad_ = panel; }
  void SetPanelSon(QWidget* panel) { panelSon_ = panel; }
  void SetPanelSplitter(QWidget* panel) { panelSplitter_ = panel; }

  // The arrow's extra height and its offsets above and to the left of the label.
  int IExtraHeight() const { return extraHeight_; }
  int IDistTop() const { return distTop_; }
  int IDistLeft() const { return distLeft_; }
  void SetIExtraHeight(int value);
  void SetIDistTop(int value);
  void SetIDistLeft(int value);

  // 0 while the panel is open; the height it had before folding while folded.
  int State() const { return state_; }
  // The height the splitter neighbour had before a fold enlarged it.
  int SplitHeight() const { return splitHeight_; }

  // The arrow's caption ("6" or "4") and its colour.
  QString ArrowCaption() const;
  QColor ArrowColor() const;
  bool HasArrow() const { return arrow_ != nullptr; }

  // Folds an open panel, unfolds a folded one. Nothing unless the title, the
  // panel and its content are set.
  void ToggleCollapse();
  // White caption and arrow while the mouse is over the label.
  void HighlightArrow();
  // Black title, caption and arrow again.
  void RestoreArrowColor();

  // A folded or open state read back from the settings: the content hidden
  // or shown and the arrow turned; the heights come from the panels' own
  // layout values. A state below 0 counts as open.
  void ApplySavedState(int state, int splitHeight);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PlaceArrow();
  void Fold();
  void Unfold();
  // The splitter that holds both the panel and its neighbour, or nullptr.
  QSplitter* SharedSplitter() const;
  // Keeps a folded panel at its title's height however its parent grows.
  void HoldFolded();
  void ReleaseFolded();

  QPointer<TR8Lb00Arrow> arrow_;
  QPointer<QWidget> panelTitle_;
  QPointer<QWidget> panelDad_;
  QPointer<QWidget> panelSon_;
  QPointer<QWidget> panelSplitter_;
  int extraHeight_ = 5;
  int distTop_ = 2;
  int distLeft_ = 14;
  int state_ = 0;
  int splitHeight_ = 0;
  int dadMaximumHeight_ = QWIDGETSIZE_MAX;  // the panel's own limit, put back on unfolding
  bool holding_ = false;
};

}  // namespace zo
