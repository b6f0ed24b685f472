/*
 * Drives the SOAP client against an HTTP server on the loopback address and checks both
 * directions: the bytes the client posts, and the fields or errors it makes of the reply. A
 * typical case starts a server with a prepared reply, hands its port to the client through an
 * endpoint, makes the call and then reads the head and body the server received. The server has to
 * exist first, because its port is part of the endpoint. The last test needs no connection and
 * checks how endpoint settings from an INI file are laid over the defaults.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "TempFolder.h"
#include "app/LoopbackHttpServer.h"
#include "app/SoapEnvelopes.h"
#include "ui/model/ServiceConfiguratoreSoap.h"

namespace zo {
namespace {

using test::LoopbackHttpServer;
using test::Envelope;
using test::Result;
using test::THttpReply;

// Served with status 500 as well as 200, so that the fault must be recognised from the body
// whatever the status says.
const std::string kFault = Envelope(
    "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Configuration not found</faultstring>"
    "</soap:Fault>");

// Scheme, path and namespace keep their defaults, on which the expected request line and
// SOAPAction rely. The timeout bounds how long a call can hang; the failure test shortens it.
TConfiguratorServiceEndpoint Loopback(int port) {
  TConfiguratorServiceEndpoint endpoint;
  endpoint.Host = "127.0.0.1";
  endpoint.Port = port;
  endpoint.Timeout = std::chrono::milliseconds(2000);
  return endpoint;
}

TEST(ServiceConfiguratoreSoap, PostsTheDocumentLiteralRequestByteForByte) {
  // The result element has to carry the operation's name, since the client looks for
  // RequestDocumentsResult and raises an error without it.
  LoopbackHttpServer server({200, Result("RequestDocuments", "<HasError>false</HasError><ConfigId>C1</ConfigId>")});
  const ServiceConfiguratoreSoap service(Loopback(server.Port()));
  // The product text holds `&`, `<` and `>` to show the escaping, and the empty configuration id
  // shows that an empty string is still sent, as an empty element.
  EXPECT_EQ(service.RequestDocuments("it-IT", "", "Zo 60 & <co>").ConfigId, "C1");

  // The whole body is compared, so the XML declaration, the order of the namespace attributes and
  // the absence of whitespace between elements are all fixed by this test.
  EXPECT_EQ(server.Body(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
            "<soap:Body><RequestDocuments xmlns=\"http://tempuri.org/\">"
            "<culture>it-IT</culture><configurationid></configurationid>"
            "<productId>Zo 60 &amp; &lt;co&gt;</productId></RequestDocuments></soap:Body></soap:Envelope>");
  const std::string head = server.Head();
  // Everything before the first line break is the request line, which shows the path without
  // scheme or host.
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /qxwsconfiguratore.asmx HTTP/1.1");
  // The line breaks on both sides make the match cover a complete header line, not a part of a
  // longer one.
  EXPECT_NE(head.find("\r\nContent-Type: text/xml; charset=utf-8\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nSOAPAction: \"http://tempuri.org/RequestDocuments\"\r\n"), std::string::npos) << head;
}

TEST(ServiceConfiguratoreSoap, EveryOperationSendsItsParametersInOrder) {
  // Covers a full pair, one without a name and one without a value. An unset member leaves its
  // element out altogether, unlike an empty string, which is sent as an empty element.
  const ArrayOfParameter parameters = {{"Watt", "35"}, {std::nullopt, "only value"}, {"a<b", std::nullopt}};
  const ArrayOfRequestCode codes = {{"T1", "C1"}, {std::nullopt, "C2"}};
  const std::string parametersXml =
      "<Parameter><Name>Watt</Name><Value>35</Value></Parameter><Parameter><Value>only value</Value></Parameter>"
      "<Parameter><Name>a&lt;b</Name></Parameter>";
  // `parameters` is the exact XML expected between the operation's opening and closing tags, so
  // both the order and the spelling of the elements count.
  struct TCase {
    const char* operation;
    std::function<void(const ServiceConfiguratoreSoap&)> call;
    std::string parameters;
  };
  // Element names are not uniform: RequestDataDetails sends `configurationId` where the other
  // operations send `configurationid`. An empty array still sends its enclosing element, as
  // CalculateParametricDiagram shows with `parameters`. In RequestData the angle brackets are
  // escaped but the quotation marks stay as they are.
  const TCase cases[] = {
      {"RequestCheckTools", [](auto& s) { s.RequestCheckTools("it-IT", "P1"); },
       "<culture>it-IT</culture><productId>P1</productId>"},
      {"RequestConfiguration", [](auto& s) { s.RequestConfiguration("it-IT", "P1"); },
       "<culture>it-IT</culture><productId>P1</productId>"},
      {"RequestConfigurationData", [](auto& s) { s.RequestConfigurationData("it-IT", "C9"); },
       "<culture>it-IT</culture><configurationid>C9</configurationid>"},
      {"RequestDocuments", [](auto& s) { s.RequestDocuments("en-GB", "C9", "P1"); },
       "<culture>en-GB</culture><configurationid>C9</configurationid><productId>P1</productId>"},
      {"RequestPhotometricImageFiles", [](auto& s) { s.RequestPhotometricImageFiles("it-IT", "R1"); },
       "<culture>it-IT</culture><requestcode>R1</requestcode>"},
      {"RequestPhotometricImageApplicationFiles",
       [](auto& s) { s.RequestPhotometricImageApplicationFiles("it-IT", "R1"); },
       "<culture>it-IT</culture><requestcode>R1</requestcode>"},
      {"RequestParametricDiagram", [](auto& s) { s.RequestParametricDiagram("it-IT", "R1"); },
       "<culture>it-IT</culture><requestcode>R1</requestcode>"},
      {"FastCalc", [&](auto& s) { s.FastCalc("it-IT", "R1", parameters); },
       "<culture>it-IT</culture><requestcode>R1</requestcode><calculatorparameters>" + parametersXml +
           "</calculatorparameters>"},
      {"CalculateParametricDiagram", [](auto& s) { s.CalculateParametricDiagram("it-IT", "R1", "D2", {}); },
       "<culture>it-IT</culture><requestcode>R1</requestcode><diagram>D2</diagram><parameters></parameters>"},
      {"RequestCreateTree", [](auto& s) { s.RequestCreateTree("it-IT", "P1", "F1", "C9"); },
       "<culture>it-IT</culture><productId>P1</productId><family>F1</family><configurationid>C9</configurationid>"},
      {"RequestCreateXml", [](auto& s) { s.RequestCreateXml("it-IT", "P1", "F1", "C9"); },
       "<culture>it-IT</culture><productId>P1</productId><family>F1</family><configurationid>C9</configurationid>"},
      {"RequestAttachment", [](auto& s) { s.RequestAttachment("it-IT", "P1", "F1", "C9"); },
       "<culture>it-IT</culture><productId>P1</productId><family>F1</family><configurationid>C9</configurationid>"},
      {"RequestDataDetails",
       [&](auto& s) {
         // The same Parameter type fills three arguments: `parameters` goes to modattribs, the
         // `{}` to specifiers and the k/v pair to the closing parameters. Their differing contents
         // would reveal two of them being swapped.
         s.RequestDataDetails(-7, 2, "it-IT", "P1", "F1", parameters, {}, true, codes, "C9", {{"k", "v"}});
       },
       "<commandid>-7</commandid><subcommand>2</subcommand><culture>it-IT</culture><productId>P1</productId>"
       "<family>F1</family><modattribs>" +
           parametersXml +
           "</modattribs><specifiers></specifiers><cache>true</cache><requestCodes><RequestCode><Title>T1</Title>"
           "<Code>C1</Code></RequestCode><RequestCode><Code>C2</Code></RequestCode></requestCodes>"
           "<configurationId>C9</configurationId><parameters><Parameter><Name>k</Name><Value>v</Value></Parameter>"
           "</parameters>"},
      {"RemoveAllCacheData", [](auto& s) { s.RemoveAllCacheData(); }, ""},
      {"RequestData", [](auto& s) { s.RequestData("<q a=\"1\"/>"); }, "<xml>&lt;q a=\"1\"/&gt;</xml>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.operation);
    // A new server for each case, because the reply must be named after the operation called.
    LoopbackHttpServer server({200, Result(c.operation, "<HasError>false</HasError>")});
    c.call(ServiceConfiguratoreSoap(Loopback(server.Port())));
    const std::string body = server.Body();
    const std::string open = std::string("<soap:Body><") + c.operation + " xmlns=\"http://tempuri.org/\">";
    const std::string close = std::string("</") + c.operation + "></soap:Body></soap:Envelope>";
    // These two checks stop the test before the substring is cut: without both tags the positions
    // computed from them would mean nothing.
    ASSERT_NE(body.find(open), std::string::npos) << body;
    ASSERT_TRUE(body.ends_with(close)) << body;
    // `from` is the first character after the opening tag, and the length is what remains once the
    // closing part is taken off. For RemoveAllCacheData the closing part follows at once, so the
    // length is 0 and the text is empty.
    const std::size_t from = body.find(open) + open.size();
    EXPECT_EQ(body.substr(from, body.size() - close.size() - from), c.parameters);
    EXPECT_NE(server.Head().find(std::string("SOAPAction: \"http://tempuri.org/") + c.operation + "\"\r\n"),
              std::string::npos);
  }
}

TEST(ServiceConfiguratoreSoap, ReadsEveryFieldAndLeavesAbsentOnesUnset) {
  // HasError set to true is data and raises nothing; the caller gets the message with its fields
  // filled. AttachFiles travels escaped inside the reply and is expected back as plain markup.
  LoopbackHttpServer server({200, Result("RequestConfigurationData",
                                         "<HasError>true</HasError><ConfigId>C1</ConfigId><ErrorMessage>E</ErrorMessage>"
                                         "<XmlResponse>R</XmlResponse><XmlRequest>Q</XmlRequest><LightBHV>L</LightBHV>"
                                         "<AttachFiles>&lt;r&gt;&lt;fl_fi_files/&gt;&lt;/r&gt;</AttachFiles>"
                                         "<ParamDiagram>P</ParamDiagram><CalcoloK/>")});
  const ResponseMessage full =
      ServiceConfiguratoreSoap(Loopback(server.Port())).RequestConfigurationData("it-IT", "C1");
  EXPECT_TRUE(full.HasError);
  EXPECT_EQ(full.ConfigId, "C1");
  EXPECT_EQ(full.ErrorMessage, "E");
  EXPECT_EQ(full.XmlResponse, "R");
  EXPECT_EQ(full.XmlRequest, "Q");
  EXPECT_EQ(full.LightBHV, "L");
  EXPECT_EQ(full.AttachFiles, "<r><fl_fi_files/></r>");
  EXPECT_EQ(full.ParamDiagram, "P");
  EXPECT_EQ(full.CalcoloK, "");  // present and empty is not absent

  // A Boolean may also be written as 1, which must read as true just like the word.
  LoopbackHttpServer sparse({200, Result("RequestConfigurationData", "<HasError>1</HasError>")});
  const ResponseMessage bare = ServiceConfiguratoreSoap(Loopback(sparse.Port())).RequestConfigurationData("it-IT", "");
  EXPECT_TRUE(bare.HasError);
  // An element missing from the reply leaves its optional member without a value, so the caller
  // can tell it from an empty one.
  EXPECT_FALSE(bare.ConfigId);
  EXPECT_FALSE(bare.AttachFiles);
}

TEST(ServiceConfiguratoreSoap, FailuresRaiseTheirReason) {
  struct TCase {
    THttpReply reply;
    const char* reason;  // the start of what()
  };
  // A fault in the body takes precedence over the status: 500 with a fault reports the fault,
  // while 404 with an HTML page reports the status. A reply that is XML but no envelope, an
  // envelope without the result and an unreadable Boolean each have their own reason. The last row
  // sets the reply's third member and expects the client to time out.
  const TCase cases[] = {
      {{500, kFault}, "SOAP fault: Configuration not found"},
      {{200, kFault}, "SOAP fault: Configuration not found"},
      {{404, "<html>Not Found</html>"}, "HTTP status 404"},
      {{200, "\x89PNG\r\n garbage"}, "reply is not XML: "},
      {{200, "<html><body/></html>"}, "reply is not a SOAP envelope"},
      {{200, Envelope("")}, "reply lacks RequestDocumentsResult"},
      {{200, Result("RequestDocuments", "<HasError>maybe</HasError>")}, "'maybe' in HasError is not a valid Boolean"},
      {{200, "", true}, "Operation timed out"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.reply.body);
    LoopbackHttpServer server(c.reply);
    TConfiguratorServiceEndpoint endpoint = Loopback(server.Port());
    // The timeout row waits this long in full, so 300 ms replaces the usual 2000 to keep the test
    // short.
    endpoint.Timeout = std::chrono::milliseconds(300);
    // The exception is caught by hand because its text is examined too. ADD_FAILURE does not
    // throw, so a call that returns normally is recorded and the loop goes on to the next case.
    try {
      ServiceConfiguratoreSoap(endpoint).RequestDocuments("it-IT", "", "P1");
      ADD_FAILURE() << "no error raised";
    } catch (const EWebServiceError& error) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix; the text after it, such as the detail following "reply is not XML: ", is left
      // open.
      EXPECT_EQ(std::string(error.what()).rfind(c.reason, 0), 0u) << error.what();
    }
  }
  // A refused connection must surface as the same exception type as a bad reply, so callers need
  // only one handler.
  EXPECT_THROW(ServiceConfiguratoreSoap(Loopback(LoopbackHttpServer::ClosedPort())).RequestDocuments("it-IT", "", "P"),
               EWebServiceError);
  // A default endpoint has an empty host, and a call through it must raise the error rather than
  // return an empty message.
  EXPECT_THROW(ServiceConfiguratoreSoap(TConfiguratorServiceEndpoint()).RequestDocuments("it-IT", "", "P"),
               EWebServiceError);
}

TEST(ServiceConfiguratoreSoap, RemoveAllCacheDataNeedsNoResultButFailsOnAFault) {
  // The response element holds no result here, which for RequestDocuments would be an error; this
  // operation accepts it.
  LoopbackHttpServer empty({200, Envelope("<RemoveAllCacheDataResponse xmlns=\"http://tempuri.org/\"/>")});
  EXPECT_NO_THROW(ServiceConfiguratoreSoap(Loopback(empty.Port())).RemoveAllCacheData());
  // The fault comes with status 200, so the call has to look into the body even though it expects
  // no result from it.
  LoopbackHttpServer fault({200, kFault});
  EXPECT_THROW(ServiceConfiguratoreSoap(Loopback(fault.Port())).RemoveAllCacheData(), EWebServiceError);
}

TEST(ConfiguratorServiceEndpoint, DefaultsAndTheSettingsFileSection) {
  test::TempFolder folder;
  const std::string ini = (folder.path() / "Qx_Conf.ini").string();
  // The file exists but lacks the service's section, so the defaults apply: scheme http, no host,
  // port 80. The temporary stream closes at the end of the statement, which puts the text on disk
  // before it is read.
  std::ofstream(ini) << "[VersionCheck]\nHost=versions.example\n";
  TConfiguratorServiceEndpoint endpoint = ReadConfiguratorServiceEndpoint(ini);
  EXPECT_EQ(endpoint.Url(), "http://:80/qxwsconfiguratore.asmx");

  // Opening the file again truncates it, so only this section is left. No path is given, and the
  // default one is expected to remain in the address.
  std::ofstream(ini) << "[ConfiguratorService]\nScheme=https\nHost=configurator.example\nPort=443\n"
                        "Namespace=http://example/ns/\nTimeoutSeconds=4\n";
  endpoint = ReadConfiguratorServiceEndpoint(ini);
  // The port is written out even where it is the usual one for the scheme, as 443 is for https.
  EXPECT_EQ(endpoint.Url(), "https://configurator.example:443/qxwsconfiguratore.asmx");
  EXPECT_EQ(endpoint.Namespace, "http://example/ns/");
  EXPECT_EQ(endpoint.Timeout, std::chrono::seconds(4));
}

}  // namespace
}  // namespace zo
