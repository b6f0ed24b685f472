/*
 * Records the calls made on a luminaire and its parts instead of passing them to DIALux. Each
 * object handed out wraps a node and shares one state with the creator; a setter adds a line to
 * the journal and stores its value in the node, while the Add calls link nodes into a tree.
 * AttachLuminaire chooses the root, from which Document writes the tree and the journal as XML for
 * SaveULD. Without an attached luminaire, Document, SaveULD and SendToProject raise TUldError.
 */
#include "export/UldRecorder.h"

#include <openssl/evp.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "export/EulumdatReader.h"
#include "platform/Cp1252.h"
#include "platform/ReplaceFileContents.h"

namespace zo {

// The node types have linkage of their own: the recorder's state, a member
// type, holds them.
struct TUldProperty {
  std::string Name;
  // Unset for a text without a language; the document then leaves out the "lcid" attribute.
  std::optional<std::int32_t> Lcid;
  std::string Value;
};

// A file taken in when it was loaded, so a later change of the file does not
// change the luminaire.
struct TUldAttachment {
  // The name without its folder.
  std::string FileName;
  // Text that fits into XML: Base64 for a model, UTF-8 for photometry.
  std::string Content;
  // Name and value pairs, written as attributes next to the file name.
  std::vector<std::pair<std::string, std::string>> Facts;
};

// Nodes are shared by pointer, so a change made to a part after it was added still reaches the
// document. A part added to two parents is written under both.
struct TUldNode {
  std::string Kind;
  int Number = 0;
  std::vector<TUldProperty> Properties;
  std::vector<std::pair<std::string, std::shared_ptr<TUldNode>>> Children;
  std::shared_ptr<TUldNode> LampSet;
  std::optional<TUldAttachment> Model;
  std::optional<TUldAttachment> Photometry;

  // Names the object in the journal, such as "dataItem2".
  std::string Label() const { return Kind + std::to_string(Number); }

  // Name and language together are the key: a text set for lcid 1 and for lcid 2 gives two
  // entries, while a second text for lcid 1 replaces the first in its old place. The document so
  // shows the last value, and the journal shows each call.
  void Set(const std::string& name, std::optional<std::int32_t> lcid, const std::string& value) {
    for (TUldProperty& property : Properties)
      if (property.Name == name && property.Lcid == lcid) {
        property.Value = value;
        return;
      }
    Properties.push_back({name, lcid, value});
  }

