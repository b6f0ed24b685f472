/*
 * Folds a panel down to its title bar and unfolds it again when its caption label is clicked, with
 * a painted arrow that follows the label. The state is one number, 0 for open or else the height
 * to return to, and it decides which way a click goes. Folding caps the panel's maximum height,
 * and unfolding must lift that cap before sizes are handed back. When the panel shares a vertical
 * splitter with its neighbour, the two trade height and their sum stays the same; otherwise only
 * the panel is resized.
 */
#include "app/gui/R8Lb00.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPolygonF>
#include <QSplitter>
#include <algorithm>

namespace zo {
namespace {

const QString kOpenArrow = QStringLiteral("6");
const QString kFoldedArrow = QStringLiteral("4");

void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

}  // namespace

TR8Lb00Arrow::TR8Lb00Arrow(const QLabel* label, QWidget* parent) : QWidget(parent), label_(label) {
  // Clicks go through to the title bar beneath, as anywhere else on the bar.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The colour is copied once; later changes reach the arrow only when the label sets them on
  // both.
  SetTextColor(this, label->palette().color(QPalette::WindowText));
}

void TR8Lb00Arrow::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TR8Lb00Arrow::paintEvent(QPaintEvent*) {
  // Without a caption on the label there is no arrow either.
  if (label_ == nullptr || label_->text().isEmpty()) return;
  // The side is the smaller of the arrow's width and the label's height, less 5 and at least 4: a
  // width of 14 beside a label 20 high gives 9.
  const double side = std::max(4, std::min(width(), label_->height()) - 5);
  const double centreX = width() / 2.0;
  const double centreY = height() / 2.0;
  QPolygonF triangle;
  // Only the folded code is compared, so any other caption draws the arrow pointing down.
  if (caption_ == kFoldedArrow) {
    triangle << QPointF(centreX - side / 4, centreY - side / 2) << QPointF(centreX - side / 4, centreY + side / 2)
             << QPointF(centreX + side / 4 + 1, centreY);
  } else {
    triangle << QPointF(centreX - side / 2, centreY - side / 4) << QPointF(centreX + side / 2, centreY - side / 4)
             << QPointF(centreX, centreY + side / 4 + 1);
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::WindowText));
  painter.drawPolygon(triangle);
}

// Without a parent the arrow stays hidden, since it would be a window of its own; event() shows it
// once the label gets a parent.
TR8Lb00::TR8Lb00(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  arrow_ = new TR8Lb00Arrow(this, parent);
  if (parent != nullptr) arrow_->show();
  PlaceArrow();
}

// The guarded pointer is null when the parent has already destroyed the arrow, and deleting null
// does nothing.
TR8Lb00::~TR8Lb00() {
  // The arrow lives in the parent; it must not outlast its label there.
  delete arrow_;
}

void TR8Lb00::SetIExtraHeight(int value) {
  extraHeight_ = value;
  PlaceArrow();
}

void TR8Lb00::SetIDistTop(int value) {
  distTop_ = value;
  PlaceArrow();
}

void TR8Lb00::SetIDistLeft(int value) {
  distLeft_ = value;
  PlaceArrow();
}

QString TR8Lb00::ArrowCaption() const { return arrow_ != nullptr ? arrow_->Caption() : QString(); }

QColor TR8Lb00::ArrowColor() const {
  return arrow_ != nullptr ? arrow_->palette().color(QPalette::WindowText) : QColor();
}

void TR8Lb00::PlaceArrow() {
  if (arrow_ == nullptr) return;
  // The arrow ends where the label begins. With the default offsets, a label at (20, 4) and 16
  // high puts it at (6, 2), 14 wide and 21 high.
  arrow_->setGeometry(x() - distLeft_, y() - distTop_, distLeft_, height() + extraHeight_);
  arrow_->update();
}

// Both widgets must be direct children of the same vertical splitter; with anything else the
// callers fall back to resizing the panel alone.
QSplitter* TR8Lb00::SharedSplitter() const {
  if (panelDad_ == nullptr || panelSplitter_ == nullptr) return nullptr;
  auto* splitter = qobject_cast<QSplitter*>(panelDad_->parentWidget());
  if (splitter == nullptr || splitter->orientation() != Qt::Vertical) return nullptr;
  return panelSplitter_->parentWidget() == splitter ? splitter : nullptr;
}

void TR8Lb00::HoldFolded() {
  // The limit is saved only on the first hold; a repeated call would otherwise save the title's
  // height as the panel's own limit.
  if (!holding_) dadMaximumHeight_ = panelDad_->maximumHeight();
  holding_ = true;
  panelDad_->setMaximumHeight(panelTitle_->height());
}

void TR8Lb00::ReleaseFolded() {
  if (holding_) panelDad_->setMaximumHeight(dadMaximumHeight_);
  holding_ = false;
}

