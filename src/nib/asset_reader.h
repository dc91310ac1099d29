#pragma once
// Members of settings assets read into typed fields (internal to the audio manager): a member
// that is absent keeps the field's value, one of the wrong kind logs one error naming `where`
// and the member and keeps it too.
#include <string>

#include "platform/util/json.h"

namespace Nib::AssetReader {

void Bool(const platform::JsonNode& object, const char* name, bool& out, const std::string& where);
void Int(const platform::JsonNode& object, const char* name, int& out, const std::string& where);
void Float(const platform::JsonNode& object, const char* name, float& out, const std::string& where);
void String(const platform::JsonNode& object, const char* name, std::string& out, const std::string& where);
// Logs "<where>: member '<name>' <what>" as an error; with an empty name, "<where> <what>".
void Bad(const std::string& where, const char* name, const char* what);

}  // namespace Nib::AssetReader
