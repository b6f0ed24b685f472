// The delivery of an exported luminaire: its texts in each language, the
// send with every answer DIALux can give, and the save as .uld.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/DeliverUldLuminaire.h"
#include "export/ExportLog.h"
#include "export/UldRecorder.h"
#include "tests/TempFolder.h"

namespace zo {
namespace {

// Runs DeliverUldLuminaire against a recorder that journals each component call as text, so the
// tests compare calls, log lines and files on disk. The constructor fills one complete delivery
// that would be sent and then saved to a temporary folder. Each test changes only the fields that
// steer the case it checks: the send's status, a chosen file, an unwritable folder or a flag that
// stops the delivery. The luminaire has to come from the recorder that serves as the creator, so
// cases with a recorder of their own replace both.
class DeliverUldLuminaireTest : public ::testing::Test {
 protected:
  DeliverUldLuminaireTest() {
    delivery.Creator = &recorder;
    delivery.Luminaire = recorder.NewLuminaire();
    // The position picks the language: Italian, English, German, French, Spanish, the same order
    // as SummaryTexts. A swapped entry would go out under another language's code.
    delivery.Descriptions = {"Italiano 12W", "English 12W", "Deutsch 12W", "Francais 12W", "Espanol 12W"};
    delivery.SummaryTexts = {"it", "en", "de", "fr", "es"};
    delivery.LuminaireBaseName = "ZO50_X";
    delivery.LuminaireCategory = "4";
    // The file name is appended directly, so the folder has to end with a slash.
    delivery.TempFolder = folder.path().string() + "/";
    delivery.LuminaireName = "ZO50_X_LED";
    // Puts the id into the text, so a log line shows which user text was asked for.
    delivery.UserText = [](int id) { return "user text " + std::to_string(id); };
  }

  // Compares only the start of a journal line, so a call can be looked up without its arguments.
  bool Called(const std::string& call) const {
    return std::ranges::any_of(recorder.Journal(), [&](const std::string& line) { return line.starts_with(call); });
  }

