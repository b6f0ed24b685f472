// The splash's login and version check on a demo workspace: the rights of
// the users table, the log lines, the refused login, the offer of a setup.

#include <algorithm>
#include <stdexcept>

#include "app/LoopbackHttpServer.h"
#include "app/modules/WorkspaceFixture.h"
#include "app/AppGlobals.h"
#include "app/splash/PresentLogic.h"
#include "app/splash/UserLogin.h"

namespace zo {
namespace {

using test::LoopbackHttpServer;

// Runs the splash's login against the users table of a started workspace, and its version check
// against a local HTTP server. Logic() builds the object under test; its questions, links and
// steps go to the recorder declared here, its prompts and messages to userInterface_. Login() and
// PointAt() change the settings file after the start, and the next login picks the changes up. The
// logged-in user is global state, so it is cleared before and after each test.
class RecordingActions final : public TSplashActions {
 public:
  // Joined by a bar, in the same form as the recorded prompts; the answer field plays the user.
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    questions.push_back(caption + "|" + text);
    return answer;
  }
  // The link is kept even when desktopOpens is false, so a test can tell a failed opening from one
  // that was never tried.
  bool OpenLink(const std::string& link) override {
    opened.push_back(link);
    return desktopOpens;
  }
  // Counted only, so the test process lives on and can check the number.
  void RequestTerminate() override { ++terminations; }
  // An empty text is recorded too: it marks the return to the splash's usual text.
  void ShowStep(const std::string& text) override { steps.push_back(text); }

  bool answer = true;
  bool desktopOpens = true;
  std::vector<std::string> questions;
  std::vector<std::string> opened;
  std::vector<std::string> steps;
  int terminations = 0;
};

// The question of a setup offer that cannot be put (the window system gone).
class FailingQuestionActions final : public TSplashActions {
 public:
  // The exception leaves the version check in the middle of the login, which has to deal with it.
  bool AskYesNo(const std::string&, const std::string&) override { throw std::runtime_error("no display"); }
  bool OpenLink(const std::string&) override { return false; }
  void RequestTerminate() override {}
  void ShowStep(const std::string&) override {}
};

class SplashLoginTest : public test::WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    MakeWorkspace();
    ASSERT_EQ(Start(), TStartupResult::Ready);
    // The rows cover positive, zero, negative and NULL rights and an empty password. The 5 of anna
    // differs from the default 10, so a real match can be told from the fall-back.
    Sql(NetworkFile(), {"INSERT INTO UTENTI VALUES ('anna', 'pw', 5)", "INSERT INTO UTENTI VALUES ('zero', 'pw', 0)",
                        "INSERT INTO UTENTI VALUES ('minus', 'pw', -2)", "INSERT INTO UTENTI VALUES ('empty', '', 3)",
                        "INSERT INTO UTENTI VALUES ('nulls', 'pw', NULL)"});
    // The base fixture does not reset the current user, so this class does it here and in
    // TearDown().
    CurrentUser() = TCurrentUser();
    std::ofstream(ProgramFile()) << "program";
  }
  void TearDown() override {
    CurrentUser() = TCurrentUser();
    WorkspaceFixture::TearDown();
  }

  // Needs a chain that has been started, because the logic works on its data layer. Each call
  // gives a new object, but all of them report to the same actions_.
  TPresentLogic Logic() {
    TPresentLogic logic(Chain().Layer(), AppSettings(), ProgramFile(), actions_);
    logic.UserApp = "TESTER";
    // Older than the 13.0 that OutOfDate() reports, which is what brings up the offer of a setup.
    logic.Version = {12, 5, 0, 0};
    return logic;
  }
  void Login(const std::string& login, const std::string& password) {
    SetIni("Login", login, "Tavrel");
    SetIni("Password", password, "Tavrel");
  }
  // The port is known only once the server is listening, so the server is made first and has to
  // live until the login is over.
  void PointAt(int port) {
    SetIni("Host", "127.0.0.1", "VersionCheck");
    SetIni("Port", std::to_string(port), "VersionCheck");
  }

  RecordingActions actions_;
};

