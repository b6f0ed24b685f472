#pragma once
// Whether a loaded curve record holds together before anything reads it: a
// row for every section, planes that the spacing or their angles place on the
// circle and that its symmetry can mirror, gamma angles within 0..180 read
// the same way by every section, gamma steps that put the values where the
// data blocks' own angles do, and more than one gamma angle to carry flux.
// The lookups, the re-sampling and the file writer trust these; a record
// that breaks them would be read as dark planes, gamma angles past the
// nadir, planes at the wrong angles or a file of zeros.

#include <optional>
#include <string>

#include "photometry/CurveHeader.h"

namespace zo {

struct TCurveRecordFault {
  int Code;            // the loader's result code (TCurveLoadResult)
  std::string Reason;  // names the section and what is wrong with it
};

// Runs after CheckCurveSections has set GammaStep and GridFlags.
std::optional<TCurveRecordFault> CheckCurveRecord(const TCurveHeader& curve);

}  // namespace zo
