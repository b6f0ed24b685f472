// The document a later start hands to the running instance: the debug switch
// is a switch wherever it stands, never a document ("cannot open …/-debug").

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace zo {
namespace {

constexpr const char* kCaller = "/home/anna/docs";

struct TArgument {
  const char* text;
  const char* handedOver;  // nullptr: the debug switch
};

// Each argument with the name it is handed over as from kCaller.
const TArgument kArguments[] = {
    {"-debug", nullptr},
    {"/debug", nullptr},
    {"-DEBUG", nullptr},
    {"/Debug", nullptr},
    {"-debugger", "/home/anna/docs/-debugger"},
    {"debug", "/home/anna/docs/debug"},
    {"--debug", "/home/anna/docs/--debug"},
    {"wall.qxc", "/home/anna/docs/wall.qxc"},
    {"../old/wall 3000.qxc", "/home/anna/old/wall 3000.qxc"},
    {"/srv/projects/a.qxc", "/srv/projects/a.qxc"},
    {"\"quoted.qxc\"", "/home/anna/docs/quoted.qxc"},
    {"NONE", "NONE"},
};

TCommandLine Started(std::vector<std::string> arguments) {
  return {"/opt/zo/zo-configurator", std::move(arguments), kCaller};
}

TEST(HandOffDocument, TheDebugSwitchIsNeverHandedOver) {
  struct TCase {
    std::vector<std::string> arguments;
    std::string handedOver;
  };
  const TCase cases[] = {
      {{}, ""},
      {{"-debug"}, ""},
      {{"/DEBUG", "-Debug"}, ""},
      {{"-debug", "wall.qxc"}, "/home/anna/docs/wall.qxc"},
      {{"/debug", "/srv/a.qxc", "b.qxc"}, "/srv/a.qxc"},
      {{"wall.qxc", "-debug"}, "/home/anna/docs/wall.qxc"},
      {{"debug.qxc"}, "/home/anna/docs/debug.qxc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments.front());
    EXPECT_EQ(HandOffDocumentName(Started(c.arguments)), c.handedOver);
  }
}

// Any mix of switches and names: the first name is handed over, a switch never.
TEST(HandOffDocument, RandomCommandLinesHandOverTheFirstName) {
  std::mt19937 random(9601);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kArguments) - 1);
  std::uniform_int_distribution<int> count(0, 5);
  for (int round = 0; round < 5000; ++round) {
    std::vector<std::string> arguments;
    std::string expected;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      const TArgument& argument = kArguments[pick(random)];
      arguments.emplace_back(argument.text);
      if (expected.empty() && argument.handedOver) expected = argument.handedOver;
    }
    ASSERT_EQ(HandOffDocumentName(Started(arguments)), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace zo
