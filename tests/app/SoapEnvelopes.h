#pragma once
// Replies of a SOAP service as the loopback server sends them in the tests.

#include <string>

namespace zo::test {

inline std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         body + "</soap:Body></soap:Envelope>";
}

// The reply of an operation whose result holds the fields.
inline std::string Result(const std::string& operation, const std::string& fields) {
  return Envelope("<" + operation + "Response xmlns=\"http://tempuri.org/\"><" + operation + "Result>" + fields +
                  "</" + operation + "Result></" + operation + "Response>");
}

}  // namespace zo::test
