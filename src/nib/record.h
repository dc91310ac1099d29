#pragma once
// What the file store knows of a record: its file path and its JSON form. Records derive from
// Serializable<T> (serializable.h), which fills these in from the record's NIB_FIELDS list.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Nib {

namespace RecordJson {
struct Skipped;
}

class ISerializable {
 public:
  virtual ~ISerializable() = default;
  // Full path of the record's file; empty until the record is opened.
  virtual const std::string& path() const = 0;
  virtual void SetPath(std::string path) = 0;
};

// The non-generic base of records. The path is not part of the JSON.
class SerializableBase : public ISerializable {
 public:
  const std::string& path() const override { return path_; }
  void SetPath(std::string path) override { path_ = std::move(path); }

  // The record type's full name, which names its file: "Nib.Audio+Data".
  virtual std::string_view FullTypeName() const = 0;
  // The compact JSON text of the record's fields, in declaration order.
  virtual std::string ToJson() const = 0;
  // Fills the record from a parsed JSON value; false (with a reason naming the member) when a
  // member has the wrong kind. The record may be partly filled after a failure. Entries that
  // the record's lists leave out and read on without are noted in skipped (record_json.h).
  virtual bool FromJson(const nlohmann::json& node, std::string& error, RecordJson::Skipped& skipped) = 0;

 private:
  std::string path_;
};

}  // namespace Nib
