#pragma once
// The data classes of the configurator web service, named as the service
// names its XML elements. A string field is optional: it is written, and
// read back, only when set (its "specified" flag); HasError is always there.

#include <vector>

#include "app/SoapTypes.h"

namespace zo {

struct ResponseMessage {
  bool HasError = false;
  TOptionalText ConfigId;
  TOptionalText ErrorMessage;
  TOptionalText XmlResponse;
  TOptionalText XmlRequest;
  TOptionalText LightBHV;
  TOptionalText AttachFiles;
  TOptionalText ParamDiagram;
  TOptionalText CalcoloK;
};

struct Parameter {
  TOptionalText Name_;  // "Name" on the wire
  TOptionalText Value;
};

struct RequestCode {
  TOptionalText Title;
  TOptionalText Code;
};

using ArrayOfParameter = std::vector<Parameter>;
using ArrayOfRequestCode = std::vector<RequestCode>;

}  // namespace zo