TEST_F(SplashLoginTest, OnlyAMatchingUserGetsTheRightsOfItsRow) {
  struct TCase {
    const char* login;
    const char* password;
    std::int32_t rights;
  };
  // Login and password both have to match in upper and lower case: "PW" and "ANNA" get the default
  // 10. An empty password gets it too, even for the user whose row holds an empty one. NULL rights
  // read as 0, which is not the default.
  const TCase cases[] = {
      {"anna", "pw", 5},   {"zero", "pw", 0},    {"minus", "pw", -2}, {"nulls", "pw", 0},
      {"anna", "PW", 10},  {"ANNA", "pw", 10},   {"anna", "", 10},    {"empty", "", 10},
      {"nobody", "x", 10}, {"Tavrel", "8461", 10}};
  for (const TCase& c : cases) {
    EXPECT_EQ(CheckUserLogin(Chain().Layer(), AppSettings().DirDati, c.login, c.password), c.rights)
        << c.login << "/" << c.password;
  }
  const auto lines = LogLines();
  // The table is opened anew for each of the ten checks, but the failed search is logged just
  // once: a wrong password alone does not cause that line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Aperta tabella Utenti"), std::ssize(cases));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Errore ricerca chiave nella tabella Utenti"), 1);
}

TEST_F(SplashLoginTest, AMissingUsersTableGivesTheDefaultRights) {
  Sql(NetworkFile(), {"DROP TABLE UTENTI"});
  // No table gives the same result as no matching user.
  EXPECT_EQ(CheckUserLogin(Chain().Layer(), AppSettings().DirDati, "anna", "pw"), 10);
  EXPECT_TRUE(Logged("Errore apertura tabella Utenti"));
}

TEST_F(SplashLoginTest, ARefusedLoginShowsThePromptAndSetsNoUser) {
  Login("zero", "pw");
  EXPECT_EQ(Logic().IngressoSistema(), TLoginResult::Refused);
  EXPECT_EQ(userInterface_.prompts, std::vector<std::string>{"Attention|zero: access refused"});
  EXPECT_TRUE(CurrentUser().Login.empty());
  // The log shows eight asterisks whatever the length, here for a password of two characters and
  // in the next test for one of nine.
  EXPECT_TRUE(Logged("IngressoSistema: " + AppSettings().DirDati + " zero ******** 0"));
}

TEST_F(SplashLoginTest, AnAcceptedLoginSetsTheUserAndNeverLogsThePassword) {
  Login("anna", "s3cret-pw");
  // The row has to take the new password as well, or the login would end with the default rights
  // 10 instead of 5. The password is distinctive so that the search through the log below cannot
  // hit other text by chance.
  Sql(NetworkFile(), {"UPDATE UTENTI SET Password = 's3cret-pw' WHERE Utente = 'anna'"});
  // No service configured: the check fails at once and the start goes on.
  EXPECT_EQ(Logic().IngressoSistema(), TLoginResult::Accepted);
  EXPECT_EQ(CurrentUser().Login, "anna");
  EXPECT_EQ(CurrentUser().Password, "s3cret-pw");
  EXPECT_EQ(CurrentUser().Rights, 5);
  EXPECT_TRUE(Logged("IngressoSistema: " + AppSettings().DirDati + " anna ******** 5"));
  EXPECT_TRUE(Logged("Error CheckVersionApplication: no version service host is set"));
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  EXPECT_TRUE(userInterface_.prompts.empty());
  EXPECT_TRUE(actions_.questions.empty());
}