  test::TempFolder folder;
  TUldRecorder recorder;
  TUldDelivery delivery;
  TRecordingExportLog log;
  // Declared after the log it refers to, so it is built later and destroyed earlier.
  TScopedExportLog installed{log};
};

TEST_F(DeliverUldLuminaireTest, TextsGoOutPerLanguageCodeInOrder) {
  delivery.PrintPicturePath = "/print/ZO50.jpg";
  recorder.SetSendStatus(1);
  ASSERT_TRUE(DeliverUldLuminaire(delivery));
  const std::vector<std::string>& journal = recorder.Journal();
  // Entry 0 is the NewLuminaire call from the constructor. The next eight are two languages of
  // four calls each: code 0 with the English texts, then 1040 with the Italian ones.
  const std::vector<std::string> first(journal.begin() + 1, journal.begin() + 9);
  EXPECT_EQ(first, (std::vector<std::string>{
                       R"(luminaire1.SetDescription(0, "English 12W"))", R"(luminaire1.SetLuminaireName(0, "ZO50_X"))",
                       R"(luminaire1.SetCategory(0, "4"))", R"(luminaire1.SetLongText(0, "en"))",
                       R"(luminaire1.SetDescription(1040, "Italiano 12W"))",
                       R"(luminaire1.SetLuminaireName(1040, "ZO50_X"))", R"(luminaire1.SetCategory(1040, "4"))",
                       R"(luminaire1.SetLongText(1040, "it"))"}));
  // Code 2057 gets the English text again, so five texts serve six codes.
  for (const char* line :
       {R"(luminaire1.SetDescription(2057, "English 12W"))", R"(luminaire1.SetLongText(1031, "de"))",
        R"(luminaire1.SetDescription(1036, "Francais 12W"))", R"(luminaire1.SetLongText(1034, "es"))"})
    EXPECT_TRUE(Called(line)) << line;
  // The luminaire is attached before the send, and the copy is saved after it.
  const std::vector<std::string> last(journal.end() - 5, journal.end());
  EXPECT_EQ(last, (std::vector<std::string>{
                      R"(luminaire1.SetTenderText(0, "This is the article tender text..."))",
                      R"(luminaire1.SetPicture("/print/ZO50.jpg", 1))", "creator.AttachLuminaire(luminaire1)",
                      "creator.SendToProject()", "creator.SaveULD(\"" + delivery.TempFolder + "ZO50_X_LED.uld\")"}));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "ZO50_X_LED.uld"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeliverUldLuminaireTest, EachAnswerOfTheSendHasItsLogLine) {
  struct TCase {
    std::optional<std::int32_t> status;
    std::string line;
  };
  // Answers 4 to 7 log the user text numbered two higher, so 4 gives text 6. Answers 1 and 8 log
  // nothing, and an empty status makes the send itself fail.
  for (const TCase& c : {TCase{2, "Older lum of the same type overwritten with different timestamp"},
                         TCase{3, "Newer or equal was already there - luminaire not added"},
                         TCase{4, "user text 6"}, TCase{5, "user text 7"}, TCase{6, "user text 8"},
                         TCase{7, "user text 9"}, TCase{1, ""}, TCase{8, ""},
                         TCase{std::nullopt, "dlx_M_ULD.SendToProject: DIALux is not available on this system"}}) {
    // A new recorder per case keeps the last journal entry from being an earlier case's save.
    TUldRecorder fresh;
    fresh.SetSendStatus(c.status);
    delivery.Creator = &fresh;
    delivery.Luminaire = fresh.NewLuminaire();
    log.Clear();
    // A failed send still saves, and the delivery still answers true.
    EXPECT_TRUE(DeliverUldLuminaire(delivery));
    EXPECT_EQ(log.Lines(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    EXPECT_EQ(fresh.Journal().back(), "creator.SaveULD(\"" + delivery.TempFolder + "ZO50_X_LED.uld\")");
  }
}

TEST_F(DeliverUldLuminaireTest, ChosenFileIsOnlySavedNeverSent) {
  // A non-empty path switches the delivery from sending to saving under exactly this name.
  delivery.UldFilePath = (folder.path() / "chosen.uld").string();
  ASSERT_TRUE(DeliverUldLuminaire(delivery));
  EXPECT_FALSE(Called("creator.SendToProject"));
  EXPECT_TRUE(std::filesystem::exists(delivery.UldFilePath));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "ZO50_X_LED.uld"));
  EXPECT_FALSE(recorder.SaveError());

  // A chosen file that cannot be written: logged, and nothing was delivered.
  delivery.UldFilePath = (folder.path() / "missing" / "chosen.uld").string();
  EXPECT_FALSE(DeliverUldLuminaire(delivery));
  // The log was not cleared, so a single line also shows that the successful save before it logged
  // nothing.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("dlx_M_ULD.SaveULD: cannot write " + delivery.UldFilePath));
  // The reason is kept for the box that tells the user.
  EXPECT_EQ(recorder.SaveError(), std::errc::no_such_file_or_directory);
}

TEST_F(DeliverUldLuminaireTest, ALuminaireThatReachedNeitherDialuxNorItsCopyIsNotDelivered) {
  struct TCase {
    std::optional<std::int32_t> status;  // none: the send fails
    bool copyWritable;
    // False only when both ways fail: a failed send with a writable copy still counts as
    // delivered, and so does answer 2 without a copy.
    bool delivered;
  };
  // The copy goes into a temporary folder that is missing when not writable.
  for (const TCase& c : {TCase{2, true, true}, TCase{2, false, true}, TCase{std::nullopt, true, true},
                         TCase{std::nullopt, false, false}}) {
    SCOPED_TRACE(std::to_string(c.status.value_or(-1)) + (c.copyWritable ? " writable" : " not writable"));
    TUldRecorder fresh;
    fresh.SetSendStatus(c.status);
    delivery.Creator = &fresh;
    delivery.Luminaire = fresh.NewLuminaire();
    delivery.TempFolder = folder.path().string() + (c.copyWritable ? "/" : "/missing/");
    log.Clear();
    EXPECT_EQ(DeliverUldLuminaire(delivery), c.delivered);
    // Counts only the save's lines, because the send logs lines of its own, for instance for
    // answer 2.
    EXPECT_EQ(std::ranges::count_if(log.Lines(), [](const std::string& l) { return l.starts_with("dlx_M_ULD.SaveULD: "); }),
              c.copyWritable ? 0 : 1);
  }
}

TEST_F(DeliverUldLuminaireTest, FailedExportOrCopiedModelDeliversNothing) {
  delivery.ExportFailed = true;
  EXPECT_FALSE(DeliverUldLuminaire(delivery));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"SendToProject:  invalid configuration: abort sending"});

  delivery.ExportFailed = false;
  // A copied model is shown to the user through the callback and answers true, although nothing is
  // sent or saved.
  delivery.ModelCopied = true;
  int shown = 0;
  delivery.ShowModelCopied = [&] { ++shown; };
  EXPECT_TRUE(DeliverUldLuminaire(delivery));
  EXPECT_EQ(shown, 1);
  // The constructor's call is still the only entry, so the failed export above made no component
  // call either.
  EXPECT_EQ(recorder.Journal(), std::vector<std::string>{"creator.NewLuminaire(luminaire1)"});
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  // Cleared so that the missing luminaire is the only thing left to stop the delivery.
  delivery.ModelCopied = false;
  delivery.Luminaire = nullptr;
  EXPECT_FALSE(DeliverUldLuminaire(delivery));
  // The log still holds the line of the failed export, so only the newest one is compared.
  EXPECT_EQ(log.Lines().back(), "DeliverUldLuminaire: no luminaire to deliver");
}

}  // namespace
}  // namespace zo
