/*
 * Tests the download of instruction sheets from the request to the service down to the files on
 * disk. The first tests check the helpers for product names, file names, addresses and the
 * attachment list on plain tables. The fixture then runs the whole command against a loopback
 * server that plays both the configurator service and the sheet cache: two SOAP requests yield an
 * escaped XML list, a folder is chosen, and each accepted sheet is fetched with a GET. Results are
 * judged by the request lines, the files written, the messages shown and the busy trace. A test
 * must set up its server, wait runner and confirmation before it calls Run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "TempFolder.h"
#include "app/LoopbackHttpServer.h"
#include "app/RecordingUserInterface.h"
#include "ui/model/InstructionSheets.h"
#include "FileBytes.h"

namespace zo {
namespace {

using test::LoopbackHttpServer;
using test::THttpReply;

// The fields go into the envelope unescaped, so a caller that nests XML as text must escape it
// first.
std::string Result(const std::string& operation, const std::string& fields) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         operation + "Response xmlns=\"http://tempuri.org/\"><" + operation + "Result>" + fields + "</" + operation +
         "Result></" + operation + "Response></soap:Body></soap:Envelope>";
}

// The attachment list as the service sends it: XML escaped into AttachFiles.
std::string Escaped(const std::string& xml) {
  std::string text;
  for (const char c : xml) {
    // Each source character is handled once, so the ampersand of a new entity is not escaped
    // again: "<r>" becomes "&lt;r&gt;".
    if (c == '<')
      text += "&lt;";
    else if (c == '>')
      text += "&gt;";
    else if (c == '&')
      text += "&amp;";
    else
      text += c;
  }
  return text;
}

// A well-formed SOAP fault, sent with status 500 to show that a reply which parses can still count
// as the service being out of reach.
const std::string kSheetFault =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultstring>down</faultstring></soap:Fault></soap:Body></soap:Envelope>";

TEST(InstructionSheets, ProductNamesAsTheServiceKnowsThem) {
  // Only exact attribute values are translated. Lower case or a trailing blank is enough for the
  // name to be sent unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"ZO90", "Zo 90"}, {"ZO60", "Zo 60"}, {"VA30", "Zo 30"}, {"zo60", "zo60"}, {"ZO60 ", "ZO60 "}, {"", ""},
      {"DEMO1", "DEMO1"}};
  for (const auto& [attribute, sent] : cases) EXPECT_EQ(ServiceProductName(attribute), sent) << attribute;
}

TEST(InstructionSheets, ASheetNameBecomesAPlainFileNameOrNothing) {
  // Only the part after the last slash or backslash counts, so "../../.bashrc" shrinks to
  // ".bashrc" before ".pdf" is added. An empty result means the name is refused: nothing left
  // after the last separator, a dot name, or a line break inside.
  const std::pair<const char*, const char*> cases[] = {
      {"FI_0042", "FI_0042.pdf"},
      {"Zo 60 montaggio", "Zo 60 montaggio.pdf"},
      {"../../.bashrc", ".bashrc.pdf"},
      {"..\\..\\Windows\\evil", "evil.pdf"},
      {"/etc/passwd", "passwd.pdf"},
      {"..", ""},
      {".", ""},
      {"sub/..", ""},
      {"", ""},
      {"folder/", ""},
      {"bad\nname", ""},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(SheetFileName(name), file) << name;
}

TEST(InstructionSheets, TheSheetAddressUsesSlashesAndEncodesWhatAnAddressCannotCarry) {
  const std::string cache = "http://cache.example/cacheengine/";
  EXPECT_EQ(SheetAddress(cache, "fi\\Zo60\\FI_1.pdf"), cache + "fi/Zo60/FI_1.pdf");
  // A bare "#" or "?" would start the fragment or the query and cut the path short, so both are
  // encoded.
  EXPECT_EQ(SheetAddress(cache, "fi/Zo 60/a#b?c.pdf"), cache + "fi/Zo%2060/a%23b%3Fc.pdf");
  // An escape that is already valid stays as it is, so "%20" does not turn into "%2520". The
  // percent sign of "%zz" starts no valid escape and becomes "%25".
  EXPECT_EQ(SheetAddress(cache, "fi/Zo%2060/x%zz.pdf"), cache + "fi/Zo%2060/x%25zz.pdf");
  // Encoding works on bytes: the two UTF-8 bytes of one letter give two escapes.
  EXPECT_EQ(SheetAddress(cache, "pi\xc3\xb9.pdf"), cache + "pi%C3%B9.pdf");
}

TEST(InstructionSheets, TheAttachmentListGivesTheSheetsInDocumentOrder) {
  // Any element below the inner list counts as a sheet, whatever its tag, while the comment node
  // is skipped. A missing attribute gives an empty string rather than dropping the sheet.
  const auto sheets = ReadAttachmentList(
      "<root><other/><fl_fi_files><fl_is_files>"
      "<f name=\"A\" path=\"x\\a.pdf\"/><!-- note --><f path=\"b.pdf\"/><g name=\"C\"/>"
      "</fl_is_files></fl_fi_files></root>");
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].Name, "A");
  EXPECT_EQ(sheets[0].Path, "x\\a.pdf");
  EXPECT_EQ(sheets[1].Name, "");
  EXPECT_EQ(sheets[1].Path, "b.pdf");
  EXPECT_EQ(sheets[2].Name, "C");
  EXPECT_EQ(sheets[2].Path, "");

  // The nesting matters: a sheet list directly below the root, without the outer element, is not
  // found.
  for (const char* empty : {"<root/>", "<root><fl_fi_files/></root>", "<root><fl_is_files><f name=\"A\"/></fl_is_files></root>",
                            "<root><fl_fi_files><fl_is_files/></fl_fi_files></root>"})
    EXPECT_TRUE(ReadAttachmentList(empty).empty()) << empty;
  // Broken XML throws instead of giving an empty list, which lets the command tell a failed list
  // from one without sheets.
  for (const char* malformed : {"<root><fl_fi_files>", "not xml", "  "})
    EXPECT_THROW(ReadAttachmentList(malformed), EWebServiceError) << malformed;
}

// The configurator service and the sheet cache on one loopback server: the
// service answers per SOAPAction, the cache serves the files of `files` and
// a 404 for any other address.
class SheetDownloadTest : public ::testing::Test {
 protected:
  // The handler takes over both arguments, so the caller's strings need not outlive the call.
  // Calling it again replaces the server and with it the port.
  void Serve(std::string attachFiles, std::map<std::string, THttpReply> files = {}) {
    server_ = std::make_unique<LoopbackHttpServer>(
        [attach = std::move(attachFiles), files = std::move(files)](const std::string& head, const std::string&) {
          if (head.find("SOAPAction: \"http://tempuri.org/RequestDocuments\"") != std::string::npos)
            return THttpReply{200, Result("RequestDocuments", "<HasError>false</HasError><ConfigId>C42</ConfigId>")};
          if (head.find("SOAPAction: \"http://tempuri.org/RequestConfigurationData\"") != std::string::npos)
            return THttpReply{200, Result("RequestConfigurationData", "<HasError>false</HasError>" + attach)};
          // The whole request line is compared, so a key of `files` must be the path as it is
          // sent, with slashes and escapes, not the path as listed.
          const std::string line = head.substr(0, head.find("\r\n"));
          for (const auto& [path, reply] : files)
            if (line == "GET /cacheengine/" + path + " HTTP/1.1") return reply;
          return THttpReply{404, "<html>no such sheet</html>"};
        });
  }

  // The root is named differently here than in the list test above; only the two inner levels
  // matter to the reader.
  static std::string Sheets(const std::string& entries) {
    return "<AttachFiles>" + Escaped("<r><fl_fi_files><fl_is_files>" + entries + "</fl_is_files></fl_fi_files></r>") +
           "</AttachFiles>";
  }

  // Runs the command for the product attribute; the folder chooser answers
  // `folder` (nothing for a cancel) and counts its calls.
  void Run(const char* product, std::optional<std::filesystem::path> folder) {
    TConfiguratorServiceEndpoint endpoint;
    endpoint.Host = "127.0.0.1";
    // Without a server the command gets a port on which nobody listens, which stands for an
    // unreachable service.
    endpoint.Port = server_ ? server_->Port() : LoopbackHttpServer::ClosedPort();
    // Kept short because one case uses a server that never answers and has to wait this time out.
    endpoint.Timeout = std::chrono::milliseconds(300);
    const ServiceConfiguratoreSoap service(endpoint);
    const TInstructionSheetSource source{
        .Service = service,
        .CacheUrl = "http://127.0.0.1:" + std::to_string(endpoint.Port) + "/cacheengine/",
        .DownloadTimeout = downloadTimeout_,
        .ShowBusy = [this](bool busy) { busy_ += busy ? '+' : '-'; },
        .RunWait = runWait_,
        .ConfirmReplace = confirmReplace_};
    DownloadInstructionSheets(source, product, [&] {
      // Counted before the answer is given, so a cancelled choice counts too.
      ++choices_;
      return folder;
    });
  }

  // Leaves out the two POST requests to the service. Needs a running server, since it reads the
  // request lines from it.
  std::vector<std::string> Downloads() const {
    std::vector<std::string> lines;
    for (const std::string& line : server_->RequestLines())
      if (line.starts_with("GET ")) lines.push_back(line);
    return lines;
  }

  test::TempFolder folder_;
  test::RecordingUserInterface ui_;
  // Null until a test sets it up; Run takes null to mean that no service is there.
  std::unique_ptr<LoopbackHttpServer> server_;
  int choices_ = 0;
  std::string busy_;  // "+" when the busy cursor comes, "-" when it goes
  // Applies to the sheets alone; the service requests have their own limit in Run.
  std::chrono::milliseconds downloadTimeout_{1000};
  // Set only by the cancel test, which supplies its own way of running the waits.
  TSheetWaitRunner runWait_;
  std::function<bool(std::size_t)> confirmReplace_;
};

TEST_F(SheetDownloadTest, AsksForTheProductInItalianAndFetchesEverySheetIntoTheFolder) {
  Serve(Sheets("<f name=\"FI_1\" path=\"fi\\Zo60\\FI_1.pdf\"/><f name=\"Dup\" path=\"a.pdf\"/>"
               "<f name=\"Dup\" path=\"b.pdf\"/>"),
        {{"fi/Zo60/FI_1.pdf", {200, "%PDF-1 first"}}, {"a.pdf", {200, "%PDF A"}}, {"b.pdf", {200, "%PDF B"}}});
  Run("ZO60", folder_.path());

  const std::vector<std::string> lines = server_->RequestLines();
  // Two service requests and three sheets.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "POST /qxwsconfiguratore.asmx HTTP/1.1");
  EXPECT_EQ(Downloads(), (std::vector<std::string>{"GET /cacheengine/fi/Zo60/FI_1.pdf HTTP/1.1",
                                                    "GET /cacheengine/a.pdf HTTP/1.1",
                                                    "GET /cacheengine/b.pdf HTTP/1.1"}));
  EXPECT_NE(server_->Head().find("\r\nUser-Agent: zo_ui_model_tests\r\n"), std::string::npos) << server_->Head();
  EXPECT_EQ(test::ReadBytes(folder_.path() / "FI_1.pdf"), "%PDF-1 first");
  // Sheets of one name are all kept.
  EXPECT_EQ(test::ReadBytes(folder_.path() / "Dup.pdf"), "%PDF A");
  // The second sheet of a name gets a number within the same run, so it does not overwrite the
  // first.
  EXPECT_EQ(test::ReadBytes(folder_.path() / "Dup (2).pdf"), "%PDF B");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Download complete"});
  EXPECT_EQ(choices_, 1);
  // Busy while the service answers and while the sheets come; not while the user chooses or reads.
  EXPECT_EQ(busy_, "+-+-");
}

TEST_F(SheetDownloadTest, TheRequestsCarryTheCultureTheProductAndTheConfigurationFound) {
  std::vector<std::string> bodies;
  server_ = std::make_unique<LoopbackHttpServer>([&bodies](const std::string& head, const std::string& body) {
    bodies.push_back(body);
    const bool documents = head.find("/RequestDocuments\"") != std::string::npos;
    return THttpReply{200, documents ? Result("RequestDocuments", "<HasError>true</HasError><ConfigId>C42</ConfigId>")
                                     : Result("RequestConfigurationData", "<HasError>true</HasError>")};
  });
  Run("ZO90", folder_.path());
  // The handler records each request, a GET included, so a count of two also shows that no sheet
  // was fetched.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_NE(bodies[0].find("<RequestDocuments xmlns=\"http://tempuri.org/\"><culture>it-IT</culture>"
                           "<configurationid></configurationid><productId>Zo 90</productId></RequestDocuments>"),
            std::string::npos)
      << bodies[0];
  // The first request goes out with an empty configuration id; the second must carry the id
  // returned by the first reply.
  EXPECT_NE(bodies[1].find("<RequestConfigurationData xmlns=\"http://tempuri.org/\"><culture>it-IT</culture>"
                           "<configurationid>C42</configurationid></RequestConfigurationData>"),
            std::string::npos)
      << bodies[1];
  // HasError is not the client's business; no AttachFiles means nothing to fetch.
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"No data to download"});
  EXPECT_EQ(choices_, 0);
}

TEST_F(SheetDownloadTest, HostileAndFailedSheetsAreCountedAndNeverReportedComplete) {
  std::ofstream(folder_.path() / "kept.pdf") << "older sheet";
  std::filesystem::create_directory(folder_.path() / "inner");
  // Seven sheets, four of them failures: the empty name and ".." are refused, "missing.pdf" gets a
  // 404 and "blank.pdf" has an empty body. The first is reduced to "escape" and succeeds, as do
  // "good" and "inner".
  Serve(Sheets("<f name=\"../../escape\" path=\"e.pdf\"/><f name=\"\" path=\"a.pdf\"/><f name=\"..\" path=\"a.pdf\"/>"
               "<f name=\"kept\" path=\"missing.pdf\"/><f name=\"blank\" path=\"blank.pdf\"/>"
               "<f name=\"good\" path=\"a.pdf\"/><f name=\"inner\" path=\"a.pdf\"/>"),
        {{"e.pdf", {200, "%PDF E"}}, {"a.pdf", {200, "%PDF A"}}, {"blank.pdf", {200, ""}}});
  Run("DEMO", folder_.path() / "inner");

  // Only plain names inside the chosen folder; refused names fetch nothing.
  EXPECT_EQ(test::ReadBytes(folder_.path() / "inner" / "escape.pdf"), "%PDF E");
  // Two levels above the chosen folder, where "../../escape" would have landed had the name been
  // used as a path.
  EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "escape.pdf"));
  EXPECT_EQ(test::ReadBytes(folder_.path() / "inner" / "good.pdf"), "%PDF A");
  EXPECT_EQ(test::ReadBytes(folder_.path() / "inner" / "inner.pdf"), "%PDF A");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "inner" / "blank.pdf"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "inner" / ".pdf"));
  // Seven sheets less the two refused by name.
  EXPECT_EQ(Downloads().size(), 5u);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Download failed for 4 of 7 sheets"});

  // A 404 page does not replace a sheet fetched earlier.
  ui_.messages.clear();
  // This run writes into the outer folder, where "kept.pdf" already lies.
  Run("DEMO", folder_.path());
  EXPECT_EQ(test::ReadBytes(folder_.path() / "kept.pdf"), "older sheet");
}

TEST(InstructionSheets, ASheetPathStaysInsideTheSheetCache) {
  // Both kinds of slash separate, and escapes are decoded before the check, so "%2e%2e" and "%2f"
  // count as dots and a slash. A ".." segment is refused even when it would end at the cache
  // itself, as in "a/.."; dots within a longer name, as in "b..c", are fine.
  const std::pair<const char*, bool> cases[] = {
      {"fi\\Zo60\\FI_1.pdf", true}, {"a/b..c/..d.pdf", true}, {"./a.pdf", true},
      {"../../etc/passwd", false},    {"fi\\..\\..\\x.pdf", false}, {"a/..", false},
      {"%2e%2e/%2E%2E/etc/passwd", false}, {"a%2f..%2fx", false}, {"..", false}};
  for (const auto& [path, inside] : cases) EXPECT_EQ(IsInsideSheetCache(path), inside) << path;
}

TEST_F(SheetDownloadTest, APathOutsideTheSheetCacheIsNeverFetched) {
  Serve(Sheets("<f name=\"passwd\" path=\"../../etc/passwd\"/><f name=\"a\" path=\"a.pdf\"/>"),
        {{"a.pdf", {200, "%PDF A"}}});
  Run("DEMO", folder_.path());
  EXPECT_EQ(Downloads(), std::vector<std::string>{"GET /cacheengine/a.pdf HTTP/1.1"});
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "passwd.pdf"));
  // The refused path still counts as a failed sheet, although no request was made for it.
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Download failed for 1 of 2 sheets"});
}

TEST_F(SheetDownloadTest, FilesInTheFolderAreReplacedOnlyWhenTheUserSaysSo) {
  Serve(Sheets("<f name=\"a\" path=\"a.pdf\"/><f name=\"b\" path=\"b.pdf\"/>"),
        {{"a.pdf", {200, "%PDF A"}}, {"b.pdf", {200, "%PDF B"}}});
  std::ofstream(folder_.path() / "a.pdf") << "older sheet";
  std::vector<std::size_t> asked;
  // In the first round only "a.pdf" exists, so the question names 1 file; the refusal keeps it,
  // but "b.pdf" is still written. In the second round both exist, so the question names 2 and
  // "a.pdf" is replaced.
  for (const bool replace : {false, true}) {
    confirmReplace_ = [&asked, replace](std::size_t existing) {
      asked.push_back(existing);
      return replace;
    };
    Run("DEMO", folder_.path());
    EXPECT_EQ(test::ReadBytes(folder_.path() / "a.pdf"), replace ? "%PDF A" : "older sheet");
  }
  EXPECT_EQ(asked, (std::vector<std::size_t>{1, 2}));
  // Keeping an existing file at the user's wish is not a failure.
  EXPECT_EQ(ui_.messages, (std::vector<std::string>{"Download complete", "Download complete"}));
}

// The waits run beside the window: a cancel ends the sheet under way at
// once, fetches no further one and says so.
TEST_F(SheetDownloadTest, ACancelEndsTheSheetUnderWayAndFetchesNoMore) {
  server_ = std::make_unique<LoopbackHttpServer>([](const std::string& head, const std::string&) {
    if (head.find("/RequestDocuments\"") != std::string::npos)
      return THttpReply{200, Result("RequestDocuments", "<HasError>false</HasError><ConfigId>C</ConfigId>")};
    if (head.find("/RequestConfigurationData\"") != std::string::npos)
      return THttpReply{200, Result("RequestConfigurationData",
                                    "<HasError>false</HasError>" +
                                        Sheets("<f name=\"a\" path=\"a.pdf\"/><f name=\"slow\" path=\"slow.pdf\"/>"
                                               "<f name=\"c\" path=\"c.pdf\"/>"))};
    if (head.starts_with("GET /cacheengine/a.pdf ")) return THttpReply{200, "%PDF A"};
    return THttpReply{200, "", true};  // the slow sheet never comes
  });
  // Far longer than the test should run, so the cancel, and not the time limit, ends the slow
  // sheet.
  downloadTimeout_ = std::chrono::minutes(10);
  std::vector<std::size_t> totals;
  // The runner is called once for the service requests, with a total of 0, and once for the
  // sheets, with 3. The work goes to a second thread while this one plays the user.
  runWait_ = [&totals](const std::function<void()>& work, const std::atomic<std::size_t>& done, std::size_t total,
                       std::atomic<bool>& cancel) {
    totals.push_back(total);
    std::thread worker(work);
    // The user cancels while the second sheet is under way.
    while (total > 0 && done < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (total > 0) {
      // Gives the second request time to reach the server; a cancel before that would leave its
      // GET out of the list expected below.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      cancel = true;
    }
    // The worker uses references passed to this call, so it must end before the runner returns.
    // Destroying a thread not yet joined would also terminate the program.
    worker.join();
  };
  Run("DEMO", folder_.path());
  EXPECT_EQ(totals, (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(Downloads(), (std::vector<std::string>{"GET /cacheengine/a.pdf HTTP/1.1", "GET /cacheengine/slow.pdf HTTP/1.1"}));
  EXPECT_EQ(test::ReadBytes(folder_.path() / "a.pdf"), "%PDF A");
  // The interrupted sheet leaves no empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "slow.pdf"));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Download cancelled"});
}

TEST_F(SheetDownloadTest, AFolderThatCannotBeWrittenFailsEverySheet) {
  Serve(Sheets("<f name=\"a\" path=\"a.pdf\"/><f name=\"b\" path=\"a.pdf\"/>"), {{"a.pdf", {200, "%PDF A"}}});
  Run("DEMO", folder_.path() / "no such folder");
  // The folder is not created, and the failure shows only when a sheet is to be stored: both are
  // still requested.
  EXPECT_EQ(Downloads().size(), 2u);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Download failed for 2 of 2 sheets"});
}

TEST_F(SheetDownloadTest, EachOutcomeOfTheServiceHasItsMessage) {
  struct TCase {
    std::function<void()> serve;
    std::vector<std::string> messages;
    int choices;
    // The same for each case below: one busy phase for the service and none for sheets, because
    // none of them gets as far as the folder choice.
    std::string busy = "+-";
  };
  // Three outcomes lie close together: an empty attachment field means no data, a list that does
  // not parse means a failed download, and a valid list without sheets gives no message.
  const TCase cases[] = {
      // No server, a fault, garbage and a server that never answers: the service is out of reach.
      {[] {}, {"No internet connection"}, 0},
      {[this] { server_ = std::make_unique<LoopbackHttpServer>(THttpReply{500, kSheetFault}); }, {"No internet connection"},
       0},
      {[this] { server_ = std::make_unique<LoopbackHttpServer>(THttpReply{200, "\x1f\x8b garbage"}); },
       {"No internet connection"}, 0},
      {[this] { server_ = std::make_unique<LoopbackHttpServer>(THttpReply{200, "", true}); },
       {"No internet connection"}, 0},
      {[this] { Serve("<AttachFiles></AttachFiles>"); }, {"No data to download"}, 0},
      {[this] { Serve("<AttachFiles>" + Escaped("<r><fl_fi_files>") + "</AttachFiles>"); },
       {"Download failed"}, 0},
      // No sheet listed: the command ends without a word.
      {[this] { Serve("<AttachFiles>" + Escaped("<r><fl_fi_files/></r>") + "</AttachFiles>"); }, {}, 0},
  };
  for (const TCase& c : cases) {
    // All cases share one fixture, so what the last one left must go first. The first case sets up
    // no server and relies on this reset to have none.
    server_.reset();
    ui_.messages.clear();
    choices_ = 0;
    busy_.clear();
    c.serve();
    Run("DEMO", folder_.path());
    EXPECT_EQ(ui_.messages, c.messages);
    EXPECT_EQ(choices_, c.choices);
    EXPECT_EQ(busy_, c.busy);
  }
}

TEST_F(SheetDownloadTest, ACancelledFolderChoiceFetchesNothingAndSaysNothing) {
  Serve(Sheets("<f name=\"a\" path=\"a.pdf\"/>"), {{"a.pdf", {200, "%PDF A"}}});
  Run("DEMO", std::nullopt);
  EXPECT_EQ(choices_, 1);
  // A single busy phase: the sheet phase does not begin once the choice is cancelled.
  EXPECT_EQ(busy_, "+-");
  EXPECT_TRUE(Downloads().empty());
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace zo
