#pragma once
// Read-only JSON node tree: charts, templates, animation sets and settings assets.
//
// A node that is absent (a missing member, an index past the end, a lookup on a node of the
// wrong kind) reads as 0, false or "" and never fails, so readers can walk a document
// without checking every step: root["song"]["notes"][3]["sectionNotes"].Count().
//
// Conversions, by the kind of the node read:
//   number  AsInt/AsLong truncate toward zero and clamp to the integer range; AsString gives
//           the shortest text that reads back as the same value ("150", "0.5", "-3");
//           AsBool is true when not 0.
//   string  its text; AsInt/AsFloat/... read it as a number when the whole text (surrounding
//           spaces allowed) is a JSON-style number ("12", "-0.5", "1e3", "+4"), else 0;
//           AsBool is true for "true" (any case) or a number that is not 0.
//   bool    AsBool its value; as a number 1 or 0; AsString "true" or "false".
//   null, object, array, absent: 0, false, "".
// Count() is the number of elements of an array or members of an object, 0 otherwise.
// An object member that appears more than once is found by key as its last occurrence.
//
// Nodes hold a reference on their document, so they stay valid after the document handle
// and every other node are gone. A document is never modified after it is parsed, so nodes
// may be read from several threads at once.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class JsonDocument;
struct JsonMember;
namespace detail {

enum class JsonKind : uint8_t { Null, Bool, Int, UInt, Double, String, Array, Object };

// One value of a parsed document; 16 bytes. A container's children sit next to each other,
// after it, so a child by position is one addition.
struct JsonNodeData {
  union {
    bool b;
    int64_t i;
    uint64_t u;
    double d;
    struct {
      uint32_t offset;  // into the document's text pool
      uint32_t length;  // bytes
    } text;
    struct {
      uint32_t first;  // first child, counted in nodes from this one
      uint32_t count;
    } children;
  } value{};
  JsonKind kind = JsonKind::Null;
  uint32_t key = 0;  // for an object member: its entry in the document's key table
};
static_assert(sizeof(JsonNodeData) == 16);

struct JsonTree;

}  // namespace detail

class JsonNode {
 public:
  // An absent node.
  JsonNode() = default;

  // Member by key (objects); absent for other kinds or a missing key.
  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  // Element by position (arrays), or the value of the i-th member (objects), from 0;
  // absent for a negative or too large position.
  template <std::integral I>
  JsonNode operator[](I i) const {
    if constexpr (std::is_signed_v<I>) {
      if (i < 0) return JsonNode();
    }
    return At(static_cast<size_t>(i));
  }
  JsonNode At(size_t i) const {
    if (i >= Count()) return JsonNode();
    return JsonNode(doc, data + data->value.children.first + i);
  }

  // Elements of an array or members of an object; 0 for other kinds.
  size_t Count() const { return IsArray() || IsObject() ? data->value.children.count : 0; }
  // Keys of an object's members in document order; empty for other kinds.
  std::vector<std::string> Keys() const;
  // Key of the i-th member of an object; "" when out of range or not an object.
  std::string KeyAt(size_t i) const;
  // True when the object has a member with this key.
  bool Has(std::string_view key) const { return (*this)[key].Exists(); }

  bool Exists() const { return data != nullptr; }
  bool IsArray() const { return Is(detail::JsonKind::Array); }
  bool IsObject() const { return Is(detail::JsonKind::Object); }
  bool IsNumber() const {
    return Is(detail::JsonKind::Int) || Is(detail::JsonKind::UInt) || Is(detail::JsonKind::Double);
  }
  bool IsString() const { return Is(detail::JsonKind::String); }
  bool IsBool() const { return Is(detail::JsonKind::Bool); }
  bool IsNull() const { return Is(detail::JsonKind::Null); }

  int AsInt() const;
  long long AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  bool AsBool() const;
  std::string AsString() const;

  // Range over the children (array elements, object member values) in document order:
  //   for (JsonNode note : section["sectionNotes"]) ...
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonNode;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = JsonNode;

    Iterator() = default;
    JsonNode operator*() const { return parent->At(index); }
    Iterator& operator++() {
      ++index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++index;
      return old;
    }
    bool operator==(const Iterator& other) const { return index == other.index; }

   private:
    friend class JsonNode;
    Iterator(const JsonNode* parentNode, size_t at) : parent(parentNode), index(at) {}
    const JsonNode* parent = nullptr;
    size_t index = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Count()); }

  // Key and value of every member of an object, in document order.
  std::vector<JsonMember> Members() const;

 private:
  friend class JsonDocument;
  JsonNode(std::shared_ptr<const JsonDocument> document, const detail::JsonNodeData* node)
      : doc(std::move(document)), data(node) {}
  bool Is(detail::JsonKind kind) const { return data && data->kind == kind; }
  const detail::JsonTree& Tree() const;

  std::shared_ptr<const JsonDocument> doc;  // null for an absent node
  const detail::JsonNodeData* data = nullptr;
};

struct JsonMember {
  std::string key;
  JsonNode value;
};

class JsonDocument : public std::enable_shared_from_this<JsonDocument> {
 public:
  // Parses UTF-8 text (a leading byte-order mark is skipped). On malformed input returns
  // null and, when error is given, sets it to what is wrong. Does not log: the caller knows
  // which file it was and logs it under its own module.
  static std::shared_ptr<JsonDocument> Parse(std::string_view text, std::string* error);
  // Largest file ParseFile reads, in bytes: twice the largest chart.
  static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;
  // Reads and parses a regular file of at most MAX_FILE_BYTES; the error names the path and
  // what was found ("... is a folder"). Never waits on a FIFO.
  static std::shared_ptr<JsonDocument> ParseFile(const std::string& path, std::string* error);

  JsonNode Root() const;

  ~JsonDocument();
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

 private:
  friend class JsonNode;
  explicit JsonDocument(std::unique_ptr<detail::JsonTree> built);
  std::unique_ptr<detail::JsonTree> tree;
};

}  // namespace platform
