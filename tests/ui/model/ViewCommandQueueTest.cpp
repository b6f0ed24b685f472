// The view commands of the main window: run in the order posted, each once,
// also when a command pumps the event loop and so drains again from inside.

#include <gtest/gtest.h>

#include <vector>

#include "ui/model/ViewCommandQueue.h"

namespace zo {
namespace {

TEST(ViewCommandQueueTest, CommandsRunInTheOrderPostedEachOnceAndUnknownCodesAreDropped) {
  TViewCommandQueue queue;
  std::vector<int> ran;
  queue.Run = [&](TViewCommand command) { ran.push_back(static_cast<int>(command)); };
  for (int code : {202, 201, 7, 111, 203, 112, 202, 201}) queue.Post(code);
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<int>{202, 201, 111, 112, 202, 201}));
  EXPECT_EQ(queue.Pending(), 0u);
  queue.Drain();
  EXPECT_EQ(ran.size(), 6u) << "a second event finds nothing left to run";
}

TEST(ViewCommandQueueTest, ADrainFromInsideACommandLeavesTheRestToTheRunningDrain) {
  TViewCommandQueue queue;
  std::vector<int> ran;
  queue.Run = [&](TViewCommand command) {
    ran.push_back(static_cast<int>(command));
    // The global rebuild pumps the loop: the side rebuild posted behind it
    // and a command posted meanwhile must wait for it to end.
    if (command == TViewCommand::RebuildGlobal) {
      queue.Post(TViewCommand::PrepareSystemSheet);
      queue.Drain();
      ran.push_back(-1);
    }
  };
  queue.Post(TViewCommand::RebuildGlobal);
  queue.Post(TViewCommand::RebuildSide);
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<int>{202, -1, 201, 111}));
}

TEST(ViewCommandQueueTest, AFailingCommandDoesNotBlockTheQueue) {
  TViewCommandQueue queue;
  std::vector<int> ran;
  queue.Run = [&](TViewCommand command) {
    ran.push_back(static_cast<int>(command));
    if (command == TViewCommand::RebuildGlobal) throw std::runtime_error("rebuild failed");
  };
  queue.Post(TViewCommand::RebuildGlobal);
  queue.Post(TViewCommand::RebuildSide);
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<int>{202, 201}));
}

}  // namespace
}  // namespace zo
