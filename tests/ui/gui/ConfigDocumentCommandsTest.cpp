// The File menu's document commands with the file dialogs replaced: what the
// dialogs are asked, what is opened and saved, what happens around an
// opening, and the document named on the command line.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/RecordingUserInterface.h"
#include "app/gui/OffscreenApplication.h"
#include "config/LdsLookups.h"
#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "ui/gui/ConfigDocumentCommands.h"
#include "ui/model/ConfigDocument.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Runs the document commands on a real engine holding the fixture's product, with scripted answers
// in place of the file dialog and the unsaved-changes question. Commands() wires the callbacks and
// both dialogs to the fixture: answers go in through answers_ and unsavedAnswers_, and what
// happened comes out through requests_, events_ and ui_.messages. Callbacks and the question share
// events_, so comparing the whole list checks order as well as content. A test writes its
// documents first, then builds the commands, points commands_ at them and queues the answers
// before it calls a command.
class ConfigDocumentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An assertion, not an expectation: loading the descriptor needs the tables, so a failed
    // allocation ends the set-up here.
    ASSERT_TRUE(LdsAllocTables(engine_));
    test::LoadFixtureDescriptor(engine_);
  }

  TConfigDocumentCommands Commands() {
    TConfigDocumentCommands::TCallbacks callbacks;
    callbacks.BuildAttributePanel = [this] {
      // commands_ is read when the callback runs, not when it is built, so a test must set it
      // before a command builds the panel. The suffix records the flag as it stands at that
      // moment.
      events_.push_back(std::string("panel") + (commands_->OpeningFromCommandLine() ? " (command line)" : ""));
    };
    // LINEA is read while the callback runs, so the event also proves that the document's values
    // were in the engine before Opened was called.
    callbacks.Opened = [this] { events_.push_back("opened " + Current("LINEA")); };
    callbacks.ShowFirstSideAndElement = [this] { events_.push_back("first side"); };
    // The fixture's product as freshly loaded.
    callbacks.ReloadProduct = [this] {
      // Puts back both the descriptor and the module checks, so nothing of the earlier
      // configuration stays in either. It records no event, so a reload does not show in events_.
      test::LoadFixtureDescriptor(engine_);
      modules_ = TModuleCheckLists();
      return true;
    };
    return TConfigDocumentCommands(&window_, engine_, modules_, callbacks,
                                   [this](QWidget* parent, const TFileDialogRequest& request) {
                                     EXPECT_EQ(parent, &window_);
                                     requests_.push_back(request);
                                     // An empty name stands for a cancelled dialog. A dialog no
                                     // answer was queued for also counts as cancelled and shows
                                     // only as one more entry in requests_.
                                     const QString file = answers_.empty() ? QString() : answers_.front();
                                     if (!answers_.empty()) answers_.erase(answers_.begin());
                                     return file;
                                   },
                                   [this](QWidget* parent, const std::string&) {
                                     EXPECT_EQ(parent, &window_);
                                     events_.push_back("asked");
                                     // A question the test did not plan for fails it here. The
                                     // expectation does not leave the function, so the lines below
                                     // still guard against an empty queue and answer Cancel.
                                     EXPECT_FALSE(unsavedAnswers_.empty());
                                     const TUnsavedAnswer answer =
                                         unsavedAnswers_.empty() ? TUnsavedAnswer::Cancel : unsavedAnswers_.front();
                                     if (!unsavedAnswers_.empty()) unsavedAnswers_.erase(unsavedAnswers_.begin());
                                     return answer;
                                   });
  }

  std::string Current(const std::string& name) {
    return engine_.Tables().Attrib(FindAttrib(engine_.Tables(), name)).CurrentValue;
  }
  // A document of the fixture whose LINEA is `linea`; the live configuration stays as it was.
  fs::path Document(const std::string& name, const std::string& linea) {
    // Attribute 1 is LINEA. Its value is changed only for the writing and then put back;
    // everything else in the document is the live configuration of that moment, so the call's
    // place in a test matters.
    const std::string before = Current("LINEA");
    EXPECT_TRUE(SetAttribValue(engine_, 1, linea));
    const fs::path file = folder_.path() / name;
    EXPECT_TRUE(WriteConfigDocument(engine_, modules_, file));
    EXPECT_TRUE(SetAttribValue(engine_, 1, before));
    return file;
  }
  static QString Q(const fs::path& file) { return QString::fromStdString(file.string()); }

  // The application comes before the window.
  const bool application_ = (test::EnsureOffscreenApplication(), true);
  test::TempFolder folder_;
  test::RecordingUserInterface ui_;
  // Qt needs an application object before any widget, and members are initialised in the order
  // they are declared, so this must stay below application_.
  QWidget window_;
  TConfigEngine engine_;
  TModuleCheckLists modules_;
  std::vector<QString> answers_;
  std::vector<TUnsavedAnswer> unsavedAnswers_;
  std::vector<TFileDialogRequest> requests_;
  std::vector<std::string> events_;
  // Not owned: it points at the test's local commands object, which the panel callback asks for
  // its command-line flag.
  TConfigDocumentCommands* commands_ = nullptr;
};

