#pragma once
// The data-set error: refusals of tables and queries (a closed data set, a
// missing field, "Record locked in another session" ...). The message starts
// with the name of the data set that raised it, as "NAME: text".

#include <stdexcept>
#include <string>

namespace zo {

class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zo