TEST_F(SplashLoginTest, WithoutLoginKeysTheDefaultUserIsTried) {
  // Neither login key was written, so the built-in user is tried; its rights are the default 10,
  // which is enough to be accepted.
  EXPECT_EQ(Logic().IngressoSistema(), TLoginResult::Accepted);
  EXPECT_EQ(CurrentUser().Login, "Tavrel");
  EXPECT_EQ(CurrentUser().Password, "8461");
  EXPECT_EQ(CurrentUser().Rights, 10);
}

// Builds the service's SOAP reply for version 13.0 with error code 0. Both link elements carry the
// same link, so the result does not depend on which one is used. The link is inserted unescaped
// and must not contain characters special to XML.
std::string OutOfDate(const std::string& link) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<s:Body><CheckUserVersionApplicationResponse xmlns=\"http://tempuri.org/\">"
         "<CheckUserVersionApplicationResult><MajorVersion>13</MajorVersion><MinorVersion>0</MinorVersion>"
         "<LinkSetupInterno>" + link + "</LinkSetupInterno><LinkSetupEsterno>" + link +
         "</LinkSetupEsterno><ErrorCode>0</ErrorCode></CheckUserVersionApplicationResult>"
         "</CheckUserVersionApplicationResponse></s:Body></s:Envelope>";
}