TEST_F(ConfigDocumentCommandsTest, OpenAppliesTheChosenDocumentAndTheDialogKeepsItsFolder) {
  const fs::path sub = folder_.path() / "sub";
  fs::create_directory(sub);
  // The values hold characters that XML must escape, so reading them back also checks that writing
  // and loading agree on them.
  const fs::path first = Document("sub/first.qxc", "X<Y");
  const fs::path second = Document("second.qxc", "\"Q\"");
  TConfigDocumentCommands commands = Commands();
  commands_ = &commands;
  answers_ = {Q(first), "", Q(second)};
  // ProductLoaded was not called, so there is nothing to compare with and the first opening asks
  // no question.
  commands.Open();
  commands.Open();  // cancelled
  commands.Open();
  // Three calls leave two pairs of events: the cancelled one in the middle adds none.
  EXPECT_EQ(events_, (std::vector<std::string>{"opened X<Y", "first side", "opened \"Q\"", "first side"}));
  EXPECT_EQ(Current("LINEA"), "\"Q\"");
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_FALSE(requests_[0].Save);
  EXPECT_EQ(requests_[0].Filter, "Configurator ZO (*.qxc)");
  EXPECT_EQ(requests_[0].DefaultSuffix, "qxc");
  EXPECT_EQ(requests_[0].Folder, "");
  EXPECT_EQ(requests_[1].Folder, Q(sub)) << "the folder of the last document";
  EXPECT_EQ(requests_[2].Folder, Q(sub)) << "a cancelled dialog changes nothing";
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConfigDocumentCommandsTest, ABadDocumentIsReportedAndNothingFollows) {
  const fs::path bad = folder_.path() / "bad.qxc";
  // The att_attrib element is never closed, so this is not well-formed XML. The unnamed stream
  // closes the file at the end of the statement, before Open reads it.
  std::ofstream(bad) << "<att_attrib><conf_save>FIX[L1[LINEA[OPAL[</conf_save>";
  TConfigDocumentCommands commands = Commands();
  commands_ = &commands;
  answers_ = {Q(bad)};
  commands.Open();
  ASSERT_EQ(ui_.messages.size(), 1u);
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
  // reason after it open.
  EXPECT_EQ(ui_.messages[0].rfind("ERRORE CARICO XML: ", 0), 0u);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(Current("LINEA"), "A&B");
}