  // Searches depth first and counts the node itself. It ends because AddChildItem refuses links
  // that would close a circle.
  bool Contains(const TUldNode* node) const {
    if (node == this) return true;
    for (const auto& child : Children)
      if (child.second->Contains(node)) return true;
    return false;
  }
};

namespace {

// std::to_chars gives the shortest text that reads back as the same double, with a point whatever
// the locale: 20 becomes "20" and 0.5 becomes "0.5". The longest such text has 24 characters, so
// the buffer suffices and the result needs no error check.
std::string NumberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Escaped so that the closing quote of a journal argument stays recognisable: a"b is written
    // as "a\"b".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string VectorText(const TUldVector& v) { return NumberText(v[0]) + " " + NumberText(v[1]) + " " + NumberText(v[2]); }

std::string ListText(const std::vector<double>& values) {
  std::string text;
  // The space goes in only once there is text, so {1, 2.5} gives "1 2.5" and an empty list gives
  // an empty text.
  for (double value : values) text += (text.empty() ? "" : " ") + NumberText(value);
  return text;
}

std::string ReadWholeFile(const std::string& path, const char* what) {
  // Binary mode keeps line ends and the size of the file unchanged on every platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TUldError("cannot read the " + std::string(what) + " file");
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reaching the end is normal and does not set bad(); a read error does, and must not pass as a
  // short file.
  if (in.bad()) throw TUldError("cannot read the " + std::string(what) + " file");
  return content;
}

std::string FileNameOf(const std::string& path) {
  // Takes either separator, so "C:\x\a.ldt" also gives "a.ldt" where "/" is the platform's own.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Base64(const std::string& bytes) {
  // Four characters for each started group of three bytes, plus one for the zero that
  // EVP_EncodeBlock appends. Five bytes need 4 * 2 + 1 = 9.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // The returned length leaves out the closing zero, which is cut off here: 9 becomes 8 for five
  // bytes.
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

// Held through shared pointers by the recorder and by each object it made, so these objects can
// still record after the recorder itself is gone.
struct TUldRecorder::TState {
  std::vector<std::string> Journal;
  // The last number given out for each kind of node.
  std::map<std::string, int> Made;
  std::shared_ptr<TUldNode> Attached;
  // The answer SendToProject gives; while unset, sending raises TUldError.
  std::optional<std::int32_t> SendStatus;
  // The outcome of the last write by SaveULD, cleared by a write that succeeds.
  std::error_code SaveError;

  std::shared_ptr<TUldNode> NewNode(const std::string& kind) {
    auto node = std::make_shared<TUldNode>();
    node->Kind = kind;
    // A new key starts at 0, so the first object of a kind is number 1. Kinds count separately:
    // "light1" and "dataItem1" can exist side by side.
    node->Number = ++Made[kind];
    return node;
  }

  // The arguments arrive as finished text, quoted or bracketed by the caller, and are only joined
  // here: "light1", "GetLampSet" and "0" give light1.GetLampSet(0).
  void Record(const std::string& object, const std::string& call, std::initializer_list<std::string> arguments) {
    std::string line = object + "." + call + "(";
    bool first = true;
    for (const std::string& argument : arguments) {
      line += (first ? "" : ", ") + argument;
      first = false;
    }
    Journal.push_back(line + ")");
  }
};

namespace {

using TState = TUldRecorder::TState;

// What every recorded object shares: its node of the tree and the journal.
class TRecordedObject {
 public:
  TRecordedObject(std::shared_ptr<TState> state, std::shared_ptr<TUldNode> node)
      : state_(std::move(state)), node_(std::move(node)) {}
  const std::shared_ptr<TUldNode>& Node() const { return node_; }

 protected:
  void Record(const std::string& call, std::initializer_list<std::string> arguments) {
    state_->Record(node_->Label(), call, arguments);
  }
  void SetText(const std::string& call, const std::string& property, const std::string& text) {
    Record(call, {Quoted(text)});
    node_->Set(property, std::nullopt, text);
  }
  void SetText(const std::string& call, const std::string& property, std::int32_t lcid, const std::string& text) {
    Record(call, {std::to_string(lcid), Quoted(text)});
    node_->Set(property, lcid, text);
  }
  // Whole numbers come through here as well; a double holds every 32-bit integer exactly, so 3000
  // is still written as "3000".
  void SetNumber(const std::string& call, const std::string& property, double value) {
    Record(call, {NumberText(value)});
    node_->Set(property, std::nullopt, NumberText(value));
  }
  // Records a position or rotation and gives it back for the object to keep.
  TUldVector SetVector(const std::string& call, const std::string& property, const TUldVector& value) {
    // The brackets make the three numbers one argument in the journal, as in (0 0 1.5); the
    // property holds them without brackets.
    Record(call, {"(" + VectorText(value) + ")"});
    node_->Set(property, std::nullopt, VectorText(value));
    return value;
  }
  void Slot(int slot, std::optional<std::int32_t> argument) {
    if (argument) {
      Record("Slot" + std::to_string(slot), {std::to_string(*argument)});
    } else {
      Record("Slot" + std::to_string(slot), {});
    }
    // A call without an argument leaves an empty value, so the document still shows that the slot
    // was called. Another call of the same slot replaces the value.
    node_->Set("Slot" + std::to_string(slot), std::nullopt, argument ? std::to_string(*argument) : std::string());
  }

  std::shared_ptr<TState> state_;
  std::shared_ptr<TUldNode> node_;
};

// Leads from the interface pointer a caller passes back to the node behind it. A null pointer
// fails the cast just as an object of another class does, and both raise TUldError. The reference
// points into the object and must not outlive it.
template <typename TRecorded, typename TInterface>
const std::shared_ptr<TUldNode>& NodeOf(const std::shared_ptr<TInterface>& object) {
  const auto* recorded = dynamic_cast<const TRecorded*>(object.get());
  if (recorded == nullptr) throw TUldError("the object does not belong to this component");
  return recorded->Node();
}

class TRecordedLampSet final : public IUldLampSet, public TRecordedObject {
 public:
  using TRecordedObject::TRecordedObject;
  void SetLampSetName(std::int32_t lcid, const std::string& text) override {
    SetText("SetLampSetName", "LampSetName", lcid, text);
  }
  void SetLampSetCaption(std::int32_t lcid, const std::string& text) override {
    SetText("SetLampSetCaption", "LampSetCaption", lcid, text);
  }
  void SetLampCount(std::int32_t count) override { SetNumber("SetLampCount", "LampCount", count); }
  void SetLampFlux(double lumens) override { SetNumber("SetLampFlux", "LampFlux", lumens); }
  void SetLampFactor(double factor) override { SetNumber("SetLampFactor", "LampFactor", factor); }
  void SetSystemPower(double watts) override { SetNumber("SetSystemPower", "SystemPower", watts); }
  void SetLampPower(double watts) override { SetNumber("SetLampPower", "LampPower", watts); }
  void SetEmergencyFactor(double factor) override { SetNumber("SetEmergencyFactor", "EmergencyFactor", factor); }
  void SetColourRendering(std::int32_t index) override { SetNumber("SetColourRendering", "ColourRendering", index); }
  void SetLampKind(std::int32_t kind) override { SetNumber("SetLampKind", "LampKind", kind); }
  void SetColourTemperature(std::int32_t kelvin) override {
    SetNumber("SetColourTemperature", "ColourTemperature", kelvin);
  }
  void SetLampType(const std::string& text) override { SetText("SetLampType", "LampType", text); }
  void SetLampBase(const std::string& text) override { SetText("SetLampBase", "LampBase", text); }
  void SetSpectrum(const std::vector<double>& wavelengths, const std::vector<double>& values) override {
    // Tested before anything is recorded, so a refused spectrum leaves neither a journal line nor
    // half of its two properties.
    if (wavelengths.size() != values.size()) throw TUldError("a spectrum needs one value per wavelength");
    Record("SetSpectrum", {"(" + ListText(wavelengths) + ")", "(" + ListText(values) + ")"});
    node_->Set("SpectrumWavelengths", std::nullopt, ListText(wavelengths));
    node_->Set("SpectrumValues", std::nullopt, ListText(values));
  }
};

class TRecordedLight final : public IUldLightEmittingObject, public TRecordedObject {
 public:
  using TRecordedObject::TRecordedObject;
  void SetObjectName(const std::string& text) override { SetText("SetObjectName", "ObjectName", text); }
  TUldVector GetObjectPosition() const override { return position_; }
  void SetObjectPosition(const TUldVector& metres) override {
    position_ = SetVector("SetObjectPosition", "ObjectPosition", metres);
  }
  TUldVector GetObjectRotation() const override { return rotation_; }
  void SetObjectRotation(const TUldVector& degrees) override {
    rotation_ = SetVector("SetObjectRotation", "ObjectRotation", degrees);
  }
  std::shared_ptr<IUldLampSet> GetLampSet(std::int32_t index) override {
    // Recorded before the test, so a request for a set other than 0 shows in the journal although
    // it fails.
    Record("GetLampSet", {std::to_string(index)});
    if (index != 0) throw TUldError("no lamp set " + std::to_string(index));
    // Made at the first request and kept, so later calls add to the same set. It takes the light's
    // number instead of one from the counters: light3 has lampSet3. A light never asked for its
    // set has none in the document.
    if (!lampSet_) {
      auto node = std::make_shared<TUldNode>();
      node->Kind = "lampSet";
      node->Number = node_->Number;
      node_->LampSet = node;
      lampSet_ = std::make_shared<TRecordedLampSet>(state_, node);
    }
    return lampSet_;
  }
  void LoadPhotometry(const std::string& path) override {
    // The attempt is recorded before the file is read. When reading or parsing fails, the journal
    // has the line and the node keeps the photometry it had.
    Record("LoadPhotometry", {Quoted(path)});
    const std::string bytes = ReadWholeFile(path, "photometry");
    TEulumdatFile file;
    // The reader's own error is turned into TUldError, the one type the component promises its
    // callers.
    try {
      file = ReadEulumdat(bytes);
    } catch (const TEulumdatError& error) {
      throw TUldError("the photometry file is malformed: " + std::string(error.what()));
    }
    // The file is parsed as the bytes it came in; only the stored text is converted, since the
    // document is written as UTF-8. The flux fact is that of the first lamp set.
    node_->Photometry = TUldAttachment{FileNameOf(path), Cp1252ToUtf8(bytes),
                                    {{"luminaire", Cp1252ToUtf8(file.LuminaireName)},
                                     {"flux", NumberText(file.LampSets.front().TotalFlux)}}};
  }
  void CallSlot(int slot, std::optional<std::int32_t> argument) override { Slot(slot, argument); }

 private:
  // Kept as numbers next to the node's text, so the getters need not parse it; zero until set.
  TUldVector position_{};
  TUldVector rotation_{};
  std::shared_ptr<TRecordedLampSet> lampSet_;
};

class TRecordedDataItem final : public IUldDataItem, public TRecordedObject {
 public:
  using TRecordedObject::TRecordedObject;
  void SetItemCaption(std::int32_t lcid, const std::string& text) override {
    SetText("SetItemCaption", "ItemCaption", lcid, text);
  }
  void SetItemName(const std::string& text) override { SetText("SetItemName", "ItemName", text); }
  void AddLightObject(const std::shared_ptr<IUldLightEmittingObject>& object) override { AddLight("light", object); }
  void AddEmergencyObject(const std::shared_ptr<IUldLightEmittingObject>& object) override {
    AddLight("emergency", object);
  }
  void AddChildItem(const std::shared_ptr<IUldDataItem>& item) override {
    const std::shared_ptr<TUldNode>& child = NodeOf<TRecordedDataItem>(item);
    // The search goes down from the child: with dataItem2 already under dataItem1, adding
    // dataItem1 to dataItem2 finds dataItem2 below it and is refused. An item added to itself is
    // found at once. The journal keeps the refused call, but the tree does not change.
    Record("AddChildItem", {child->Label()});
    // A tree: an item inside itself would have no end.
    if (child->Contains(node_.get())) throw TUldError("a data item cannot contain itself");
    node_->Children.emplace_back("dataItem", child);
  }
  void LoadModel(const std::string& path) override {
    Record("LoadModel", {Quoted(path)});
    const std::string bytes = ReadWholeFile(path, "model");
    // An empty file opens and reads without an error, so it has to be refused separately.
    if (bytes.empty()) throw TUldError("the model file is empty");
    // The "bytes" fact is the size before encoding: 5 for a model whose Base64 text has 8
    // characters.
    node_->Model = TUldAttachment{FileNameOf(path), Base64(bytes), {{"bytes", std::to_string(bytes.size())}}};
  }
  void EnableItemRotation(std::int32_t on) override { SetNumber("EnableItemRotation", "ItemRotationEnabled", on); }
  TUldVector GetItemPosition() const override { return position_; }
  void SetItemPosition(const TUldVector& metres) override {
    position_ = SetVector("SetItemPosition", "ItemPosition", metres);
  }
  TUldVector GetItemRotation() const override { return rotation_; }
  void SetItemRotation(const TUldVector& degrees) override {
    rotation_ = SetVector("SetItemRotation", "ItemRotation", degrees);
  }
  void SetRotationRangeX(const TUldRotationParameters& parameters) override { Range("X", parameters); }
  void SetRotationRangeY(const TUldRotationParameters& parameters) override { Range("Y", parameters); }
  void SetRotationRangeZ(const TUldRotationParameters& parameters) override { Range("Z", parameters); }
  void CallSlot(int slot, std::optional<std::int32_t> argument) override { Slot(slot, argument); }

 private:
  // The role becomes the element name in the document and is all that tells an emergency light
  // from a normal one there; in the journal both have labels such as "light1", and the call name
  // makes the difference.
  void AddLight(const std::string& role, const std::shared_ptr<IUldLightEmittingObject>& object) {
    const std::shared_ptr<TUldNode>& light = NodeOf<TRecordedLight>(object);
    Record(role == "light" ? "AddLightObject" : "AddEmergencyObject", {light->Label()});
    node_->Children.emplace_back(role, light);
  }
  void Range(const std::string& axis, const TUldRotationParameters& p) {
    const std::string enabled = p.Enabled ? "true" : "false";
    Record("SetRotationRange" + axis, {enabled, NumberText(p.Minimum), NumberText(p.Maximum), NumberText(p.Step), NumberText(p.Value)});
    // One property for the whole range, in the order enabled, minimum, maximum, step, value: "true
    // -90 90 1 0". A later call replaces all five together.
    node_->Set("RotationRange" + axis, std::nullopt,
               enabled + " " + NumberText(p.Minimum) + " " + NumberText(p.Maximum) + " " + NumberText(p.Step) + " " +
                   NumberText(p.Value));
  }

  TUldVector position_{};
  TUldVector rotation_{};
};

class TRecordedLuminaire final : public IUldLuminaire, public TRecordedObject {
 public:
  using TRecordedObject::TRecordedObject;
  void SetManufacturer(const std::string& text) override { SetText("SetManufacturer", "Manufacturer", text); }
  void SetCategory(std::int32_t lcid, const std::string& text) override {
    SetText("SetCategory", "Category", lcid, text);
  }
  void SetLongText(std::int32_t lcid, const std::string& text) override {
    SetText("SetLongText", "LongText", lcid, text);
  }
  void SetLuminaireName(std::int32_t lcid, const std::string& text) override {
    SetText("SetLuminaireName", "LuminaireName", lcid, text);
  }
  void SetDescription(std::int32_t lcid, const std::string& text) override {
    SetText("SetDescription", "Description", lcid, text);
  }
  void SetTenderText(std::int32_t lcid, const std::string& text) override {
    SetText("SetTenderText", "TenderText", lcid, text);
  }
  void SetLuminaireId(std::int32_t id) override { SetNumber("SetLuminaireId", "LuminaireId", id); }
  void SetDate(const std::string& text) override { SetText("SetDate", "Date", text); }
  void SetMountingMask(std::int32_t mask) override { SetNumber("SetMountingMask", "MountingMask", mask); }
  void SetMountingOption(std::int32_t flag, double value) override {
    Record("SetMountingOption", {std::to_string(flag), NumberText(value)});
    // The flag is part of the name, so options do not overwrite each other: flag 4 with 0.5 sets
    // "MountingOption4" to "0.5".
    node_->Set("MountingOption" + std::to_string(flag), std::nullopt, NumberText(value));
  }
  void AddDataItem(const std::shared_ptr<IUldDataItem>& item) override {
    const std::shared_ptr<TUldNode>& child = NodeOf<TRecordedDataItem>(item);
    Record("AddDataItem", {child->Label()});
    // No search for a circle is needed, as a luminaire cannot be added to a data item.
    node_->Children.emplace_back("dataItem", child);
  }
  void SetPicture(const std::string& path, std::int32_t kind) override {
    Record("SetPicture", {Quoted(path), std::to_string(kind)});
    // The picture's path is stored, not its content, and the kind appears in the journal only. A
    // second picture replaces the first whatever its kind.
    node_->Set("Picture", std::nullopt, path);
  }
  void CallSlot(int slot, std::optional<std::int32_t> argument) override { Slot(slot, argument); }
};

// Writes a node and then, by recursion, all below it: properties, attachments, lamp set, children
// in the order they were added. The element name is the role under the parent, which can differ
// from the node's kind, as "emergency" does for a light.
void WriteNode(pugi::xml_node parent, const std::string& element, const TUldNode& node) {
  pugi::xml_node xml = parent.append_child(element.c_str());
  // A lamp set's number is that of the light around it and would say nothing new.
  if (element != "lampSet") xml.append_attribute("number") = node.Number;
  for (const TUldProperty& property : node.Properties) {
    pugi::xml_node child = xml.append_child("property");
    child.append_attribute("name") = property.Name.c_str();
    if (property.Lcid) child.append_attribute("lcid") = *property.Lcid;
    child.text() = property.Value.c_str();
  }
  // The pairs hold pointers to the optionals, so large file contents are not copied; hence
  // *attachment is the optional and one more step reaches the file.
  for (const auto& [name, attachment] : {std::pair{"model", &node.Model}, std::pair{"photometry", &node.Photometry}}) {
    if (!*attachment) continue;
    pugi::xml_node child = xml.append_child(name);
    child.append_attribute("file") = (*attachment)->FileName.c_str();
    for (const auto& [fact, value] : (*attachment)->Facts) child.append_attribute(fact.c_str()) = value.c_str();
    child.text() = (*attachment)->Content.c_str();
  }
  if (node.LampSet) WriteNode(xml, "lampSet", *node.LampSet);
  for (const auto& [role, child] : node.Children) WriteNode(xml, role, *child);
}

}  // namespace

TUldRecorder::TUldRecorder() : state_(std::make_shared<TState>()) {}

std::shared_ptr<IUldLuminaire> TUldRecorder::NewLuminaire() {
  auto luminaire = std::make_shared<TRecordedLuminaire>(state_, state_->NewNode("luminaire"));
  // The new label is the argument, as in creator.NewLuminaire(luminaire1), so the journal shows
  // where each numbered object came from.
  state_->Record("creator", "NewLuminaire", {luminaire->Node()->Label()});
  return luminaire;
}

std::shared_ptr<IUldDataItem> TUldRecorder::NewDataItem() {
  auto item = std::make_shared<TRecordedDataItem>(state_, state_->NewNode("dataItem"));
  state_->Record("creator", "NewDataItem", {item->Node()->Label()});
  return item;
}

std::shared_ptr<IUldLightEmittingObject> TUldRecorder::NewLightEmittingObject() {
  auto light = std::make_shared<TRecordedLight>(state_, state_->NewNode("light"));
  state_->Record("creator", "NewLightEmittingObject", {light->Node()->Label()});
  return light;
}

void TUldRecorder::AttachLuminaire(const std::shared_ptr<IUldLuminaire>& luminaire) {
  const std::shared_ptr<TUldNode>& node = NodeOf<TRecordedLuminaire>(luminaire);
  state_->Record("creator", "AttachLuminaire", {node->Label()});
  // Keeps the node and not the wrapper, so the tree stays whole when the caller lets go of its
  // objects. Changes made after attaching still count, and attaching another luminaire replaces
  // this one.
  state_->Attached = node;
}

// Built anew from the current state at each call, which changes nothing and can be repeated while
// the luminaire grows.
std::string TUldRecorder::Document() const {
  if (!state_->Attached) throw TUldError("no luminaire is attached");
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("uld");
  root.append_attribute("format") = "zo-uld";
  root.append_attribute("version") = 1;
  WriteNode(root, "luminaire", *state_->Attached);
  pugi::xml_node journal = root.append_child("journal");
  // Holds the calls on all objects of this recorder, including parts that were never added to the
  // attached luminaire.
  for (const std::string& line : state_->Journal) journal.append_child("call").text() = line.c_str();
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

void TUldRecorder::SaveULD(const std::string& path) {
  // Built completely before the file is touched: without a luminaire this raises TUldError, and an
  // existing file and the last SaveError stay as they were.
  const std::string document = Document();
  state_->SaveError = ReplaceFileContents(path, document, 0644, TFileMode::KeepExisting);
  if (state_->SaveError) throw TUldError("cannot write " + path + ": " + state_->SaveError.message());
  // Recorded after the document, which so holds no path of this machine.
  state_->Record("creator", "SaveULD", {Quoted(path)});
}

std::int32_t TUldRecorder::SendToProject() {
  // Recorded before the tests, so an attempt that fails is in the journal too. A missing luminaire
  // is reported ahead of a missing answer.
  state_->Record("creator", "SendToProject", {});
  if (!state_->Attached) throw TUldError("no luminaire is attached");
  if (!state_->SendStatus) throw TUldError("DIALux is not available on this system");
  return *state_->SendStatus;
}

// Sets the answer for all later sends; nullopt makes them fail again as on a system without
// DIALux.
void TUldRecorder::SetSendStatus(std::optional<std::int32_t> status) { state_->SendStatus = status; }

std::error_code TUldRecorder::SaveError() const { return state_->SaveError; }

// A reference to the live list: later calls on the recorded objects lengthen it, which can
// invalidate iterators the caller holds.
const std::vector<std::string>& TUldRecorder::Journal() const { return state_->Journal; }

}  // namespace zo
