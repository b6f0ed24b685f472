// The real program's start when a part of its surroundings fails: the local
// database missing (the workstation record is lost, the window works on the
// network database).

#include "ProgramUnderX.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::WaitFor;

class StartupDegradedTest : public test::ProgramUnderX {
 public:
  void SetUp() override {
    ProgramUnderX::SetUp();
    if (!IsSkipped()) MakeDemoWorkspace();
  }
  bool LogHolds(const std::string& line) const {
    return test::ReadFile(LogFile()).find(line + "\n") != std::string::npos;
  }
};

// The catalogue, the texts and the rules live in the network database: the
// window is built whole (captions, views, the family's product) and only the
// workstation record is missed, which the prompt says.
TEST_F(StartupDegradedTest, WithoutTheLocalDatabaseTheWindowIsStillBuilt) {
  fs::rename(Workspace() / "Private" / "LvLoc.mdb", workspace_.path() / "LvLoc.mdb");
  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  ASSERT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{"Attention"});
  EXPECT_FALSE(LogHolds("Workstation record loaded: DEFAULT"));
  EXPECT_TRUE(WaitFor([&] { return LogHolds("Init graphic 51!"); })) << "the form was not built";
  const std::string descriptor = "Sto leggendo l'lds: " + (Workspace() / "Lds" / "ZO.lds").string();
  EXPECT_TRUE(WaitFor([&] { return LogHolds(descriptor); })) << "the family's product was not searched";
  EXPECT_FALSE(LogHolds("Product not found in the catalogue: Configuratore ZO"));
  // The shared set-up's folders lead the views to their drawings.
  EXPECT_EQ(test::ReadFile(LogFile()).find("Drawing not found"), std::string::npos);
}

}  // namespace
}  // namespace zo
