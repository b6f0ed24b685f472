#pragma once
// The demo maker's logo: a ring of light beside the maker's name, drawn at
// any size (report footers, the main window's menu bar).

#include <QPainter>
#include <QRectF>

namespace zo {

void PaintMakerLogo(QPainter& painter, const QRectF& rect);

}  // namespace zo
