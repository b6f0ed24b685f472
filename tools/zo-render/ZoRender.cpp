// zo-render FOLDER NAME... [--preset N] [--mode wire|shaded|hidden|textured]
//           [--size WxH] OUT.png
// Loads part drawings into a scene as a view of the main window loads them
// (FOLDER holds the DXF drawings and their compiled drawings; each NAME is
// compiled when needed), renders it once on an off-screen OpenGL context
// (EGL on Mesa, no window system), paints the overlay over it and writes the
// picture to OUT.png. Defaults: preset 1, wire-frame, 800x600. The view is
// fitted to the scene as a view's zoom-all fits it.
//
// Output: one line "rendered WxH preset=N mode=M drawings=D elements=E" on
// standard output; the engine-log lines of compiling and loading go to
// standard error. Exit code 0; 1 when a drawing is missing, no OpenGL
// context can be made or the picture cannot be written; 2 for a wrong
// command line.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/EngineLog.h"
#include "scene/OJO.h"
#include "scene/OffscreenGl.h"
#include "tools/common/SceneRender.h"
#include "tools/common/WorkFolder.h"

namespace {

struct TCommand {
  std::string Folder;
  std::vector<std::string> Names;
  int Preset = 1;
  std::string Mode = "wire";
  int Width = 800;
  int Height = 600;
  std::string Output;
};

bool ParseArguments(int argc, char** argv, TCommand& command) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--preset" || argument == "--mode" || argument == "--size") {
      if (i + 1 >= argc) return false;
      const std::string value = argv[++i];
      if (argument == "--preset" && !zo::tools::ParseRenderPreset(value, command.Preset)) return false;
      if (argument == "--size" && !zo::tools::ParseRenderSize(value, command.Width, command.Height)) return false;
      if (argument == "--mode") {
        if (!zo::tools::IsRenderMode(value)) return false;
        command.Mode = value;
      }
      continue;
    }
    plain.push_back(argument);
  }
  if (plain.size() < 3) return false;
  command.Folder = plain.front();
  if (command.Folder.back() != '/') command.Folder += '/';
  command.Output = plain.back();
  command.Names.assign(plain.begin() + 1, plain.end() - 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TCommand command;
  if (!ParseArguments(argc, argv, command)) {
    std::cerr << "usage: zo-render FOLDER NAME... [--preset N] [--mode wire|shaded|hidden|textured] [--size WxH] "
                 "OUT.png\n";
    return 2;
  }
  const zo::tools::TWorkFolder work("zo-render");
  if (work.Path().empty() || !zo::ProgramLog().Open(work.Path(), "zo-render")) {
    std::cerr << "zo-render: cannot create a work folder\n";
    return 1;
  }
  zo::TOffscreenGl gl(command.Width, command.Height);
  if (!gl.Ready()) {
    std::cerr << "zo-render: no off-screen OpenGL context\n";
    return 1;
  }
  zo::TDxfCompiler compiler(work.Path().string() + "/");
  zo::TOJO scene(compiler, nullptr);
  scene.AttachGlPanel(&gl, {}, command.Width, command.Height, false);
  // The views of the main window show their part drawings.
  scene.SetShowSymbols(true);
  bool missing = false;
  for (std::size_t i = 0; i < command.Names.size(); ++i) {
    zo::TDrawingRequest request;
    request.DxfFolder = command.Folder;
    request.CxfFolder = command.Folder;
    request.FileName = command.Names[i];
    request.Tag = static_cast<std::int32_t>(i) + 1;
    if (scene.AddDrawing(request) < 0) missing = true;
  }
  const bool written =
      zo::tools::RenderSceneToPng(scene, gl, command.Preset, command.Mode, command.Width, command.Height, command.Output);

  std::int64_t elements = 0;
  for (std::int32_t i = 0; i < scene.DrawingCount(); ++i) elements += scene.DrawingAt(i)->ElementCount();
  std::cout << "rendered " << command.Width << "x" << command.Height << " preset=" << command.Preset
            << " mode=" << command.Mode << " drawings=" << scene.DrawingCount() << " elements=" << elements << "\n";
  zo::ProgramLog().Flush();
  std::ifstream log(zo::ProgramLog().Path(), std::ios::binary);
  std::cerr << log.rdbuf();
  if (!written) std::cerr << "zo-render: cannot write " << command.Output << "\n";
  return missing || !written ? 1 : 0;
}
