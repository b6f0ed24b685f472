#pragma once
// The luminaire-data component as this system has it. DIALux does not exist
// on Linux, so the component records what the export builds: every call as a
// line of a journal, in order, and the object tree the calls make. SaveULD
// writes the attached luminaire's tree as an XML document of our own format;
// SendToProject answers the status a caller set and otherwise fails with
// "DIALux is not available on this system".
//
// The .uld document (UTF-8):
//   <uld format="zo-uld" version="1">
//     <luminaire number="1">
//       <property name="Manufacturer">QUENLUX</property>
//       <property name="LuminaireName" lcid="1040">...</property>
//       <dataItem number="1">
//         <property .../>  <model file="NAME.m3d" bytes="N">base64 of the file</model>
//         <light number="1">
//           <property .../>
//           <photometry file="NAME.LDT" luminaire="..." flux="...">the file's text</photometry>
//           <lampSet><property .../></lampSet>
//         </light>
//         <emergency number="2">...</emergency>
//         <dataItem number="2">...</dataItem>
//       </dataItem>
//     </luminaire>
//     <journal><call>luminaire1.SetManufacturer("QUENLUX")</call>...</journal>
//   </uld>
// Properties keep the order in which they were first set; a later call
// replaces the value. Children keep the order in which they were added.
// Objects are numbered by kind in the order they were made.

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "export/UldComponent.h"

namespace zo {

class TUldRecorder final : public IUldCreator {
 public:
  TUldRecorder();

  std::shared_ptr<IUldLuminaire> NewLuminaire() override;
  std::shared_ptr<IUldDataItem> NewDataItem() override;
  std::shared_ptr<IUldLightEmittingObject> NewLightEmittingObject() override;
  void AttachLuminaire(const std::shared_ptr<IUldLuminaire>& luminaire) override;
  // Writes through a temporary file renamed over the target.
  void SaveULD(const std::string& path) override;
  std::int32_t SendToProject() override;

  // The answer of SendToProject; nullopt, the default, fails the call.
  void SetSendStatus(std::optional<std::int32_t> status);
  // Why the last SaveULD wrote no file (a full disk, a folder that takes no
  // file); empty when it wrote one or none was asked.
  std::error_code SaveError() const;
  const std::vector<std::string>& Journal() const;
  // The document SaveULD writes; TUldError without an attached luminaire.
  std::string Document() const;

  struct TState;

 private:
  std::shared_ptr<TState> state_;
};

}  // namespace zo
