/*
 * Reads typed members so that a caller can fill a struct with defaults first and pass its fields
 * in. Each reader returns silently when the member is absent and writes the field only after the
 * value has passed its check; the failures all go through Bad, and none of them stops the caller.
 */
#include "nib/asset_reader.h"

#include <cmath>
#include <limits>

#include "platform/util/log.h"

namespace Nib::AssetReader {

void Bad(const std::string& where, const char* name, const char* what) {
  // The empty name is for a fault in the element that `where` already names, such as a list entry.
  // name is dereferenced, so it must not be null.
  if (*name == '\0') {
    platform::Log::Error("Nib", "{} {}; defaults used", where, what);
  } else {
    platform::Log::Error("Nib", "{}: member '{}' {}; its default is kept", where, name, what);
  }
}

void Bool(const platform::JsonNode& object, const char* name, bool& out, const std::string& where) {
  auto node = object[name];
  if (!node.Exists()) return;
  if (node.IsBool()) {
    out = node.AsBool();
  } else {
    Bad(where, name, "is not a boolean");
  }
}

void Int(const platform::JsonNode& object, const char* name, int& out, const std::string& where) {
  auto node = object[name];
  if (!node.Exists()) return;
  double v = node.AsDouble();
  // The range is tested on the double because casting one outside int's range is undefined. 3.0 is
  // stored as 3; 2.5 and 3e9 are reported and leave out as it was.
  if (node.IsNumber() && std::trunc(v) == v && v >= std::numeric_limits<int>::min() &&
      v <= std::numeric_limits<int>::max()) {
    out = static_cast<int>(v);
  } else {
    Bad(where, name, "is not an integer");
  }
}

void Float(const platform::JsonNode& object, const char* name, float& out, const std::string& where) {
  auto node = object[name];
  if (!node.Exists()) return;
  // Tests the float that will be stored, so an infinity or NaN never reaches the field.
  if (node.IsNumber() && std::isfinite(node.AsFloat())) {
    out = node.AsFloat();
  } else {
    Bad(where, name, "is not a number");
  }
}

void String(const platform::JsonNode& object, const char* name, std::string& out, const std::string& where) {
  auto node = object[name];
  if (!node.Exists()) return;
  if (node.IsString()) {
    out = node.AsString();
  } else {
    Bad(where, name, "is not a string");
  }
}

}  // namespace Nib::AssetReader
