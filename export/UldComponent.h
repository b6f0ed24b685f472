#pragma once
// The luminaire-data component the DIALux export builds its luminaire
// through: a creator hands out the luminaire, its data items (3-D parts) and
// light-emitting objects, and delivers the finished luminaire as a .uld file
// or to the open lighting project. A failed call raises TUldError in the
// caller. Positions are in metres and angles in degrees, as (x, y, z).
//
// Some calls of the component have no name of their own; they are made
// through CallSlot with the slot number and its argument, if any.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zo {

using TUldVector = std::array<double, 3>;

// The adjustable rotation of a data item about one axis: whether it is on,
// its range, the step and the current value, in degrees.
struct TUldRotationParameters {
  bool Enabled = false;
  double Minimum = 0;
  double Maximum = 0;
  double Step = 1;
  double Value = 0;
};

class TUldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IUldLampSet {
 public:
  virtual ~IUldLampSet() = default;
  virtual void SetLampSetName(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetLampSetCaption(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetLampCount(std::int32_t count) = 0;
  virtual void SetLampFlux(double lumens) = 0;
  virtual void SetLampFactor(double factor) = 0;
  virtual void SetSystemPower(double watts) = 0;
  virtual void SetLampPower(double watts) = 0;
  virtual void SetEmergencyFactor(double factor) = 0;
  virtual void SetColourRendering(std::int32_t index) = 0;
  virtual void SetLampKind(std::int32_t kind) = 0;
  virtual void SetColourTemperature(std::int32_t kelvin) = 0;
  virtual void SetLampType(const std::string& text) = 0;
  virtual void SetLampBase(const std::string& text) = 0;
  virtual void SetSpectrum(const std::vector<double>& wavelengths, const std::vector<double>& values) = 0;
};

class IUldLightEmittingObject {
 public:
  virtual ~IUldLightEmittingObject() = default;
  virtual void SetObjectName(const std::string& text) = 0;
  virtual TUldVector GetObjectPosition() const = 0;
  virtual void SetObjectPosition(const TUldVector& metres) = 0;
  virtual TUldVector GetObjectRotation() const = 0;
  virtual void SetObjectRotation(const TUldVector& degrees) = 0;
  // Only lamp set 0 exists.
  virtual std::shared_ptr<IUldLampSet> GetLampSet(std::int32_t index) = 0;
  // Reads an EULUMDAT file; a missing or malformed file raises TUldError.
  virtual void LoadPhotometry(const std::string& path) = 0;
  virtual void CallSlot(int slot, std::optional<std::int32_t> argument) = 0;
};

class IUldDataItem {
 public:
  virtual ~IUldDataItem() = default;
  virtual void SetItemCaption(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetItemName(const std::string& text) = 0;
  virtual void AddLightObject(const std::shared_ptr<IUldLightEmittingObject>& object) = 0;
  virtual void AddEmergencyObject(const std::shared_ptr<IUldLightEmittingObject>& object) = 0;
  virtual void AddChildItem(const std::shared_ptr<IUldDataItem>& item) = 0;
  // Reads a 3-D model file; a missing or empty file raises TUldError.
  virtual void LoadModel(const std::string& path) = 0;
  virtual void EnableItemRotation(std::int32_t on) = 0;
  virtual TUldVector GetItemPosition() const = 0;
  virtual void SetItemPosition(const TUldVector& metres) = 0;
  virtual TUldVector GetItemRotation() const = 0;
  virtual void SetItemRotation(const TUldVector& degrees) = 0;
  virtual void SetRotationRangeX(const TUldRotationParameters& parameters) = 0;
  virtual void SetRotationRangeY(const TUldRotationParameters& parameters) = 0;
  virtual void SetRotationRangeZ(const TUldRotationParameters& parameters) = 0;
  virtual void CallSlot(int slot, std::optional<std::int32_t> argument) = 0;
};

class IUldLuminaire {
 public:
  virtual ~IUldLuminaire() = default;
  virtual void SetManufacturer(const std::string& text) = 0;
  virtual void SetCategory(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetLongText(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetLuminaireName(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetDescription(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetTenderText(std::int32_t lcid, const std::string& text) = 0;
  virtual void SetLuminaireId(std::int32_t id) = 0;
  virtual void SetDate(const std::string& text) = 0;
  virtual void SetMountingMask(std::int32_t mask) = 0;
  virtual void SetMountingOption(std::int32_t flag, double value) = 0;
  virtual void AddDataItem(const std::shared_ptr<IUldDataItem>& item) = 0;
  virtual void SetPicture(const std::string& path, std::int32_t kind) = 0;
  virtual void CallSlot(int slot, std::optional<std::int32_t> argument) = 0;
};

class IUldCreator {
 public:
  virtual ~IUldCreator() = default;
  virtual std::shared_ptr<IUldLuminaire> NewLuminaire() = 0;
  virtual std::shared_ptr<IUldDataItem> NewDataItem() = 0;
  virtual std::shared_ptr<IUldLightEmittingObject> NewLightEmittingObject() = 0;
  // The luminaire that SaveULD and SendToProject deliver.
  virtual void AttachLuminaire(const std::shared_ptr<IUldLuminaire>& luminaire) = 0;
  virtual void SaveULD(const std::string& path) = 0;
  // The project's answer, 2 to 7.
  virtual std::int32_t SendToProject() = 0;
};

}  // namespace zo
