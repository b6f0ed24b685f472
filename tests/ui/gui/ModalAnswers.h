#pragma once
// Answers to the modal dialogs of the main window's commands, given as a
// user gives them, for the tests of the whole window.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zo::test {

// Answers the modal dialogs that come up while a command runs, one answer
// each in order, and notes what each dialog was. A dialog still up a few
// seconds after its answer, or beyond the answers, is noted and closed, so
// that a wrong answer fails the test instead of hanging it.
class TModalAnswers {
 public:
  using TAnswer = std::function<void(QWidget* dialog)>;

  explicit TModalAnswers(std::vector<TAnswer> answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      if (dialog == last_ || next_ >= answers_.size()) {
        if (!lingering_.isValid() || dialog != lingerer_) {
          lingerer_ = dialog;
          lingering_.start();
        } else if (lingering_.elapsed() > 3000) {
          Seen.push_back("left open: " + Describe(dialog));
          qobject_cast<QDialog*>(dialog)->reject();
        }
        return;
      }
      last_ = dialog;
      Seen.push_back(Describe(dialog));
      answers_[next_++](dialog);
    });
    timer_.start(20);
  }

  std::vector<std::string> Seen;

 private:
  static std::string Describe(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) return "box: " + box->text().toStdString();
    if (auto* files = qobject_cast<QFileDialog*>(dialog))
      return files->acceptMode() == QFileDialog::AcceptSave ? "save dialog" : "open dialog";
    return dialog->metaObject()->className();
  }

  std::vector<TAnswer> answers_;
  std::size_t next_ = 0;
  QPointer<QWidget> last_;
  QPointer<QWidget> lingerer_;
  QElapsedTimer lingering_;
  QTimer timer_;
};

// A dialog other than the one expected is closed unanswered.
inline TModalAnswers::TAnswer Click(const QString& button) {
  return [button](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (box == nullptr) return qobject_cast<QDialog*>(dialog)->reject();
    for (QAbstractButton* candidate : box->buttons())
      if (candidate->text() == button) return candidate->click();
    box->reject();
  };
}

inline TModalAnswers::TAnswer ChooseFile(const std::filesystem::path& file) {
  return [file](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (files == nullptr) return qobject_cast<QDialog*>(dialog)->reject();
    // A shown dialog does not write the file chosen into its name field while
    // that field has the focus, which it gets at a moment the test cannot know.
    if (QWidget* focused = files->focusWidget()) focused->clearFocus();
    files->selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog*>(files)->accept();  // as its Open or Save button does
  };
}

}  // namespace zo::test