void TR8Lb00::ToggleCollapse() {
  if (arrow_ == nullptr || panelTitle_ == nullptr || panelDad_ == nullptr || panelSon_ == nullptr) return;
  if (state_ <= 0) {
    Fold();
  } else {
    Unfold();
  }
}

void TR8Lb00::Fold() {
  const int titleHeight = panelTitle_->height();
  // Taken before the content is hidden, because this height is what unfolding returns to.
  state_ = panelDad_->height();
  panelSon_->hide();
  arrow_->SetCaption(kFoldedArrow);
  if (QSplitter* splitter = SharedSplitter()) {
    QList<int> sizes = splitter->sizes();
    const int dad = splitter->indexOf(panelDad_);
    const int neighbour = splitter->indexOf(panelSplitter_);
    splitHeight_ = sizes[neighbour];
    // The neighbour takes what the panel gives up: with a title of 24, a panel of 200 and a
    // neighbour of 300 become 24 and 476.
    sizes[neighbour] += sizes[dad] - titleHeight;
    sizes[dad] = titleHeight;
    HoldFolded();
    splitter->setSizes(sizes);
  } else {
    HoldFolded();
    panelDad_->resize(panelDad_->width(), titleHeight);
  }
}

void TR8Lb00::Unfold() {
  const int unfolded = state_;
  state_ = 0;
  // The cap has to go first, or the panel could not grow past its title's height below.
  ReleaseFolded();
  panelSon_->show();
  arrow_->SetCaption(kOpenArrow);
  if (QSplitter* splitter = SharedSplitter()) {
    QList<int> sizes = splitter->sizes();
    const int dad = splitter->indexOf(panelDad_);
    const int neighbour = splitter->indexOf(panelSplitter_);
    // The two share what they have now; a neighbour's height that no longer
    // fits (read from a damaged file, or the window shrank) yields to the panel's.
    const int pair = sizes[neighbour] + sizes[dad];
    int neighbourHeight = splitHeight_;
    // Suppose the panel was 200 and the neighbour 300. With 500 to share both get their heights
    // back; with 250 the neighbour gets 50 and the panel 200; with 180 neither height fits and
    // each gets 90.
    if (neighbourHeight <= 0 || neighbourHeight >= pair) neighbourHeight = pair - unfolded;
    if (neighbourHeight <= 0 || neighbourHeight >= pair) neighbourHeight = pair / 2;
    sizes[neighbour] = neighbourHeight;
    sizes[dad] = pair - neighbourHeight;
    splitter->setSizes(sizes);
  } else {
    panelDad_->resize(panelDad_->width(), unfolded);
  }
}

// Sets no sizes itself; the stored heights are kept for the next unfolding. The title and the
// panel must be set beforehand for a folded state to cap the height.
void TR8Lb00::ApplySavedState(int state, int splitHeight) {
  splitHeight_ = splitHeight;
  if (arrow_ == nullptr) return;
  if (state > 0) {
    state_ = state;
    arrow_->SetCaption(kFoldedArrow);
    if (panelSon_ != nullptr) panelSon_->hide();
    if (panelDad_ != nullptr && panelTitle_ != nullptr) HoldFolded();
  } else {
    state_ = 0;
    arrow_->SetCaption(kOpenArrow);
    if (panelSon_ != nullptr) panelSon_->show();
    // Does nothing when no cap is held, so restoring an open state leaves the panel's own limit
    // alone.
    if (panelDad_ != nullptr) ReleaseFolded();
  }
}

void TR8Lb00::HighlightArrow() {
  if (arrow_ == nullptr) return;
  SetTextColor(this, Qt::white);
  SetTextColor(arrow_, Qt::white);
}

void TR8Lb00::RestoreArrowColor() {
  if (arrow_ == nullptr || panelTitle_ == nullptr) return;
  // The title comes first because the label's colour is then read back from it.
  SetTextColor(panelTitle_, Qt::black);
  SetTextColor(this, panelTitle_->palette().color(QPalette::WindowText));
  SetTextColor(arrow_, Qt::black);
}

void TR8Lb00::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  ToggleCollapse();
}

void TR8Lb00::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  HighlightArrow();
}

void TR8Lb00::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  RestoreArrowColor();
}

// The arrow is a sibling of the label, not its child, so it has to be moved along by hand here and
// on a resize.
void TR8Lb00::moveEvent(QMoveEvent* event) {
  QLabel::moveEvent(event);
  PlaceArrow();
}

void TR8Lb00::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  PlaceArrow();
}

bool TR8Lb00::event(QEvent* event) {
  const bool handled = QLabel::event(event);
  if (event->type() == QEvent::ParentChange && arrow_ != nullptr) {
    // Changing a widget's parent hides it, hence the show() that follows.
    arrow_->setParent(parentWidget());
    arrow_->show();
    PlaceArrow();
  }
  return handled;
}

}  // namespace zo
