// Compiles every DXF drawing of Debian's librecad-data package: real drawings
// from many writers that no one here made. Each must compile into a
// well-formed compiled drawing or fail with the compiler's own log lines, and
// a sample of them must have the extents an independent reader finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfReference.h"
#include "TempFolder.h"
#include "app/EngineLog.h"
#include "drawing/CxfReadStream.h"
#include "drawing/DxfCompileDriver.h"
#include "drawing/DxfCompiler.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = "/usr/share/librecad";

// The lines with which a drawing compile reports its failure.
const char* const kFailureLines[] = {"Prematuro EOF ", "Lettura e disegno entita: Prematuro EOF ",
                                     "Errore nella leggi_blocchi ", "Errore nella leggi_tabelle ",
                                     "Errore nella chiusura del file compilato"};

std::vector<fs::path> CorpusDrawings() {
  std::vector<fs::path> drawings;
  std::error_code error;
  for (fs::recursive_directory_iterator it(kCorpus, error), end; !error && it != end; it.increment(error)) {
    std::string extension = it->path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (it->is_regular_file() && extension == ".dxf") drawings.push_back(it->path());
  }
  std::sort(drawings.begin(), drawings.end());
  return drawings;
}

std::vector<std::string> LogLines() {
  ProgramLog().Flush();
  std::ifstream file(ProgramLog().Path());
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// A compiled drawing as readers rely on it: whole records, each marked,
// of the known types, the extents record first.
::testing::AssertionResult WellFormed(const fs::path& cxf) {
  static const std::int32_t kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 25};
  if (fs::file_size(cxf) % kCxfRecordSize != 0) return ::testing::AssertionFailure() << "partial record";
  TCxfReadStream stream;
  if (!stream.CxfOpenRead(cxf)) return ::testing::AssertionFailure() << "cannot be read";
  TCxfRecord record;
  for (long n = 0; stream.ReadRecord(record); ++n) {
    if (record.Marker() != -1) return ::testing::AssertionFailure() << "record " << n << " unmarked";
    if (std::find(std::begin(kTypes), std::end(kTypes), record.Type()) == std::end(kTypes)) {
      return ::testing::AssertionFailure() << "record " << n << " of type " << record.Type();
    }
    if ((n == 0) != (record.Type() == static_cast<std::int32_t>(TCxfRecordType::Extents))) {
      return ::testing::AssertionFailure() << "extents record at " << n;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(DxfCorpus, EveryShippedDrawingCompilesOrFailsWithItsLogLines) {
  const std::vector<fs::path> drawings = CorpusDrawings();
  if (drawings.empty()) GTEST_SKIP() << kCorpus << " holds no drawings: librecad-data is not installed";
  test::TempFolder folder;
  fs::create_directories(folder.path() / "tmp");
  TDxfCompiler compiler(folder.path().string() + "/tmp/");
  const fs::path cxf = folder.path() / "drawing.cxf";
  int compiled = 0;
  for (const fs::path& dxf : drawings) {
    SCOPED_TRACE(dxf.string());
    ASSERT_TRUE(ProgramLog().Open(folder.path(), "corpus"));
    fs::remove(cxf);
    if (DxfEnsureCompiledFile(compiler, dxf, cxf)) {
      ++compiled;
      EXPECT_TRUE(WellFormed(cxf));
      EXPECT_EQ(fs::last_write_time(cxf), fs::last_write_time(dxf));
      TCxfBox box;
      EXPECT_TRUE(CxfExtentsInView(compiler, cxf, box));
    } else {
      EXPECT_FALSE(fs::exists(cxf));
      const std::vector<std::string> lines = LogLines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return std::find(std::begin(kFailureLines), std::end(kFailureLines), line) != std::end(kFailureLines);
      }));
    }
  }
  RecordProperty("drawings", static_cast<int>(drawings.size()));
  RecordProperty("compiled", compiled);
  EXPECT_GT(compiled, 0);
}

// One drawing in this many is measured against the reference reader, which
// needs about 10 ms a drawing.
constexpr std::size_t kReferenceSampleStep = 8;

TEST(DxfCorpus, SampledDrawingsHaveTheExtentsOfTheReferenceReader) {
  const std::vector<fs::path> drawings = CorpusDrawings();
  if (drawings.empty()) GTEST_SKIP() << kCorpus << " holds no drawings: librecad-data is not installed";
  std::vector<fs::path> sample;
  for (std::size_t i = 0; i < drawings.size(); i += kReferenceSampleStep) sample.push_back(drawings[i]);
  const auto reference = test::ReferenceGeometry(sample);
  if (!reference) GTEST_SKIP() << "the reference reader (" ZO_REFERENCE_PYTHON " with ezdxf) cannot run";

  test::TempFolder folder;
  fs::create_directories(folder.path() / "tmp");
  ASSERT_TRUE(ProgramLog().Open(folder.path(), "corpus"));
  TDxfCompiler compiler(folder.path().string() + "/tmp/");
  const fs::path cxf = folder.path() / "drawing.cxf";
  int compared = 0;
  for (const fs::path& dxf : sample) {
    SCOPED_TRACE(dxf.string());
    const auto found = reference->find(dxf.string());
    ASSERT_NE(found, reference->end());
    const test::TReferenceGeometry& geometry = found->second;
    fs::remove(cxf);
    const bool compiled = DxfEnsureCompiledFile(compiler, dxf, cxf);
    // Files the reference reader rejects as malformed are left to the structural test.
    if (!geometry.Error.empty() || !compiled) continue;
    const TCxfExtents extents = CxfStoredExtents(cxf);
    if (geometry.Empty) {
      EXPECT_EQ(extents.Min, TPoint3D{});
      EXPECT_EQ(extents.Max, TPoint3D{});
      continue;
    }
    const double size = std::max({geometry.Max.x - geometry.Min.x, geometry.Max.y - geometry.Min.y,
                                  geometry.Max.z - geometry.Min.z, 1.0});
    EXPECT_TRUE(test::ExtentsAgree(extents.Min, extents.Max, geometry, 1e-9 * size));
    ++compared;
  }
  RecordProperty("compared", compared);
  EXPECT_GT(compared, static_cast<int>(sample.size() / 2));
}

}  // namespace
}  // namespace zo