TEST_F(SplashLoginTest, ANewSetupIsOfferedAndOpenedOnlyAsAWebLink) {
  struct TCase {
    std::string link;
    const char* confCode;
    bool answer;
    bool desktopOpens;
    bool asked;
    bool opened;
    int terminations;
  };
  // The first two cases differ only in the code: after the setup is opened, WS01 asks the program
  // to end, while DEFAULT lets it go on. A file link and a network path are not even offered.
  const TCase cases[] = {
      {"https://downloads.example/setup.exe", "WS01", true, true, true, true, 1},
      {"https://downloads.example/setup.exe", "DEFAULT", true, true, true, true, 0},
      {"https://downloads.example/setup.exe", "WS01", false, true, true, false, 0},
      {"file:///usr/bin/xterm", "WS01", true, true, false, false, 0},
      {"\\\\server\\setup.exe", "WS01", true, true, false, false, 0},
      // No program of the desktop took the link: nothing was downloaded.
      {"https://downloads.example/setup.exe", "WS01", true, false, true, true, 0},
      {"https://downloads.example/setup.exe", "DEFAULT", true, false, true, true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.link + " " + c.confCode + (c.desktopOpens ? "" : " (no program opens)"));
    // The recorder and the messages are emptied on each pass, so that the counts below belong to
    // one case.
    actions_ = RecordingActions();
    actions_.answer = c.answer;
    actions_.desktopOpens = c.desktopOpens;
    userInterface_.messages.clear();
    AppSettings().ConfCode = c.confCode;
    LoopbackHttpServer server({200, OutOfDate(c.link)});
    PointAt(server.Port());
    // The offer never decides the login: a "no", an ignored link or a failed opening still ends in
    // Accepted.
    EXPECT_EQ(Logic().IngressoSistema(), TLoginResult::Accepted);
    EXPECT_EQ(actions_.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(actions_.questions[0], "Setup dowloand|A new version of the program is available. Download and "
                                       "install it now?\n" + c.link);
    }
    EXPECT_EQ(actions_.opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    // Ending takes three things together: a yes, a link that really opened and a code other than
    // DEFAULT.
    EXPECT_EQ(actions_.terminations, c.terminations);
    // The user learns where the setup is.
    EXPECT_EQ(userInterface_.messages, c.opened && !c.desktopOpens
                                           ? std::vector<std::string>{"No desktop program opens \"" + c.link + "\"."}
                                           : std::vector<std::string>{});
    // A link that is passed over without a question still leaves its trace in the log.
    if (!c.asked) {
      EXPECT_TRUE(Logged("CheckVersionApplication - setup link ignored: " + c.link));
    }
    EXPECT_EQ(CurrentUser().Login, "Tavrel");
  }
}

// The version service is asked on the splash's timer and may hold the start
// for its whole time-out: meanwhile the splash names what it waits for, in
// the user's language, and says "Loading..." again afterwards.
TEST_F(SplashLoginTest, WhileTheVersionServiceIsAskedTheSplashNamesItsHost) {
  // Keeps the wait for the silent server to about a second.
  SetIni("TimeoutSeconds", "1", "VersionCheck");
  {
    test::THttpReply silent;
    silent.silent = true;
    LoopbackHttpServer server(silent);
    PointAt(server.Port());
    EXPECT_EQ(Logic().IngressoSistema(), TLoginResult::Accepted);
    // The request did arrive, so the delay comes from the missing answer and not from a refused
    // connection.
    EXPECT_EQ(server.Requests(), 1);
  }
  // The step text is cleared even though the check failed.
  EXPECT_EQ(actions_.steps, (std::vector<std::string>{"Checking for a newer version at 127.0.0.1...", ""}));
  EXPECT_NE(LogLines().back().find("timed out"), std::string::npos) << LogLines().back();

  // In German; the port of the server gone refuses at once.
  actions_ = RecordingActions();
  // The language is put back by hand because the last part of the test goes on with the same
  // settings.
  const std::int32_t language = AppSettings().Lingua;
  AppSettings().Lingua = 2;
  EXPECT_EQ(Logic().IngressoSistema(), TLoginResult::Accepted);
  AppSettings().Lingua = language;
  EXPECT_EQ(actions_.steps, (std::vector<std::string>{"Suche nach einer neueren Version auf 127.0.0.1...", ""}));

  // Without a host nothing is waited for, and nothing is said.
  actions_ = RecordingActions();
  // The clearing step still comes, without a text before it.
  SetIni("Host", "", "VersionCheck");
  EXPECT_EQ(Logic().IngressoSistema(), TLoginResult::Accepted);
  EXPECT_EQ(actions_.steps, std::vector<std::string>{""});
}

TEST_F(SplashLoginTest, AFailureDuringTheLoginIsShownBeforeTheStartEnds) {
  // An outdated version with a web link leads to the question, and the question is what throws.
  LoopbackHttpServer server({200, OutOfDate("https://downloads.example/setup.exe")});
  PointAt(server.Port());
  FailingQuestionActions actions;
  TPresentLogic logic(Chain().Layer(), AppSettings(), ProgramFile(), actions);
  logic.Version = {12, 5, 0, 0};
  // The exception does not escape: it turns into a refusal, and its text "no display" closes the
  // message that is both shown and logged.
  EXPECT_EQ(logic.IngressoSistema(), TLoginResult::Refused);
  const std::string message = "Error opening Ini File: " + AppSettings().MainIniFile + " no display";
  EXPECT_EQ(userInterface_.messages, std::vector<std::string>{message});
  EXPECT_TRUE(Logged(message));
  // Although the user check came first, a login broken off later leaves no user behind.
  EXPECT_TRUE(CurrentUser().Login.empty());
}

TEST_F(SplashLoginTest, TheFormReadsTheDataVersionAndCaptionsTheVersion) {
  AppSettings().VersioneTavrel = "ver. 12.0.0";
  TPresentLogic logic = Logic();
  logic.ReadDataVersion();
  // The first read leaves the value as it was. The second, on the same object, brings the newly
  // written one, so the file is read at each call.
  EXPECT_EQ(AppSettings().VersioneTavrel, "ver. 12.0.0");
  SetIni("VersioneTavrel", "ver. 12.3.1", "Tavrel");
  logic.ReadDataVersion();
  EXPECT_EQ(AppSettings().VersioneTavrel, "ver. 12.3.1");
  // Only the first two of the four numbers are shown: 12, 0, 4, 7 becomes "12.0".
  EXPECT_EQ(TPresentLogic::VersionCaption("Configurator - version", {12, 0, 4, 7}), "Configurator - version 12.0");
}

}  // namespace
}  // namespace zo
