#pragma once
// TLvLispInspectorView: a small window onto a trace inspector. It lists the
// inspector's history lines (it is the inspector's history list while it
// exists) and shows the memory that the core's cells occupy.

#include "lisp/LvHistoryList.h"

#include <QWidget>

#include <string>

class QLabel;
class QListWidget;

namespace zo {

class TLvLispInspector;

class TLvLispInspectorView : public QWidget, public TLvHistoryList {
  Q_OBJECT

 public:
  explicit TLvLispInspectorView(TLvLispInspector& inspector, QWidget* parent = nullptr);
  ~TLvLispInspectorView() override;

  int Count() const override;
  std::string Line(int index) const override;
  void Add(const std::string& line) override;
  void SetLine(int index, const std::string& line) override;
  void Delete(int index) override;

  QString MemUsageText() const;

 public slots:
  void RefreshMemUsage();

 private:
  TLvLispInspector& inspector_;
  QListWidget* history_;
  QLabel* memUsage_;
};

}  // namespace zo
