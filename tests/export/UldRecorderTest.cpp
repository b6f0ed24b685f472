// The recording luminaire-data component: its journal and .uld document for
// hand-built trees, file loads that fail on missing and malformed files, and
// the delivery answers.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "TempFolder.h"
#include "export/UldRecorder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// A whole EULUMDAT file: one lamp set, rotational symmetry, three gamma angles.
std::string SmallRecordedLdt(const std::string& lineEnd = "\r\n") {
  // The order is the format's own: one C plane and three gamma angles in the fourth and sixth
  // lines promise one C angle, three gammas and three intensities at the end. The malformed cases
  // below cut this text at fixed offsets, so a change to the first two lines or the last two moves
  // those cuts.
  const char* lines[] = {"Zo demo", "1", "1", "1", "0", "3", "45", "R-1", "Zo 50 opal", "ZO50", "zo.ldt", "12.12.26",
                         "1120", "50", "70", "1100", "40", "0", "0", "0", "0", "100", "85", "1", "0", "1", "1",
                         "LED 840", "3400", "840", "80", "28", "0.5", "0.55", "0.6", "0.65", "0.7", "0.75", "0.8",
                         "0.85", "0.9", "0.95", "0", "0", "45", "90", "318.3", "225.1", "0"};
  std::string text;
  for (const char* line : lines) text += std::string(line) + lineEnd;
  return text;
}

class UldRecorderTest : public ::testing::Test {
 protected:
  // Binary mode keeps the line ends as given. The stream is a temporary that closes at the end of
  // its statement, so the bytes are on disk before the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  test::TempFolder folder;
  TUldRecorder recorder;
};

TEST_F(UldRecorderTest, ATreeIsJournalledAndSavedAsADocumentThatReadsBack) {
  // The order of the calls below fixes the indexes checked in the journal, so a call added before
  // the item position shifts them.
  auto luminaire = recorder.NewLuminaire();
  luminaire->SetManufacturer("QUENLUX");
  luminaire->SetLuminaireName(1040, "Zo 50 & <sospensione>");
  luminaire->SetLuminaireName(1033, "Zo 50 suspended");
  luminaire->SetLuminaireId(-17);
  luminaire->CallSlot(12, 1);
  auto body = recorder.NewDataItem();
  body->SetItemName("corpo");
  body->LoadModel(Write("body.m3d", "abc"));
  body->SetItemPosition({0.5, 0, 1.25});
  auto cable = recorder.NewDataItem();
  cable->SetItemName("cavo");
  body->AddChildItem(cable);
  auto light = recorder.NewLightEmittingObject();
  light->SetObjectName("LED1");
  light->LoadPhotometry(Write("zo.ldt", SmallRecordedLdt()));
  auto lamps = light->GetLampSet(0);
  lamps->SetLampCount(1);
  lamps->SetLampFlux(3400);
  lamps->SetSpectrum({450, 550}, {0.9, 1});
  body->AddLightObject(light);
  luminaire->AddDataItem(body);
  luminaire->SetManufacturer("QUENLUX SPA");  // replaces, keeps its place
  recorder.AttachLuminaire(luminaire);

  EXPECT_EQ(recorder.Journal().front(), "creator.NewLuminaire(luminaire1)");
  // Each call leaves one entry, counted from zero: the creation is 0, the manufacturer 1, and the
  // Italian name 2.
  EXPECT_EQ(recorder.Journal()[2], "luminaire1.SetLuminaireName(1040, \"Zo 50 & <sospensione>\")");
  // Entries 3 to 8 are the second name, the id, the slot call, the new item, its name and its
  // model.
  EXPECT_EQ(recorder.Journal()[9], "dataItem1.SetItemPosition((0.5 0 1.25))");
  EXPECT_EQ(recorder.Journal().back(), "creator.AttachLuminaire(luminaire1)");

  const std::string document = recorder.Document();
  EXPECT_EQ(recorder.Document(), document) << "the document is deterministic";
  pugi::xml_document read;
  // The remaining checks go through an independent XML parser, which also turns the escaped & and
  // < back into plain text.
  ASSERT_TRUE(read.load_string(document.c_str()));
  const pugi::xml_node root = read.child("uld");
  EXPECT_STREQ(root.attribute("format").value(), "zo-uld");
  const pugi::xml_node lum = root.child("luminaire");
  const pugi::xml_node first = lum.child("property");
  EXPECT_STREQ(first.attribute("name").value(), "Manufacturer");
  EXPECT_STREQ(first.text().get(), "QUENLUX SPA");
  // The second manufacturer call overwrote the first property instead of adding one at the end, so
  // the Italian name still comes directly after it.
  EXPECT_STREQ(first.next_sibling().text().get(), "Zo 50 & <sospensione>");
  EXPECT_EQ(first.next_sibling().attribute("lcid").as_int(), 1040);
  const pugi::xml_node item = lum.child("dataItem");
  EXPECT_EQ(item.attribute("number").as_int(), 1);
  EXPECT_STREQ(item.child("model").text().get(), "YWJj");  // base64 of "abc"
  // The cable sits inside the body's element because it was added as a child. Its name is its only
  // property.
  EXPECT_STREQ(item.child("dataItem").child("property").text().get(), "cavo");
  const pugi::xml_node photometry = item.child("light").child("photometry");
  EXPECT_STREQ(photometry.attribute("luminaire").value(), "Zo 50 opal");
  EXPECT_STREQ(photometry.attribute("flux").value(), "3400");
  // XML reads line ends back as LF.
  EXPECT_EQ(std::string(photometry.text().get()).substr(0, 10), "Zo demo\n1\n");
  const pugi::xml_node lampSet = item.child("light").child("lampSet");
  EXPECT_STREQ(lampSet.find_child_by_attribute("property", "name", "SpectrumValues").text().get(), "0.9 1");
  // The document carries the journal too, with one child element for each entry.
  EXPECT_EQ(std::distance(root.child("journal").children().begin(), root.child("journal").children().end()),
            static_cast<std::ptrdiff_t>(recorder.Journal().size()));

  const std::string path = (folder.path() / "zo.uld").string();
  recorder.SaveULD(path);
  std::ifstream saved(path, std::ios::binary);
  // Read in binary, so the saved file must match the document byte for byte, line ends included.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), document);
}

