// The document the command line names, read alike by a first start and by a
// later start that hands it to the running instance: the debug switch is a
// switch wherever it stands, never a document ("cannot open …/-debug"), and
// a name with blanks given unquoted is one name on both paths.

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
      {{"-debug", "doc.qxc"}, "/home/anna/docs/doc.qxc"},
      {{"wall.qxc", "-debug"}, "/home/anna/docs/wall.qxc"},
      {{"debug.qxc"}, "/home/anna/docs/debug.qxc"},
      // A name with a blank, unquoted: one name, with the switch anywhere.
      {{"bronzo", "2240.qxc"}, "/home/anna/docs/bronzo 2240.qxc"},
      {{"bronzo", "-debug", "2240.qxc"}, "/home/anna/docs/bronzo 2240.qxc"},
      {{"/srv/bronzo", "2240.qxc", "/debug"}, "/srv/bronzo 2240.qxc"},
      {{"\"bronzo", "2240.qxc\""}, "/home/anna/docs/bronzo 2240.qxc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments.front());
    EXPECT_EQ(CommandLineDocumentName(Started(c.arguments)), c.handedOver);
  }
}

// Any mix of switches and names: the names, in their order, are the one
// document; a switch never is part of it.
TEST(HandOffDocument, RandomCommandLinesNameTheDocumentOfAllTheirNames) {
  std::mt19937 random(9601);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kArguments) - 1);
  std::uniform_int_distribution<int> count(0, 5);
  for (int round = 0; round < 5000; ++round) {
    std::vector<std::string> arguments;
    std::vector<const TArgument*> names;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      const TArgument& argument = kArguments[pick(random)];
      arguments.emplace_back(argument.text);
      if (argument.handedOver) names.push_back(&argument);
    }
    // A switch, wherever it stands, changes nothing; a single name is read
    // as the table gives it.
    std::vector<std::string> withoutSwitches;
    for (const TArgument* argument : names) withoutSwitches.emplace_back(argument->text);
    const std::string name = CommandLineDocumentName(Started(arguments));
    ASSERT_EQ(name, CommandLineDocumentName(Started(withoutSwitches))) << "round " << round;
    if (names.size() == 1) {
      ASSERT_EQ(name, names.front()->handedOver) << "round " << round;
    }
    if (names.empty()) {
      ASSERT_EQ(name, "") << "round " << round;
    }
  }
}

}  // namespace
}  // namespace zo