TEST_F(ConfigDocumentCommandsTest, SaveWritesTheDocumentUnderTheChosenName) {
  EXPECT_TRUE(SetAttribValue(engine_, 3, "fish & chips"));
  TConfigDocumentCommands commands = Commands();
  commands_ = &commands;
  // One answer for each Save: a name without an extension, one with an upper-case extension, and a
  // cancelled dialog, which must leave no third file.
  answers_ = {Q(folder_.path() / "typed"), Q(folder_.path() / "named.QXC"), ""};
  commands.Save();
  commands.Save();
  commands.Save();
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_TRUE(requests_[0].Save);
  EXPECT_EQ(requests_[0].Filter, "Configurator Zo (*.qxc)");
  EXPECT_EQ(requests_[0].DefaultSuffix, "qxc");
  EXPECT_EQ(requests_[1].Folder, Q(folder_.path()));
  // A name typed without an extension takes ".qxc"; one with an extension keeps it.
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path()))
    files.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so the names are sorted before they
  // are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"named.QXC", "typed.qxc"}));

  // Without this reload NOTA would still hold the value set above, and the check after Load would
  // pass even if nothing had been read.
  test::LoadFixtureDescriptor(engine_);
  EXPECT_TRUE(commands.Load(folder_.path() / "typed.qxc"));
  EXPECT_EQ(Current("NOTA"), "fish & chips");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConfigDocumentCommandsTest, TheCommandLineOpensTheDocumentItNames) {
  const fs::path plain = Document("doc.qxc", "X<Y");
  const fs::path blanks = Document("with blanks.QXC", "\"Q\"");
  const fs::path other = Document("doc.txt", "X<Y");
  TConfigDocumentCommands commands = Commands();
  commands_ = &commands;
  const std::string missing = (folder_.path() / "missing.qxc").string();
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Linea;  // empty: nothing opened
    std::string Told;   // the name a box says could not be opened; empty for no box
  };
  // The arguments are joined with a blank, and outer blanks and quotes are dropped: "with" and
  // "blanks.QXC" name "with blanks.QXC". The extension counts in either case. An existing file of
  // another type or a folder is passed over in silence, while "-debug" joined to a good path names
  // a .qxc file that does not exist and is reported.
  const std::vector<TCase> cases = {
      {{}, "", ""},
      {{"NONE"}, "", ""},
      {{missing}, "", missing},
      {{"\"" + missing + "\""}, "", missing},
      {{other.string()}, "", ""},
      {{"-debug", plain.string()}, "", "-debug " + plain.string()},
      {{folder_.path().string()}, "", ""},
      {{plain.string()}, "X<Y", ""},
      {{"  \"" + blanks.string() + "\"  "}, "\"Q\"", ""},
      {{(folder_.path() / "with").string(), "blanks.QXC"}, "\"Q\"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arguments.empty() ? "no arguments" : c.Arguments.back());
    // An earlier case may have opened a document, so LINEA is set back; otherwise the check that
    // nothing was opened would see the old result.
    EXPECT_TRUE(SetAttribValue(engine_, 1, "A&B"));
    events_.clear();
    ui_.messages.clear();
    EXPECT_EQ(commands.OpenFromCommandLine(c.Arguments), !c.Linea.empty());
    if (c.Linea.empty()) {
      // A missing document builds the panel it would have opened into, and nothing else.
      EXPECT_EQ(events_, c.Told.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{"panel (command line)"});
      EXPECT_EQ(Current("LINEA"), "A&B");
    } else {
      // The panel is built first; the first side is left to the start-up.
      EXPECT_EQ(events_, (std::vector<std::string>{"panel (command line)", "opened " + c.Linea}));
    }
    if (c.Told.empty()) {
      // The message after << is evaluated only when the check fails, that is when there is a
      // message, so front() is not called on an empty list.
      EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    } else {
      ASSERT_EQ(ui_.messages.size(), 1u);
      EXPECT_NE(ui_.messages[0].find(c.Told), std::string::npos) << ui_.messages[0];
    }
    // The flag holds only during the call: the panel event above saw it set, and here it must be
    // down again, also after a document that could not be opened.
    EXPECT_FALSE(commands.OpeningFromCommandLine());
  }
  EXPECT_TRUE(requests_.empty());
}