TEST_F(UldRecorderTest, FilesAreTakenInWhenLoadedAndMissingOrMalformedOnesFail) {
  auto item = recorder.NewDataItem();
  const std::string model = Write("part.m3d", "first");
  item->LoadModel(model);
  // Overwriting the file after the load shows that its bytes were taken at LoadModel and not when
  // the document is built.
  Write("part.m3d", "changed later");
  auto luminaire = recorder.NewLuminaire();
  luminaire->AddDataItem(item);
  recorder.AttachLuminaire(luminaire);
  EXPECT_NE(recorder.Document().find("Zmlyc3Q="), std::string::npos);  // "first"

  EXPECT_THROW(item->LoadModel((folder.path() / "missing.m3d").string()), TUldError);
  // An empty model file fails like a missing one, although it can be opened.
  EXPECT_THROW(item->LoadModel(Write("empty.m3d", "")), TUldError);

  auto light = recorder.NewLightEmittingObject();
  EXPECT_NO_THROW(light->LoadPhotometry(Write("lf.ldt", SmallRecordedLdt("\n"))));
  const std::string whole = SmallRecordedLdt();
  // Removing six characters takes "1\r\n0\r\n" off the end, which leaves "225." as the last line
  // and one intensity too few. Skipping twelve passes over "Zo demo\r\n" (9) and "1\r\n" (3), so
  // the 7 replaces the type.
  const std::string cases[] = {
      whole.substr(0, whole.size() - 6),              // the last intensity cut off
      "Zo demo\r\n7\r\n" + whole.substr(12),          // a luminaire type outside 0..3
      whole.substr(0, whole.find("318.3")) + "x\r\n225.1\r\n0\r\n",  // a word where a number belongs
      "",
  };
  for (const std::string& bytes : cases) {
    // A try block instead of EXPECT_THROW, because the message is checked as well. ADD_FAILURE
    // does not throw, so an accepted file is reported and the loop goes on to the next.
    try {
      light->LoadPhotometry(Write("bad.ldt", bytes));
      ADD_FAILURE() << "accepted:\n" << bytes;
    } catch (const TUldError& error) {
      EXPECT_NE(std::string(error.what()).find("malformed"), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(light->LoadPhotometry((folder.path() / "missing.ldt").string()), TUldError);
}

TEST_F(UldRecorderTest, DeliveryNeedsALuminaireAndDIALuxAnswersOnlyWhenTold) {
  // Both ways of delivery need an attached luminaire, and the refused save must not create a file.
  EXPECT_THROW(recorder.SendToProject(), TUldError);
  EXPECT_THROW(recorder.SaveULD((folder.path() / "none.uld").string()), TUldError);
  EXPECT_FALSE(fs::exists(folder.path() / "none.uld"));
  // A luminaire without any content is enough to be attached, so the next failure comes from
  // DIALux alone.
  recorder.AttachLuminaire(recorder.NewLuminaire());
  try {
    recorder.SendToProject();
    ADD_FAILURE() << "sent without DIALux";
  } catch (const TUldError& error) {
    EXPECT_STREQ(error.what(), "DIALux is not available on this system");
  }
  // Once a status is set, sending returns that number instead of throwing.
  recorder.SetSendStatus(3);
  EXPECT_EQ(recorder.SendToProject(), 3);
  EXPECT_THROW(recorder.SaveULD((folder.path() / "no-such-folder" / "a.uld").string()), TUldError);
}

TEST_F(UldRecorderTest, ATreeCannotHoldItselfAndALightHasOneLampSet) {
  auto outer = recorder.NewDataItem();
  auto inner = recorder.NewDataItem();
  outer->AddChildItem(inner);
  // The outer item already holds the inner one, so this would close a ring. The next line is the
  // shortest ring, an item within itself.
  EXPECT_THROW(inner->AddChildItem(outer), TUldError);
  EXPECT_THROW(outer->AddChildItem(outer), TUldError);
  TUldRecorder other;
  EXPECT_NO_THROW(outer->AddChildItem(other.NewDataItem()));  // same component kind, another creator
  auto light = recorder.NewLightEmittingObject();
  EXPECT_THROW(light->GetLampSet(1), TUldError);
  // Asking again gives the same object, so values set through one call are seen through the next.
  EXPECT_EQ(light->GetLampSet(0), light->GetLampSet(0));
  // Two wavelengths with one value: the two lists must have the same length.
  EXPECT_THROW(light->GetLampSet(0)->SetSpectrum({400, 500}, {1}), TUldError);
}

}  // namespace
}  // namespace zo
