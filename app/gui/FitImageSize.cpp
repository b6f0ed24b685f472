#include "app/gui/FitImageSize.h"

namespace zo {
namespace {

// A side as a fraction, so that no side is rounded before it is cut to
// whole pixels: 640 x 480 in a box 164 wide is exactly 123 high.
struct TSide {
  long long numerator;
  long long denominator;

  bool Exceeds(long long limit) const { return numerator > limit * denominator; }
  int Truncated() const { return static_cast<int>(numerator / denominator); }
};

}  // namespace

QSize FitImageSize(QSize picture, QSize box) {
  // A picture without a height has no shape to keep: it takes the whole box.
  if (picture.height() == 0) return box;
  if (picture.width() < 0 || picture.height() < 0) return {};
  const long long pw = picture.width(), ph = picture.height();
  const long long bw = box.width(), bh = box.height();
  // A wide picture takes the box width, any other the box height; a side
  // that then leaves the box is set to it, the other scaled along.
  TSide width{bw, 1}, height{bw * ph, pw};
  if (pw <= ph) {
    width = {bh * pw, ph};
    height = {bh, 1};
  }
  if (width.Exceeds(bw)) {
    width = {bw, 1};
    height = {bw * ph, pw};
  }
  if (height.Exceeds(bh)) {
    height = {bh, 1};
    width = {bh * pw, ph};
  }
  return {width.Truncated(), height.Truncated()};
}

}  // namespace zo