// A changed configuration is replaced only with the user's word: Save keeps
// it in a file first (a cancelled save keeps it on screen), Don't save lets
// it go, Cancel keeps it. Unchanged, or changed back, nothing is asked.
TEST_F(ConfigDocumentCommandsTest, AChangedConfigurationIsReplacedOnlyWhenTheUserSaysSo) {
  // Written while NOTA is still unchanged, so opening it later replaces both LINEA and NOTA.
  const fs::path other = Document("other.qxc", "X<Y");
  TConfigDocumentCommands commands = Commands();
  commands_ = &commands;
  EXPECT_FALSE(commands.HasUnsavedChanges()) << "no product loaded yet";
  commands.ProductLoaded();
  EXPECT_TRUE(SetAttribValue(engine_, 3, "changed"));
  EXPECT_TRUE(commands.HasUnsavedChanges());
  EXPECT_TRUE(SetAttribValue(engine_, 3, ""));
  EXPECT_FALSE(commands.HasUnsavedChanges()) << "changed back";
  engine_.Composition.Line = "L2";
  EXPECT_FALSE(commands.HasUnsavedChanges()) << "the product line is the composition's, derived";
  commands.ProductLoaded();
  EXPECT_TRUE(SetAttribValue(engine_, 3, "changed"));
  EXPECT_TRUE(commands.HasUnsavedChanges()) << "the same product loaded again keeps what it compares with";

  struct TCase {
    std::vector<TUnsavedAnswer> Answers;
    std::vector<QString> Files;  // the save dialog's, then the open dialog's
    std::vector<std::string> Events;
    bool Replaced;
  };
  const fs::path kept = folder_.path() / "kept.qxc";
  // Files lists exactly the dialogs expected, which the size check on requests_ relies on. In the
  // second row the cancelled save ends the command before the open dialog, so one request is seen,
  // not two. The replacing row stands last because the opened document then becomes what changes
  // are measured against.
  const std::vector<TCase> cases = {
      {{TUnsavedAnswer::Cancel}, {}, {"asked"}, false},
      {{TUnsavedAnswer::Save}, {""}, {"asked"}, false},
      {{TUnsavedAnswer::Discard}, {""}, {"asked"}, false},  // the open dialog cancelled
      {{TUnsavedAnswer::Save}, {Q(kept), Q(other)}, {"asked", "opened X<Y", "first side"}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Events.size());
    EXPECT_TRUE(SetAttribValue(engine_, 1, "A&B"));
    // Attribute 3 is NOTA. Its changed value makes Open ask in each row, and it is what kept.qxc
    // must contain afterwards.
    EXPECT_TRUE(SetAttribValue(engine_, 3, "changed"));
    events_.clear();
    requests_.clear();
    unsavedAnswers_ = c.Answers;
    answers_ = c.Files;
    commands.Open();
    EXPECT_EQ(events_, c.Events);
    EXPECT_EQ(requests_.size(), c.Files.size());
    EXPECT_EQ(Current("LINEA"), c.Replaced ? "X<Y" : "A&B");
  }
  // What was saved is the configuration that was replaced; the one opened counts as unchanged.
  EXPECT_FALSE(commands.HasUnsavedChanges());
  ASSERT_TRUE(commands.Load(kept));
  EXPECT_EQ(Current("NOTA"), "changed");

  // A document handed over asks the same; Don't save opens it.
  EXPECT_TRUE(SetAttribValue(engine_, 3, "changed again"));
  events_.clear();
  // One answer for each of the two calls below: the first must leave NOTA alone and return false,
  // the second opens the document.
  unsavedAnswers_ = {TUnsavedAnswer::Cancel, TUnsavedAnswer::Discard};
  EXPECT_FALSE(commands.OpenHandedOver(other));
  EXPECT_EQ(Current("NOTA"), "changed again");
  EXPECT_TRUE(commands.OpenHandedOver(other));
  EXPECT_EQ(events_, (std::vector<std::string>{"asked", "asked", "opened X<Y", "first side"}));
  // Both queued answers are used up, so a question asked here would fail the test in the callback.
  EXPECT_TRUE(commands.MayDropChanges()) << "nothing changed since the opening";
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConfigDocumentCommandsTest, TheModuleBoxesShowTheOpenedChecks) {
  QListWidget ini, intFirst, intSecond, other;
  ini.setObjectName("MODINI");
  intFirst.setObjectName("MODINT");
  intSecond.setObjectName("MODINT");
  // Begins with MODINI but is another name, so a match by prefix would wrongly fill this box.
  other.setObjectName("MODINIX");
  for (QListWidget* box : {&ini, &intFirst, &intSecond, &other}) box->addItem("old");
  // Record 0 is left without a box; the boxes are attached from index 1 on.
  std::vector<TAttribControlRec> records(5);
  records[1].CheckList = &other;
  records[2].CheckList = &ini;
  records[3].CheckList = &intFirst;
  records[4].CheckList = &intSecond;
  // Writes each row as text, check state and, if the user cannot tick it, " fixed", so one
  // comparison covers all three.
  const auto shown = [](const QListWidget& box) {
    std::vector<std::string> rows;
    for (int i = 0; i < box.count(); ++i) {
      const QListWidgetItem* row = box.item(i);
      rows.push_back(row->text().toStdString() + (row->checkState() == Qt::Checked ? " on" : " off") +
                     ((row->flags() & Qt::ItemIsUserCheckable) ? "" : " fixed"));
    }
    return rows;
  };
  // Taken before the filling. All four boxes start with the same "old" row, so this also serves as
  // the expected content of intSecond.
  const std::vector<std::string> untouched = shown(other);
  modules_.Ini.Items = {{"10W", true}, {"20W", false}};
  modules_.Int.Items = {{"5W", false}};
  FillModuleCheckBoxes(records, modules_);

  // The "old" row is gone: filling replaces the rows and does not add to them.
  EXPECT_EQ(shown(ini), (std::vector<std::string>{"10W on", "20W off"}));
  EXPECT_EQ(shown(intFirst), (std::vector<std::string>{"5W off"}));
  EXPECT_EQ(shown(intSecond), untouched) << "only the first box of the name";
  EXPECT_EQ(shown(other), untouched);
}

}  // namespace
}  // namespace zo
