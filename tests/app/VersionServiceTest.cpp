/*
 * Drives the version service client, its settings, the HTTP transfer and the version check against
 * a small server on the loopback address. A test gives the server one canned reply, points an
 * endpoint at its port, makes the call and then looks at the request received, the value returned
 * or the error raised. The client reports failures by exception, while the version check turns
 * them into a log line and the answer "up to date". The version check tests therefore read the
 * program log, which is shared by the process and opened afresh for each of them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LoopbackHttpServer.h"
#include "SoapEnvelopes.h"
#include "TempFolder.h"
#include "app/EngineLog.h"
#include "app/HttpTransfer.h"
#include "app/VersionCheck.h"
#include "app/VersionServiceClient.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

using test::LoopbackHttpServer;
using test::Envelope;
using test::Result;
using test::THttpReply;

// The version check calls CheckUserVersionApplication, so its canned replies must carry that name,
// although its log lines say CheckVersionApplication.
std::string CheckReply(const std::string& fields) { return Result("CheckUserVersionApplication", fields); }

// Served with status 500 as well as 200, since a fault has to be recognised by its body and not by
// the status.
const std::string kFault = Envelope(
    "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was unable to process request.</faultstring>"
    "</soap:Fault>");

// The time-out is short enough that a hanging test ends soon; the tests with a silent server
// shorten it further.
TVersionServiceEndpoint Loopback(int port) {
  TVersionServiceEndpoint endpoint;
  endpoint.Host = "127.0.0.1";
  endpoint.Port = port;
  endpoint.Timeout = std::chrono::milliseconds(2000);
  return endpoint;
}

// Compares the whole body as one string, so a change in attribute order, white space or escaping
// fails here even when the XML would mean the same.
TEST(VersionServiceClient, PostsTheDocumentLiteralRequestByteForByte) {
  LoopbackHttpServer server({200, CheckReply("<MajorVersion>1</MajorVersion>")});
  const QuenluxCheckVersionApplicationSoap service(Loopback(server.Port()));
  // The user name holds all three characters that need escaping in element text, so they must
  // arrive as &amp;, &lt; and &gt;.
  service.CheckUserVersionApplication("zo-configurator", "ROSSI & C <1>", "WS01");

  EXPECT_EQ(server.Body(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
            "<soap:Body><CheckUserVersionApplication xmlns=\"http://tempuri.org/\">"
            "<ApplicationName>zo-configurator</ApplicationName><UserApp>ROSSI &amp; C &lt;1&gt;</UserApp>"
            "<Config>WS01</Config></CheckUserVersionApplication></soap:Body></soap:Envelope>");
  const std::string head = server.Head();
  // The request line is everything before the first line break of the head.
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /QuenluxCheckVersionApplication.asmx HTTP/1.1");
  // The line breaks on both sides make this match a whole header line and not a part of a longer
  // one.
  EXPECT_NE(head.find("\r\nContent-Type: text/xml; charset=utf-8\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nSOAPAction: \"http://tempuri.org/CheckUserVersionApplication\"\r\n"), std::string::npos)
      << head;
  // With an Expect header a client holds the body back until the server answers it, which would
  // cost a delay on every call.
  EXPECT_EQ(head.find("Expect:"), std::string::npos) << head;
}

// The parameters are compared as one string, so their order counts as well. It differs between
// operations: some send the user before the language, others after it.
TEST(VersionServiceClient, EveryOperationNamesItsElementAndActionAndSendsItsParameters) {
  struct TCase {
    const char* operation;
    std::function<void(const QuenluxCheckVersionApplicationSoap&)> call;
    const char* parameters;
  };
  // Arguments differ within a row, so two that were swapped on the way to their elements would
  // show.
  const TCase cases[] = {
      {"CheckVersionApplication", [](auto& s) { s.CheckVersionApplication("zo"); },
       "<ApplicationName>zo</ApplicationName>"},
      {"PhotometricDataProductByCodeOrLine", [](auto& s) { s.PhotometricDataProductByCodeOrLine("P1", "L", "IT", "U"); },
       "<ProductCode>P1</ProductCode><Tipo>L</Tipo><Lingua>IT</Lingua><User>U</User>"},
      {"PhotometricDataProductLines", [](auto& s) { s.PhotometricDataProductLines("EN"); }, "<Lingua>EN</Lingua>"},
      {"GetCertifications", [](auto& s) { s.GetCertifications("P1", "U", "IT"); },
       "<ProductCode>P1</ProductCode><User>U</User><Lingua>IT</Lingua>"},
      {"GetImages", [](auto& s) { s.GetImages("P1", "U", "IT"); },
       "<ProductCode>P1</ProductCode><User>U</User><Lingua>IT</Lingua>"},
      {"GetImages_Hirez", [](auto& s) { s.GetImages_Hirez("A1", "P1", true, "U", "IT"); },
       "<Cod_Art>A1</Cod_Art><ProductCode>P1</ProductCode><ImageStream>true</ImageStream><User>U</User>"
       "<Lingua>IT</Lingua>"},
      {"GetProductImages_Hirez",
       [](auto& s) { s.GetProductImages_Hirez("A1", "P1", "2020-01-01", "2021-01-01", false, "U", "IT"); },
       "<Cod_Art>A1</Cod_Art><ProductCode>P1</ProductCode><DateTimeFrom>2020-01-01</DateTimeFrom>"
       "<DateTimeTo>2021-01-01</DateTimeTo><ImageStream>false</ImageStream><User>U</User><Lingua>IT</Lingua>"},
      {"ProductDataByCodeOrLine", [](auto& s) { s.ProductDataByCodeOrLine("P1", "C", "IT", "U"); },
       "<ProductCode>P1</ProductCode><Tipo>C</Tipo><Lingua>IT</Lingua><User>U</User>"},
      {"ProductDataLinesAll", [](auto& s) { s.ProductDataLinesAll("DE"); }, "<Lingua>DE</Lingua>"},
      {"GetAccessories", [](auto& s) { s.GetAccessories("P1", "U", "IT"); },
       "<ProductCode>P1</ProductCode><User>U</User><Lingua>IT</Lingua>"},
      {"GetLamps", [](auto& s) { s.GetLamps("P1", "U", "IT"); },
       "<ProductCode>P1</ProductCode><User>U</User><Lingua>IT</Lingua>"},
      {"GetCLOLinesOptics", [](auto& s) { s.GetCLOLinesOptics(-3); }, "<Language>-3</Language>"},
      {"GetCLOEnelCode", [](auto& s) { s.GetCLOEnelCode("E7"); }, "<code>E7</code>"},
      {"Get_PDF_catalogo", [](auto& s) { s.Get_PDF_catalogo("it", "a", "1", "c", "cfg", "f"); },
       "<lingua>it</lingua><articolo>a</articolo><id>1</id><code>c</code><config>cfg</config><files>f</files>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.operation);
    // A new server for each row, so the body and head read below can only come from this call. The
    // reply needs no more than an error code, because the returned object is not looked at.
    LoopbackHttpServer server({200, Result(c.operation, "<ErrorCode>0</ErrorCode>")});
    c.call(QuenluxCheckVersionApplicationSoap(Loopback(server.Port())));
    const std::string body = server.Body();
    const std::string open = std::string("<soap:Body><") + c.operation + " xmlns=\"http://tempuri.org/\">";
    const std::string close = std::string("</") + c.operation + "></soap:Body>";
    ASSERT_NE(body.find(open), std::string::npos) << body;
    // Cuts out what stands between the opening and closing tags of the operation: the start is the
    // end of the opening tag, and the length is the distance between the two tags less the length
    // of the opening one.
    EXPECT_EQ(body.substr(body.find(open) + open.size(), body.find(close) - body.find(open) - open.size()),
              c.parameters);
    EXPECT_NE(server.Head().find(std::string("SOAPAction: \"http://tempuri.org/") + c.operation + "\"\r\n"),
              std::string::npos);
  }
}

TEST(VersionServiceClient, TransportAndProtocolFailuresRaiseTheirReason) {
  struct TCase {
    THttpReply reply;
    const char* reason;  // the start of what()
  };
  // The rows follow a reply through the client's checks. A fault wins over the status, so a 500
  // with a fault gives the server's own text and a 500 without one gives the status. With status
  // 200 the body must then be XML, a SOAP envelope and hold the operation's result, and its
  // numbers must be readable.
  const TCase cases[] = {
      {{500, kFault}, "SOAP fault: Server was unable to process request."},
      {{200, kFault}, "SOAP fault: Server was unable to process request."},
      {{404, "<html>Not Found</html>"}, "HTTP status 404"},
      {{500, "plain text"}, "HTTP status 500"},
      {{200, "Bad gateway, try later"}, "reply is not XML: "},
      {{200, "<html><body/></html>"}, "reply is not a SOAP envelope"},
      {{200, Envelope("<OtherResponse/>")}, "reply lacks CheckVersionApplicationResult"},
      {{200, Result("CheckVersionApplication", "<ErrorCode>x1</ErrorCode>")}, "'x1' in ErrorCode is not a valid integer"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.reply.body);
    LoopbackHttpServer server(c.reply);
    try {
      QuenluxCheckVersionApplicationSoap(Loopback(server.Port())).CheckVersionApplication("zo");
      ADD_FAILURE() << "no error raised";
    } catch (const EVersionServiceError& error) {
      // rfind from position 0 can match only at the very start, so this is a prefix test. The text
      // after "reply is not XML: " comes from the parser and is left open.
      EXPECT_EQ(std::string(error.what()).rfind(c.reason, 0), 0u) << error.what();
    }
  }
}

TEST(VersionServiceClient, ASilentServerIsGivenUpAfterTheTimeOut) {
  LoopbackHttpServer server({200, "", true});
  TVersionServiceEndpoint endpoint = Loopback(server.Port());
  // Less than the 2000 ms that Loopback sets, so the test does not hold up the run.
  endpoint.Timeout = std::chrono::milliseconds(300);
  EXPECT_THROW(QuenluxCheckVersionApplicationSoap(endpoint).CheckVersionApplication("zo"), EVersionServiceError);
  // One request shows that the server was reached and that the call is not tried again after the
  // time-out.
  EXPECT_EQ(server.Requests(), 1);
}

TEST(VersionServiceClient, ATextThatXmlCannotCarryIsRefusedBeforeSending) {
  LoopbackHttpServer server({200, CheckReply("")});
  // XML 1.0 has no way to write the character U+0001, not even as a character reference, so
  // escaping cannot help and the call has to fail.
  EXPECT_THROW(QuenluxCheckVersionApplicationSoap(Loopback(server.Port())).CheckVersionApplication("a\x01z"),
               EVersionServiceError);
  // The server is running and would have answered, so a count of zero proves that the text was
  // refused before anything was sent.
  EXPECT_EQ(server.Requests(), 0);
}

TEST(VersionServiceEndpoint, DefaultsAndTheSettingsFileSection) {
  test::TempFolder folder;
  const std::string ini = (folder.path() / "Qx_Conf.ini").string();
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next line reads it. The file has no [VersionCheck] section, which leaves every setting at its
  // default.
  std::ofstream(ini) << "[Tavrel]\nLogin=x\n";
  TVersionServiceEndpoint endpoint = ReadVersionServiceEndpoint(ini);
  // There is no default host, hence nothing between the slashes and the port.
  EXPECT_EQ(endpoint.Url(), "http://:8086/QuenluxCheckVersionApplication.asmx");
  EXPECT_EQ(endpoint.Namespace, "http://tempuri.org/");

  // Opening the file again empties it, so only the new section is read. It sets every key to
  // something other than its default, which would expose a key that is ignored.
  std::ofstream(ini) << "[VersionCheck]\nScheme=https\nHost=versions.example\nPort=443\nPath=/cv.asmx\n"
                        "Namespace=http://example/ns/\nTimeoutSeconds=3\n";
  endpoint = ReadVersionServiceEndpoint(ini);
  EXPECT_EQ(endpoint.Url(), "https://versions.example:443/cv.asmx");
  EXPECT_EQ(endpoint.Namespace, "http://example/ns/");
  EXPECT_EQ(endpoint.Timeout, std::chrono::seconds(3));

  // An IPv6 host is bracketed: its colons are not the port's.
  for (const char* host : {"::1", "[::1]"}) {
    // Both spellings must end in a single pair of brackets, so brackets the user typed are not
    // doubled. The other settings fall back to their defaults.
    std::ofstream(ini) << "[VersionCheck]\nHost=" << host << "\n";
    endpoint = ReadVersionServiceEndpoint(ini);
    EXPECT_EQ(endpoint.Url(), "http://[::1]:8086/QuenluxCheckVersionApplication.asmx");
  }
  // The endpoint still has the host [::1] from the loop. With nothing listening on the port the
  // call must fail, and the message tells how: if it spoke of the URL, the bracketed address would
  // not have been understood.
  endpoint.Port = LoopbackHttpServer::ClosedPort();
  endpoint.Timeout = std::chrono::milliseconds(2000);
  try {
    QuenluxCheckVersionApplicationSoap(endpoint).CheckVersionApplication("zo");
    ADD_FAILURE() << "no error raised";
  } catch (const EVersionServiceError& error) {
    EXPECT_EQ(std::string(error.what()).find("URL"), std::string::npos) << error.what();
  }
}

TEST(HttpTransfer, AReplyOverTheCapIsToldAsTooLarge) {
  LoopbackHttpServer server({200, std::string(5000, 'x')});
  THttpRequest request;
  request.Url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
  // The cap is well below the 5000 bytes served, and the message must name the cap and not the
  // size of the reply.
  request.MaxBodyBytes = 1000;
  try {
    HttpTransfer(request);
    ADD_FAILURE() << "no error raised";
  } catch (const EWebServiceError& error) {
    EXPECT_EQ(std::string(error.what()), "reply too large (over 1000 bytes)");
  }
  // A body exactly as long as the cap still passes: only going over it is an error.
  request.MaxBodyBytes = 5000;
  EXPECT_EQ(HttpTransfer(request).Body.size(), 5000u);
}

// The version check, against canned replies, through the engine log.
class VersionCheckTest : public ::testing::Test {
 protected:
  // The program file has to exist, because the check reports a missing one as an error of its own.
  // The log is opened in the test's own folder, so the lines read back belong to this test.
  void SetUp() override {
    ASSERT_TRUE(ProgramLog().Open(folder_.path(), "check"));
    std::ofstream(ProgramFile()) << "program";
  }
  // The log outlives the fixture, so it is turned away from this test's file while folder_ still
  // exists; the members are destroyed only after TearDown.
  void TearDown() override { ProgramLog().Open(folder_.path() / "gone", "closed"); }

  // The file's name matters: it is sent as ApplicationName and appears in the log line with the
  // outcome.
  std::filesystem::path ProgramFile() const { return folder_.path() / "zo-configurator"; }

  // Flushes first, so that lines still held by the log are in the file, then reads the file anew
  // on every call. Callers take back() of the result, which needs at least one line to have been
  // logged.
  std::vector<std::string> LogLines() {
    ProgramLog().Flush();
    std::ifstream in(ProgramLog().Path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The data version is the same as the default in Versions, so the two differ only where a row
  // asks for it. The last two version parts, 7 and 9, have no counterpart in the replies.
  TVersionCheckInput Input(int major, int minor, const char* confCode = "WS01") const {
    return {ProgramFile(), {major, minor, 7, 9}, "TESTER", confCode, "ver. 12.0.0"};
  }

  test::TempFolder folder_;
};

// The internal link has blanks around it on purpose: the rows below expect it without them.
const std::string kLinks =
    "<LinkSetupEsterno>https://downloads.example/setup.exe</LinkSetupEsterno>"
    "<LinkDataEsterno>https://downloads.example/data.zip</LinkDataEsterno>"
    "<LinkSetupInterno> \\\\server\\setup\\setup.exe </LinkSetupInterno><ErrorCode>0</ErrorCode>";

// The numbers are passed as text so that rows can also try blanks around them.
std::string Versions(const char* major, const char* minor, const char* data = "ver. 12.0.0") {
  return CheckReply(std::string("<MajorVersion>") + major + "</MajorVersion><MinorVersion>" + minor +
                    "</MinorVersion><DataVersion>" + data + "</DataVersion>" + kLinks);
}

// The configuration code picks the branch. "WS01" yields the internal set-up link and no data
// link, and the data version is ignored. "default", in any case and with blanks around it, yields
// both external links and makes a different data version count as out of date.
TEST_F(VersionCheckTest, ComparesMajorAndMinorEachOnItsOwnAndTheDataVersionOnlyInTheSharedSetUp) {
  struct TCase {
    int major, minor;
    const char* confCode;
    std::string reply;
    bool outOfDate;
    const char* setupLink;
    const char* dataLink;
  };
  // In the row 13.0 against 12.5 the major part is ahead, but 0 < 5 alone makes it out of date. In
  // the row 12.9 against 13.0 it is 12 < 13 that decides. The two rows with data "ver. 13.0.0"
  // differ only in the code and have opposite outcomes.
  const TCase cases[] = {
      {12, 5, "WS01", Versions("12", "5"), false, "\\\\server\\setup\\setup.exe", ""},
      {12, 4, "WS01", Versions("12", "5"), true, "\\\\server\\setup\\setup.exe", ""},
      {11, 9, "WS01", Versions("12", "0"), true, "\\\\server\\setup\\setup.exe", ""},
      // Each part is compared on its own: a newer major with an older minor is out of date.
      {13, 0, "WS01", Versions("12", "5"), true, "\\\\server\\setup\\setup.exe", ""},
      {13, 5, "WS01", Versions("12", "5"), false, "\\\\server\\setup\\setup.exe", ""},
      {12, 9, "WS01", Versions("13", "0"), true, "\\\\server\\setup\\setup.exe", ""},
      {12, 6, "WS01", Versions(" 12 ", "5"), false, "\\\\server\\setup\\setup.exe", ""},
      {12, 5, "WS01", Versions("12", "5", "ver. 13.0.0"), false, "\\\\server\\setup\\setup.exe", ""},
      {12, 5, " default ", Versions("12", "5", "ver. 13.0.0"), true, "https://downloads.example/setup.exe",
       "https://downloads.example/data.zip"},
      {12, 5, "DEFAULT", Versions("12", "5", " ver. 12.0.0 "), false, "https://downloads.example/setup.exe",
       "https://downloads.example/data.zip"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " " + c.confCode + " " + c.reply);
    LoopbackHttpServer server({200, c.reply});
    // Filled beforehand to prove that both links are written on every path: for "WS01" the data
    // link must be emptied and not just left alone.
    std::string setupLink = "stale", dataLink = "stale";
    EXPECT_EQ(CheckVersionApplication(QuenluxCheckVersionApplicationSoap(Loopback(server.Port())),
                                      Input(c.major, c.minor, c.confCode), setupLink, dataLink),
              c.outOfDate);
    EXPECT_EQ(setupLink, c.setupLink);
    EXPECT_EQ(dataLink, c.dataLink);
    EXPECT_EQ(LogLines().back(), std::string("CheckVersionApplication - The application: zo-configurator is ") +
                                     (c.outOfDate ? "not up to date" : "up to date"));
    // The code goes out exactly as given, so " default " keeps its blanks in the request although
    // the comparison ignores them.
    EXPECT_NE(server.Body().find("<ApplicationName>zo-configurator</ApplicationName><UserApp>TESTER</UserApp>"
                                 "<Config>" + std::string(c.confCode) + "</Config>"),
              std::string::npos);
  }
}

// The caller cannot tell a failed check from a current program by the return value; only the log
// has the reason. A service that is down thus never makes the program look out of date.
TEST_F(VersionCheckTest, EveryFailureIsOneLogLineAndUpToDate) {
  struct TCase {
    THttpReply reply;
    std::string line;  // the engine log's last line, or its start when it ends with "..."
  };
  // In the first row the error code wins over version 99, which would otherwise mean out of date.
  // An absent MajorVersion is reported as '' in the integer message, and 99999999999 fails because
  // it does not fit. In the last row the program is out of date, but a link of blanks leaves
  // nothing to download, so the answer is still false.
  const TCase cases[] = {
      {{200, CheckReply("<MajorVersion>99</MajorVersion><ErrorCode>7</ErrorCode><ErrorName>Unknown application"
                        "</ErrorName>")},
       "Error CheckVersionApplication: 7 - Unknown application"},
      {{200, CheckReply("<ErrorCode>3</ErrorCode>")}, "Error CheckVersionApplication: 3 - "},
      {{500, kFault}, "Error CheckVersionApplication: SOAP fault: Server was unable to process request."},
      {{503, "busy"}, "Error CheckVersionApplication: HTTP status 503"},
      {{200, "\x89PNG garbage"}, "Error CheckVersionApplication: reply is not XML: ..."},
      {{200, Envelope("")}, "Error CheckVersionApplication: reply lacks CheckUserVersionApplicationResult"},
      {{200, CheckReply("<MinorVersion>1</MinorVersion>" + kLinks)},
       "Error CheckVersionApplication: '' in MajorVersion is not a valid integer"},
      {{200, CheckReply("<MajorVersion>12</MajorVersion><MinorVersion>5b</MinorVersion>" + kLinks)},
       "Error CheckVersionApplication: '5b' in MinorVersion is not a valid integer"},
      {{200, CheckReply("<MajorVersion>99999999999</MajorVersion><MinorVersion>0</MinorVersion>" + kLinks)},
       "Error CheckVersionApplication: '99999999999' in MajorVersion is not a valid integer"},
      {{200, CheckReply("<MajorVersion>99</MajorVersion><MinorVersion>0</MinorVersion><LinkSetupInterno> "
                        "</LinkSetupInterno>")},
       "Error CheckVersionApplication - PathDownload null"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.reply.body);
    LoopbackHttpServer server(c.reply);
    std::string setupLink, dataLink;
    EXPECT_FALSE(CheckVersionApplication(QuenluxCheckVersionApplicationSoap(Loopback(server.Port())), Input(12, 0),
                                         setupLink, dataLink));
    const std::string last = LogLines().back();
    // Takes the three dots off and compares the start only, for the row whose ending is the XML
    // parser's own wording.
    if (c.line.ends_with("..."))
      EXPECT_EQ(last.rfind(c.line.substr(0, c.line.size() - 3), 0), 0u) << last;
    else
      EXPECT_EQ(last, c.line);
  }
}

TEST_F(VersionCheckTest, NoServerNoHostAndAMissingProgramFileAreLogged) {
  std::string setupLink, dataLink;
  // A port on which nothing listens stands for a server that is down.
  const QuenluxCheckVersionApplicationSoap closed(Loopback(LoopbackHttpServer::ClosedPort()));
  EXPECT_FALSE(CheckVersionApplication(closed, Input(1, 0), setupLink, dataLink));
  EXPECT_EQ(LogLines().back().rfind("Error CheckVersionApplication: ", 0), 0u) << LogLines().back();
  // The wording of a connection error depends on the system, so the test asks only that something
  // follows the prefix.
  EXPECT_GT(LogLines().back().size(), std::string("Error CheckVersionApplication: ").size());

  // A default endpoint has an empty host. That gets a message of its own, which tells a missing
  // setting from a network failure.
  EXPECT_FALSE(CheckVersionApplication(QuenluxCheckVersionApplicationSoap(TVersionServiceEndpoint()), Input(1, 0),
                                       setupLink, dataLink));
  EXPECT_EQ(LogLines().back(), "Error CheckVersionApplication: no version service host is set");

  // The server offers 99.0 against 1.0, so with the program file in place the answer would be
  // true; the false below comes from the missing file alone.
  LoopbackHttpServer server({200, Versions("99", "0")});
  TVersionCheckInput input = Input(1, 0);
  input.ProgramFile = folder_.path() / "missing";
  EXPECT_FALSE(CheckVersionApplication(QuenluxCheckVersionApplicationSoap(Loopback(server.Port())), input, setupLink,
                                       dataLink));
  EXPECT_EQ(LogLines().back(), "Error CheckVersionApplication - File: " + input.ProgramFile.string() + " not exists");
}

// Here the client's time-out has to come through the check as a log line, and no exception may
// reach the caller.
TEST_F(VersionCheckTest, ASilentServerCostsNoMoreThanTheTimeOut) {
  LoopbackHttpServer server({200, "", true});
  TVersionServiceEndpoint endpoint = Loopback(server.Port());
  endpoint.Timeout = std::chrono::milliseconds(300);
  std::string setupLink, dataLink;
  EXPECT_FALSE(CheckVersionApplication(QuenluxCheckVersionApplicationSoap(endpoint), Input(1, 0), setupLink, dataLink));
  EXPECT_EQ(LogLines().back().rfind("Error CheckVersionApplication: ", 0), 0u);
  // The log must name the time-out as the reason, so that a slow service can be told from one that
  // refuses the connection.
  EXPECT_NE(LogLines().back().find("timed out"), std::string::npos) << LogLines().back();
}

TEST(VersionCheck, OnlyAbsoluteWebAddressesAreLinks) {
  struct TCase {
    const char* link;
    bool web;
  };
  const TCase cases[] = {
      {"https://downloads.example/setup.exe", true}, {"HTTP://downloads.example", true},
      {"http://", false},                            {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},                 {"\\\\server\\setup.exe", false},
      {"/usr/bin/xterm", false},                     {"javascript:alert(1)", false},
      {"http://host/a b", false},                    {"", false},
      {" https://downloads.example", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsWebLink(c.link), c.web) << c.link;
}

}  // namespace
}  // namespace zo
