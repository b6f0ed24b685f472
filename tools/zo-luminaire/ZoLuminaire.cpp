// zo-luminaire --working DIR NAME [ATTRIBUTE=VALUE...] [--side N] [--preset N]
//              [--mode wire|shaded|hidden|textured] [--size WxH] OUT.png
// Starts the configuration engine on the working folder (a demo workspace of
// zo-demo, say), loads the descriptor NAME, sets the given values one after
// the other with a re-evaluation after each, builds the global view's scene
// as the main window does (or the side view of side N) and renders it once
// off-screen (EGL on Mesa, no window system) into OUT.png, fitted to the
// view. Defaults: preset 3, shaded, 800x600.
//
// Output: "rendered WxH drawings=D sources=S missing=M" on standard output,
// then one line "missing NAME" per drawing that could not be added; the
// engine log goes to standard error. Exit code 0; 1 when the start-up halts,
// the descriptor does not load, a value names no attribute, is refused or is
// replaced by the rules (standard error names attribute, value and reason:
// "zo-luminaire: LUNGHEZZA 99999: is above the maximum 4480"), a drawing is
// missing or the picture cannot be written; 2 for a wrong command line (the
// picture's name missing: a word ATTRIBUTE=VALUE is a value, never its name).

#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "scene/OJO.h"
#include "scene/OffscreenGl.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/common/SceneRender.h"
#include "tools/common/WorkFolder.h"
#include "ui/model/CompositionScene.h"

namespace {

struct TCommand {
  std::string Working;
  std::string Name;
  zo::tools::TAttributeValues Values;
  int Side = -1;
  int Preset = 3;
  std::string Mode = "shaded";
  int Width = 800;
  int Height = 600;
  std::string Output;
};

bool ParseArguments(int argc, char** argv, TCommand& command) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return false;
      const std::string value = argv[++i];
      if (argument == "--working") {
        command.Working = value;
      } else if (argument == "--side") {
        if (!zo::tools::ParseInt(value, command.Side) || command.Side < 0 || command.Side > 4) return false;
      } else if (argument == "--preset") {
        if (!zo::tools::ParseRenderPreset(value, command.Preset)) return false;
      } else if (argument == "--mode") {
        if (!zo::tools::IsRenderMode(value)) return false;
        command.Mode = value;
      } else if (argument == "--size") {
        if (!zo::tools::ParseRenderSize(value, command.Width, command.Height)) return false;
      } else {
        return false;
      }
      continue;
    }
    plain.push_back(argument);
  }
  std::vector<std::string> pictures;
  if (command.Working.empty() || plain.empty() ||
      !zo::tools::ParseValuesAndFiles(std::span(plain).subspan(1), 1, command.Values, pictures))
    return false;
  command.Name = plain.front();
  // The start-up moves into the working folder: a relative path means the caller's folder.
  command.Output = std::filesystem::absolute(pictures.front()).string();
  return true;
}

int Run(const TCommand& command, const std::filesystem::path& work) {
  zo::tools::THeadlessEngine headless("zo-luminaire");
  if (!headless.StartConfigured(command.Working, command.Name, command.Values)) return 1;
  zo::TConfigEngine& engine = headless.Engine();

  zo::TOffscreenGl gl(command.Width, command.Height);
  if (!gl.Ready()) {
    std::cerr << "zo-luminaire: no off-screen OpenGL context\n";
    return 1;
  }
  zo::TDxfCompiler compiler(work.string() + "/");
  zo::TOJO scene(compiler, nullptr);
  scene.AttachGlPanel(&gl, {}, command.Width, command.Height, false);
  scene.SetShowSymbols(true);
  const std::string drawings = zo::WithTrailingSlash(zo::AppSettings().Workstation.DirPiantineDxf);
  std::vector<bool> angleActive;
  zo::TSceneRebuild built = zo::RebuildGlobalScene(engine, scene, drawings, angleActive);
  if (command.Side >= 0) built = zo::RebuildSideScene(engine, scene, drawings, command.Side);
  const bool written =
      zo::tools::RenderSceneToPng(scene, gl, command.Preset, command.Mode, command.Width, command.Height, command.Output);
  std::cout << "rendered " << command.Width << "x" << command.Height << " drawings=" << built.Drawings
            << " sources=" << scene.NodeCount() << " missing=" << built.Missing.size() << "\n";
  for (const std::string& missing : built.Missing) std::cout << "missing " << missing << "\n";
  if (!written) std::cerr << "zo-luminaire: cannot write " << command.Output << "\n";
  return built.Missing.empty() && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TCommand command;
  if (!ParseArguments(argc, argv, command)) {
    std::cerr << "usage: zo-luminaire --working DIR NAME [ATTRIBUTE=VALUE...] [--side N] [--preset N] "
                 "[--mode wire|shaded|hidden|textured] [--size WxH] OUT.png\n";
    return 2;
  }
  const zo::tools::TWorkFolder work("zo-luminaire");
  if (work.Path().empty() || !zo::ProgramLog().Open(work.Path(), "zo-luminaire")) {
    std::cerr << "zo-luminaire: cannot create a work folder\n";
    return 1;
  }
  const int result = Run(command, work.Path());
  zo::tools::EchoProgramLog();
  return result;
}
