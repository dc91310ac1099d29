// The bytes of record files, both ways. Kept apart from the rest of the store (no engine, no
// threads, no files) so the fuzz target can drive the reader alone.
#include <nlohmann/json.hpp>

#include <exception>
#include <new>

#include "nib/cryptography.h"
#include "nib/file.h"
#include "nib/nrbf.h"
#include "nib/record_json.h"

namespace Nib {

std::optional<std::string> File::RecordBytes(const SerializableBase& record, const Device& device,
                                             std::string& error) {
  std::string json = record.ToJson();
  std::string bytes;
  if (device.encrypt) {
    auto text = Cryptography::Encrypt(json, device, &error);
    if (!text) return std::nullopt;
    if (text->size() > Nrbf::MAX_STRING_BYTES) {
      error = "the record is too long";
      return std::nullopt;
    }
    bytes = Nrbf::WriteString(*text);
  } else {
    bytes = std::move(json);
  }
  if (bytes.size() > MAX_FILE_BYTES) {
    error = "the record is longer than the store reads back";
    return std::nullopt;
  }
  return bytes;
}

namespace {

bool ReadRecordOrThrow(std::string_view bytes, const Device& device, SerializableBase& record, std::string& error,
                       RecordJson::Skipped& skipped) {
  std::string text;
  if (device.encrypt) {
    std::string why;
    auto base64 = Nrbf::ReadString(bytes, &why);
    if (!base64) {
      error = "not a serialized string (" + why + ")";
      return false;
    }
    auto plain = Cryptography::Decrypt(*base64, device, &why);
    if (!plain) {
      error = "cannot decrypt (" + why + ")";
      return false;
    }
    text = std::move(*plain);
  } else {
    text.assign(bytes);
  }
  nlohmann::json node;
  try {
    node = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The position only: the text may be garbage from a wrong key.
    error = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
    return false;
  } catch (const nlohmann::json::exception&) {
    // A number past the range of a double, and the like.
    error = "not valid JSON (a value out of range)";
    return false;
  }
  std::string why;
  if (!record.FromJson(node, why, skipped)) {
    error = why.starts_with('.') ? "JSON member " + why.substr(1) : "JSON record" + why;
    return false;
  }
  return true;
}

}  // namespace

bool File::ReadRecord(std::string_view bytes, const Device& device, SerializableBase& record, std::string& error,
                      RecordJson::Skipped* skipped) {
  RecordJson::Skipped ignored;
  try {
    return ReadRecordOrThrow(bytes, device, record, error, skipped ? *skipped : ignored);
  } catch (const std::bad_alloc&) {
    error = "out of memory while reading";
  } catch (const std::exception& e) {
    error = std::string("cannot read the record: ") + e.what();
  }
  return false;
}

}  // namespace Nib
