#pragma once
// The geometry an independent DXF reader (ezdxf, through dxf_reference.py)
// finds in drawings, and its comparison with compiled drawings.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/geometry/Point3D.h"
#include "drawing/CxfRecord.h"

namespace zo::test {

struct TReferenceGeometry {
  std::string Error;  // ezdxf could not read the file
  bool Empty = true;  // nothing that widens the extents
  TPoint3D Min, Max;
  double Tolerance = 0;  // how far chords may fall short of the curves
  int Faces = 0;
  std::vector<TPoint3D> Corners;
};

// The reference geometry of each file by its path; nothing when the reader
// cannot run (no /usr/bin/python3 or no ezdxf).
inline std::optional<std::map<std::string, TReferenceGeometry>> ReferenceGeometry(
    const std::vector<std::filesystem::path>& files) {
  std::string command = std::string(ZO_REFERENCE_PYTHON) + " " + ZO_SOURCE_DIR "/tests/drawing/dxf_reference.py";
  for (const auto& file : files) command += " '" + file.string() + "'";
  command += " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int status = ::pclose(pipe);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;

  std::map<std::string, TReferenceGeometry> geometry;
  std::istringstream lines(output);
  TReferenceGeometry* current = nullptr;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    if (tag == "FILE") {
      current = &geometry[line.substr(5)];
    } else if (!current) {
      continue;
    } else if (tag == "ERROR") {
      current->Error = line.substr(6);
    } else if (tag == "EXTENTS" && line != "EXTENTS none") {
      fields >> current->Min.x >> current->Min.y >> current->Min.z >> current->Max.x >> current->Max.y >>
          current->Max.z >> current->Tolerance;
      current->Empty = false;
    } else if (tag == "FACES") {
      fields >> current->Faces;
    } else if (tag == "POINT") {
      TPoint3D p;
      fields >> p.x >> p.y >> p.z;
      current->Corners.push_back(p);
    }
  }
  return geometry;
}

// The points of the compiled records: line ends, chord and face corners,
// points and text positions.
inline std::vector<TPoint3D> CompiledPoints(const std::vector<TCxfRecord>& records) {
  std::vector<TPoint3D> points;
  for (const TCxfRecord& record : records) {
    int count = 0;
    switch (static_cast<TCxfRecordType>(record.Type())) {
      case TCxfRecordType::Line: count = 2; break;
      case TCxfRecordType::Polyline3:
      case TCxfRecordType::Face:
      case TCxfRecordType::FilledFace: count = 4; break;
      case TCxfRecordType::Point:
      case TCxfRecordType::TextHead: count = 1; break;
      default: break;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
      points.push_back(record.GetPoint(cxf::kPoint1 + 24 * i));
    }
  }
  return points;
}

// The compiled extents (record 0) against the reference: each bound within
// the chord tolerance, plus `slack` for rounding.
inline ::testing::AssertionResult ExtentsAgree(const TPoint3D& min, const TPoint3D& max,
                                               const TReferenceGeometry& reference, double slack) {
  if (reference.Empty) return ::testing::AssertionFailure() << "the reference has no extents";
  const double allowed = reference.Tolerance + slack;
  const double low[] = {min.x - reference.Min.x, min.y - reference.Min.y, min.z - reference.Min.z};
  const double high[] = {max.x - reference.Max.x, max.y - reference.Max.y, max.z - reference.Max.z};
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(low[i]) <= allowed) || !(std::abs(high[i]) <= allowed)) {
      return ::testing::AssertionFailure()
             << "compiled (" << min.x << ", " << min.y << ", " << min.z << ") - (" << max.x << ", " << max.y << ", "
             << max.z << "), reference (" << reference.Min.x << ", " << reference.Min.y << ", " << reference.Min.z
             << ") - (" << reference.Max.x << ", " << reference.Max.y << ", " << reference.Max.z << ") within "
             << allowed;
    }
  }
  return ::testing::AssertionSuccess();
}

// Every reference corner has a compiled point within `slack`.
inline ::testing::AssertionResult CornersPresent(const std::vector<TPoint3D>& compiled,
                                                 const TReferenceGeometry& reference, double slack) {
  for (const TPoint3D& corner : reference.Corners) {
    const bool found = std::any_of(compiled.begin(), compiled.end(), [&](const TPoint3D& p) {
      return std::abs(p.x - corner.x) <= slack && std::abs(p.y - corner.y) <= slack &&
             std::abs(p.z - corner.z) <= slack;
    });
    if (!found) {
      return ::testing::AssertionFailure()
             << "no compiled point at (" << corner.x << ", " << corner.y << ", " << corner.z << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zo::test
