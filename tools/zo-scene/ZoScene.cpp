// zo-scene FOLDER NAME... [--matrix M00 M01 ... M33]: loads part drawings into
// a scene without a window, as a view of the main window loads them, and
// prints what the scene holds. FOLDER holds both the DXF drawings and their
// compiled drawings; each NAME is compiled when its compiled drawing is
// missing or older. A --matrix of 16 numbers (row by row, points as row
// vectors, the move in the last row) places the drawings named after it.
//
// Output, one line each, points as x,y,z in the shortest exact decimal form:
//   scene drawings=D elements=E node-elements=N layers=L
//   extents min=P max=P                       (the scene's, from the stored boxes)
//   drawing I name="NAME" tag=T elements=E node-elements=N faces=F planes=P layers=L min=P max=P
//   layer I N name="NAME" colour=C linetype=T flags=F     (each named layer N of drawing I)
//   marker M P                                           (M = 1..5)
//   missing "NAME"                                       (neither drawing file exists)
// Drawings are numbered from 0 and tagged 1, 2, ... in command-line order;
// faces counts face records, planes those with a plane; layers counts the
// named layers. The engine-log lines of the compiler and of loading go to
// standard error. Exit code 0, 1 when a drawing is missing, 2 for a wrong
// command line.

#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/EngineLog.h"
#include "scene/OJO.h"
#include "tools/common/WorkFolder.h"

namespace {

std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string Point(const zo::TPoint3D& p) { return Number(p.x) + "," + Number(p.y) + "," + Number(p.z); }

struct TRequest {
  std::string Name;
  zo::TMatrix4 Placement = zo::IdentityMatrix4;
};

bool ParseNumber(const std::string& text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// False for a wrong command line.
bool ParseArguments(int argc, char** argv, std::string& folder, std::vector<TRequest>& requests) {
  if (argc < 3) return false;
  folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  zo::TMatrix4 placement = zo::IdentityMatrix4;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument != "--matrix") {
      requests.push_back({argument, placement});
      continue;
    }
    if (argc - i - 1 < 16) return false;
    for (int k = 0; k < 16; ++k) {
      if (!ParseNumber(argv[++i], placement[static_cast<std::size_t>(k / 4)][static_cast<std::size_t>(k % 4)])) {
        return false;
      }
    }
  }
  return !requests.empty();
}

int NamedLayers(const zo::tj_drawing& drawing) {
  int count = 0;
  for (const zo::tj_layer& layer : drawing.Layers) count += layer.Name.empty() ? 0 : 1;
  return count;
}

void PrintDrawing(std::int32_t index, const zo::tj_drawing& drawing) {
  int faces = 0;
  int planes = 0;
  for (const zo::tj_element& element : drawing.Elements) {
    if (element.Type() != 4 && element.Type() != 5) continue;
    ++faces;
    planes += zo::ElementHasPlane(element) ? 1 : 0;
  }
  std::cout << "drawing " << index << " name=\"" << drawing.Name << "\" tag=" << drawing.Tag
            << " elements=" << drawing.ElementCount() << " node-elements=" << drawing.NodeElementCount
            << " faces=" << faces << " planes=" << planes << " layers=" << NamedLayers(drawing)
            << " min=" << Point(drawing.Min) << " max=" << Point(drawing.Max) << "\n";
  for (std::size_t n = 0; n < drawing.Layers.size(); ++n) {
    const zo::tj_layer& layer = drawing.Layers[n];
    if (layer.Name.empty()) continue;
    std::cout << "layer " << index << " " << n << " name=\"" << layer.Name << "\" colour=" << layer.ColourNumber
              << " linetype=" << layer.LineType << " flags=" << static_cast<int>(layer.Flags) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::vector<TRequest> requests;
  if (!ParseArguments(argc, argv, folder, requests)) {
    std::cerr << "usage: zo-scene FOLDER NAME... [--matrix M00 M01 ... M33]\n";
    return 2;
  }
  const zo::tools::TWorkFolder work("zo-scene");
  if (work.Path().empty() || !zo::ProgramLog().Open(work.Path(), "zo-scene")) {
    std::cerr << "zo-scene: cannot create a work folder\n";
    return 1;
  }
  zo::TDxfCompiler compiler(work.Path().string() + "/");
  zo::TOJO scene(compiler, nullptr);
  bool missing = false;
  std::vector<std::string> missingNames;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    zo::TDrawingRequest request;
    request.DxfFolder = folder;
    request.CxfFolder = folder;
    request.FileName = requests[i].Name;
    request.Tag = static_cast<std::int32_t>(i) + 1;
    request.CallerValue2 = request.Tag;
    request.Placement = requests[i].Placement;
    if (scene.AddDrawing(request) < 0) {
      missing = true;
      missingNames.push_back(requests[i].Name);
    }
  }
  // A panel-sized viewport makes the scene answer its queries.
  scene.AttachGlPanel(nullptr, {}, 640, 480, false);

  std::int64_t elements = 0;
  std::int64_t nodeElements = 0;
  std::int64_t layers = 0;
  for (std::int32_t i = 0; i < scene.DrawingCount(); ++i) {
    const zo::tj_drawing& drawing = *scene.DrawingAt(i);
    elements += drawing.ElementCount();
    nodeElements += drawing.NodeElementCount;
    layers += NamedLayers(drawing);
  }
  std::cout << "scene drawings=" << scene.DrawingCount() << " elements=" << elements
            << " node-elements=" << nodeElements << " layers=" << layers << "\n";
  zo::TSceneExtents extents;
  if (scene.GetSceneExtents(extents)) {
    std::cout << "extents min=" << Point(extents.Min) << " max=" << Point(extents.Max) << "\n";
  }
  for (std::int32_t i = 0; i < scene.DrawingCount(); ++i) PrintDrawing(i, *scene.DrawingAt(i));
  for (std::int32_t m = 1; m <= zo::kSceneMarkerCount; ++m) {
    zo::tj_marker marker;
    if (scene.GetMarker(m, marker)) std::cout << "marker " << m << " " << Point(marker.Position) << "\n";
  }
  for (const std::string& name : missingNames) std::cout << "missing \"" << name << "\"\n";

  zo::ProgramLog().Flush();
  std::ifstream log(zo::ProgramLog().Path(), std::ios::binary);
  std::cerr << log.rdbuf();
  return missing ? 1 : 0;
}
