#pragma once
// The filter chain of a curve row run on an irregular curve at its own stored
// angles: a file written at those angles then carries the filtered light the
// intensity table carries on its grid.

#include "photometry/CurveHeader.h"
#include "photometry/ProcessCurveData.h"

namespace zo {

// For an irregular curve whose sections cover the full circle (its symmetry
// unfolded), each value at its own plane and gamma angle, in the table's
// order: the smoothing of the table along gamma through the opposite plane;
// the symmetry letter, each section taking the curve at the angle a copying
// letter maps it from, or the mean over the angles a mirror letter makes
// equal (over the whole circle, each plane weighed by its share of it, for
// the rotational mean); the gamma limit. Regular curves are left as they are.
void FilterStoredSections(const TCurveFilterFields& filters, TCurveHeader& curve);

}  // namespace zo
