/*
 * Follows printed text from the core through the inspector to the view, which is the inspector's
 * history from its construction until its destruction.
 */
#include "GuiApplication.h"

#include "lisp/LvLispCore.h"
#include "lisp/LvLispInspector.h"
#include "lisp/gui/LvLispInspectorView.h"

#include <gtest/gtest.h>

#include <memory>

namespace zo::test {
namespace {

TEST(LispInspectorView, ListsTheHistoryWhileItExists) {
  GuiApplication();
  TLvLispCore core;
  TLvLispInspector inspector;
  inspector.SetLispCore(&core);
  auto view = std::make_unique<TLvLispInspectorView>(inspector);
  EXPECT_EQ(inspector.History(), view.get());
  inspector.Loaded();
  inspector.SetHistorySize(2);
  core.EvalText("(princ \"a\") (princ \"b\")", false);
  ASSERT_EQ(view->Count(), 1);
  EXPECT_EQ(view->Line(0), "a b ");
  // With a history of 2, the second of these lines pushes out "a b ", so the line of 1 moves up to
  // index 0.
  for (const char* line : {"1\\n\"", "2\\n\""}) inspector.DoPrint(line);
  ASSERT_EQ(view->Count(), 2);
  EXPECT_EQ(view->Line(0), "\"1\" ");
  EXPECT_THROW(view->Line(5), std::out_of_range);

  view->RefreshMemUsage();
  EXPECT_TRUE(view->MemUsageText().contains(QString::number(inspector.MemUsage())));

  // Destroying the view must also clear the inspector's pointer to it, or the next print would
  // reach a dead object.
  view.reset();
  EXPECT_EQ(inspector.History(), nullptr);
  core.EvalText("(princ \"after\")", false);  // nothing left to write to
}

}  // namespace
}  // namespace zo::test
