// The download command's busy cursor, on the offscreen platform against a
// loopback configurator service and sheet cache.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>

#include "TempFolder.h"
#include "app/LoopbackHttpServer.h"
#include "app/UserInterface.h"
#include "app/gui/OffscreenApplication.h"
#include "ui/gui/InstructionSheetsCommand.h"

namespace zo {
namespace {

using test::THttpReply;

// Wraps `fields` in the envelope of a SOAP reply, with element names built from `operation`:
// "RequestDocuments" gives RequestDocumentsResponse around RequestDocumentsResult. The fields go
// in verbatim, so text holding markup must arrive already escaped.
std::string Result(const std::string& operation, const std::string& fields) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + operation +
         "Response xmlns=\"http://tempuri.org/\"><" + operation + "Result>" + fields + "</" + operation +
         "Result></" + operation + "Response></soap:Body></soap:Envelope>";
}

// The configurator service listing one sheet, "FI", and the sheet cache
// answering `sheet` for it, on one loopback server.
test::LoopbackHttpServer::THandler ServiceWithOneSheet(THttpReply sheet) {
  // The handler owns its copy of the reply, because it outlives this call and answers from it on
  // each request.
  return [sheet = std::move(sheet)](const std::string& head, const std::string&) {
    // Escaped, because the list travels as the text of AttachFiles and not as child elements of
    // the envelope.
    const std::string list = "&lt;r&gt;&lt;fl_fi_files&gt;&lt;fl_is_files&gt;&lt;f name=\"FI\" path=\"fi\\a.pdf\"/&gt;"
                             "&lt;/fl_is_files&gt;&lt;/fl_fi_files&gt;&lt;/r&gt;";
    // The closing quote ties the match to the end of a quoted operation name, so a longer name
    // with the same start does not match.
    if (head.find("/RequestDocuments\"") != std::string::npos)
      return THttpReply{200, Result("RequestDocuments", "<HasError>false</HasError><ConfigId>1</ConfigId>")};
    if (head.find("/RequestConfigurationData\"") != std::string::npos)
      return THttpReply{200, Result("RequestConfigurationData", "<HasError>false</HasError><AttachFiles>" + list +
                                                                    "</AttachFiles>")};
    // Any request that names neither operation gets the sheet, whatever its path.
    return sheet;
  };
}

TConfiguratorServiceEndpoint LoopbackEndpoint(const test::LoopbackHttpServer& server) {
  TConfiguratorServiceEndpoint endpoint;
  endpoint.Host = "127.0.0.1";
  endpoint.Port = server.Port();
  endpoint.Timeout = std::chrono::milliseconds(2000);
  return endpoint;
}

std::string SheetCache(const test::LoopbackHttpServer& server) {
  return "http://127.0.0.1:" + std::to_string(server.Port()) + "/cacheengine/";
}

// Records each message with whether the busy cursor was over it.
class CursorAtMessages final : public TUserInterface {
 public:
  // The installed interface is global and the destructor resets it to null instead of restoring an
  // earlier one, so these objects must not be nested.
  CursorAtMessages() { InstallUserInterface(this); }
  ~CursorAtMessages() override { InstallUserInterface(nullptr); }
  void ShowMessage(std::string_view text, TMessageKind) override {
    // overrideCursor() is null when no override is set, so one string comparison checks both the
    // text and the cursor.
    messages.push_back(std::string(text) + (QGuiApplication::overrideCursor() ? " (busy)" : ""));
  }
  void Beep() override {}
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  std::vector<std::string> messages;
};

TEST(InstructionSheetsCommand, TheCursorIsBusyOnlyWhileTheProgramWorks) {
  test::EnsureOffscreenApplication();
  test::TempFolder folder;
  test::LoopbackHttpServer server(ServiceWithOneSheet({200, "%PDF sheet"}));
  TConfiguratorServiceEndpoint endpoint = LoopbackEndpoint(server);
  const std::string cache = SheetCache(server);

  CursorAtMessages ui;
  std::vector<bool> busyAtChoice;
  // `answer` is captured by value because the returned callback outlives this parameter; the
  // record is shared by reference across the runs.
  const auto choose = [&](std::optional<std::filesystem::path> answer) {
    return [&busyAtChoice, answer] {
      busyAtChoice.push_back(QGuiApplication::overrideCursor() != nullptr);
      return answer;
    };
  };
  RunInstructionSheetDownload(endpoint, cache, "ZO60", choose(folder.path()), nullptr);
  RunInstructionSheetDownload(endpoint, cache, "ZO60", choose(std::nullopt), nullptr);
  // Only the service becomes unreachable; the cache address still points at the live server.
  endpoint.Port = test::LoopbackHttpServer::ClosedPort();
  RunInstructionSheetDownload(endpoint, cache, "ZO60", choose(folder.path()), nullptr);

  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Download complete", "No internet connection"}));
  // Three runs but two entries: the run that cannot connect ends before a folder is asked for.
  EXPECT_EQ(busyAtChoice, (std::vector<bool>{false, false}));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The file is named after the list entry "FI", not after its path, which ends in a.pdf.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "FI.pdf"));
}

// The sheets come beside the window: its events go on, and the progress
// dialog's Cancel ends a sheet that never comes.
TEST(InstructionSheetsCommand, TheProgressDialogCancelsASheetThatNeverComes) {
  test::EnsureOffscreenApplication();
  test::TempFolder folder;
  // Only the sheet's reply carries the third field; the two service replies are built without it
  // and still arrive.
  test::LoopbackHttpServer server(ServiceWithOneSheet({200, "", true}));

  CursorAtMessages ui;
  QTimer user;
  std::string shown;
  // The download call returns only when it has ended, so the cancel has to come from a timer fired
  // by the events it keeps processing.
  QObject::connect(&user, &QTimer::timeout, [&shown] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(widget);
      if (progress == nullptr || !progress->isVisible()) continue;
      shown = progress->labelText().toStdString();
      // Dialogs with another label are left alone, so the cancel falls in the sheet download and
      // not in an earlier step.
      if (shown.starts_with("Downloading")) progress->cancel();
    }
  });
  user.start(50);
  RunInstructionSheetDownload(LoopbackEndpoint(server), SheetCache(server), "ZO60",
                              [&folder] { return folder.path(); }, nullptr);
  // Holds the last label seen, and would be empty had no visible dialog been found.
  EXPECT_EQ(shown, "Downloading the instruction sheets");
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Download cancelled"});
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "FI.pdf"));
}

}  // namespace
}  // namespace zo
