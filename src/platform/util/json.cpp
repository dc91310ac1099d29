#include "platform/util/json.h"

#include "platform/util/file_read.h"
#include "platform/util/float_text.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <sstream>
#include <type_traits>

// The text is parsed by simdjson's DOM parser and then copied into a compact tree of fixed-size
// nodes: a container's children sit next to each other, so an element by position is one
// addition (simdjson's own arrays are walked from the start on every index) and a node handle
// is a pointer into the tree plus the reference that keeps it alive.

namespace platform {
namespace detail {

struct JsonTree {
  struct Key {
    uint32_t offset;
    uint32_t length;
  };
  std::vector<JsonNodeData> nodes;  // nodes[0] is the root
  std::vector<Key> keys;            // object member keys, by JsonNodeData::key
  std::string pool;                 // every string and key, back to back

  std::string_view Text(uint32_t offset, uint32_t length) const {
    return std::string_view(pool.data() + offset, length);
  }
  std::string_view KeyText(const JsonNodeData& member) const {
    const Key& k = keys[member.key];
    return Text(k.offset, k.length);
  }
};

}  // namespace detail

using detail::JsonKind;
using detail::JsonNodeData;
using detail::JsonTree;

namespace {

// Inputs above this size get a parser of their own, so the per-thread parser does not keep
// a huge buffer for the rest of the run; bytes.
constexpr size_t SHARED_PARSER_MAX_INPUT = 1 << 20;

// ---- number conversions -------------------------------------------------------------------

int ToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

long long ToLong(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775808.0) return std::numeric_limits<long long>::max();
  if (d < -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(d);
}

float ToFloat(double d) {
  constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
  if (d > FLOAT_MAX) return std::numeric_limits<float>::infinity();
  if (d < -FLOAT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

int ClampToInt(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// For text that from_chars found out of the double range: +inf/-inf when the value is huge,
// 0 when it is tiny. digits is the text after the sign.
double Saturated(std::string_view digits, bool negative) {
  long intDigits = 0;        // significant digits before the point
  long zerosAfterPoint = 0;  // zeros between the point and the first non-zero digit
  bool seenNonZero = false;
  bool afterPoint = false;
  size_t i = 0;
  for (; i < digits.size() && digits[i] != 'e' && digits[i] != 'E'; ++i) {
    char c = digits[i];
    if (c == '.') {
      afterPoint = true;
    } else if (!afterPoint) {
      if (seenNonZero || c != '0') {
        seenNonZero = true;
        ++intDigits;
      }
    } else if (!seenNonZero) {
      if (c == '0')
        ++zerosAfterPoint;
      else
        seenNonZero = true;
    }
  }
  long exponent = 0;
  if (i < digits.size()) {
    ++i;
    bool expNegative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) expNegative = digits[i++] == '-';
    for (; i < digits.size(); ++i) exponent = std::min(exponent * 10 + (digits[i] - '0'), 1000000L);
    if (expNegative) exponent = -exponent;
  }
  long magnitude = (intDigits > 0 ? intDigits : -zerosAfterPoint) + exponent;
  double v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -v : v;
}

struct TextNumber {
  bool ok = false;
  bool isInteger = false;  // integer holds the exact value
  long long integer = 0;
  double real = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads a whole string as a number: optional spaces, an optional sign, then digits with an
// optional fraction and exponent. Names such as "inf" or "nan" and hex are not numbers here.
TextNumber ReadTextNumber(std::string_view s) {
  TextNumber out;
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return out;
  const char* end = s.data() + s.size();

  unsigned long long magnitude = 0;
  auto [intEnd, intErr] = std::from_chars(s.data(), end, magnitude);
  if (intErr == std::errc() && intEnd == end) {
    constexpr unsigned long long LONG_LIMIT = 9223372036854775808ull;  // |min long long|
    if (magnitude < LONG_LIMIT || (negative && magnitude == LONG_LIMIT)) {
      out.ok = out.isInteger = true;
      out.integer = negative ? static_cast<long long>(0ull - magnitude) : static_cast<long long>(magnitude);
      out.real = static_cast<double>(out.integer);
      return out;
    }
  }
  double real = 0;
  auto [realEnd, realErr] = FloatText::FromChars(s.data(), end, real);
  if (realEnd != end) return out;
  if (realErr == std::errc::result_out_of_range) {
    out.real = Saturated(s, negative);
  } else if (realErr == std::errc()) {
    out.real = negative ? -real : real;
  } else {
    return out;
  }
  out.ok = true;
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

template <typename T>
std::string NumberText(T v) {
  char buf[64];
  std::to_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = FloatText::ToChars(buf, buf + sizeof buf, v);
  else
    r = std::to_chars(buf, buf + sizeof buf, v);
  auto [end, err] = r;
  return err == std::errc() ? std::string(buf, end) : std::string();
}

// ---- building the tree --------------------------------------------------------------------

class TreeBuilder {
 public:
  explicit TreeBuilder(JsonTree& out) : tree(out) {}

  // Writes e into slot; containers recurse into their children. Scalars are written in
  // place by the caller's loop (inlined), since they are nearly every node of a chart.
  void Fill(simdjson::dom::element e, uint32_t slot) {
    using simdjson::dom::element_type;
    JsonNodeData& node = tree.nodes[slot];
    switch (e.type()) {
      case element_type::ARRAY: FillArray(e.get_array().value_unsafe(), slot); break;
      case element_type::OBJECT: FillObject(e.get_object().value_unsafe(), slot); break;
      case element_type::STRING: {
        std::string_view s = e.get_string().value_unsafe();
        node.kind = JsonKind::String;
        node.value.text.offset = Store(s);
        node.value.text.length = static_cast<uint32_t>(s.size());
        break;
      }
      case element_type::INT64:
        node.kind = JsonKind::Int;
        node.value.i = e.get_int64().value_unsafe();
        break;
      case element_type::UINT64:
        node.kind = JsonKind::UInt;
        node.value.u = e.get_uint64().value_unsafe();
        break;
      case element_type::DOUBLE:
        node.kind = JsonKind::Double;
        node.value.d = e.get_double().value_unsafe();
        break;
      case element_type::BOOL:
        node.kind = JsonKind::Bool;
        node.value.b = e.get_bool().value_unsafe();
        break;
      case element_type::NULL_VALUE: node.kind = JsonKind::Null; break;
    }
  }

 private:
  __attribute__((noinline)) void FillArray(simdjson::dom::array array, uint32_t slot) {
    uint32_t i = Reserve(slot, JsonKind::Array, array.size());
    for (simdjson::dom::element child : array) Fill(child, i++);
  }

  __attribute__((noinline)) void FillObject(simdjson::dom::object object, uint32_t slot) {
    uint32_t i = Reserve(slot, JsonKind::Object, object.size());
    for (simdjson::dom::key_value_pair member : object) {
      tree.nodes[i].key = static_cast<uint32_t>(tree.keys.size());
      tree.keys.push_back({Store(member.key), static_cast<uint32_t>(member.key.size())});
      Fill(member.value, i++);
    }
  }

  // Makes slot a container of count children, appends their slots and returns the first.
  uint32_t Reserve(uint32_t slot, JsonKind kind, size_t count) {
    auto first = static_cast<uint32_t>(tree.nodes.size());
    tree.nodes.resize(tree.nodes.size() + count);
    JsonNodeData& node = tree.nodes[slot];
    node.kind = kind;
    node.value.children.first = first - slot;
    node.value.children.count = static_cast<uint32_t>(count);
    return first;
  }

  uint32_t Store(std::string_view s) {
    auto offset = static_cast<uint32_t>(tree.pool.size());
    tree.pool.append(s);
    return offset;
  }

  JsonTree& tree;
};

std::string_view SkipByteOrderMark(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

}  // namespace

// ---- JsonDocument -------------------------------------------------------------------------

JsonDocument::JsonDocument(std::unique_ptr<JsonTree> built) : tree(std::move(built)) {}
JsonDocument::~JsonDocument() = default;

std::shared_ptr<JsonDocument> JsonDocument::Parse(std::string_view text, std::string* error) {
  text = SkipByteOrderMark(text);
  thread_local simdjson::dom::parser sharedParser;
  simdjson::dom::parser ownParser(0);
  simdjson::dom::parser& parser = text.size() <= SHARED_PARSER_MAX_INPUT ? sharedParser : ownParser;

  simdjson::dom::element root;
  simdjson::error_code code = parser.parse(text.data(), text.size()).get(root);
  if (code != simdjson::SUCCESS) {
    if (error) *error = simdjson::error_message(code);
    return nullptr;
  }
  auto tree = std::make_unique<JsonTree>();
  // Rough sizes for a chart-like document, so the tree grows a few times at most.
  tree->nodes.reserve(text.size() / 6 + 1);
  tree->nodes.resize(1);
  TreeBuilder(*tree).Fill(root, 0);
  if (error) error->clear();
  return std::shared_ptr<JsonDocument>(new JsonDocument(std::move(tree)));
}

std::shared_ptr<JsonDocument> JsonDocument::ParseFile(const std::string& path, std::string* error) {
  std::string text;
  if (FileRead read = ReadRegularFile(path, MAX_FILE_BYTES, text); !read.ok()) {
    if (error) *error = path + " " + read.error;
    return nullptr;
  }
  std::string parseError;
  auto doc = Parse(text, &parseError);
  if (!doc && error) *error = path + ": " + parseError;
  if (doc && error) error->clear();
  return doc;
}

JsonNode JsonDocument::Root() const {
  if (tree->nodes.empty()) return JsonNode();
  return JsonNode(shared_from_this(), &tree->nodes[0]);
}

// ---- JsonNode -----------------------------------------------------------------------------

const JsonTree& JsonNode::Tree() const { return *doc->tree; }

JsonNode JsonNode::operator[](std::string_view key) const {
  if (!IsObject()) return JsonNode();
  const JsonTree& tree = Tree();
  const JsonNodeData* first = data + data->value.children.first;
  // From the back, so a repeated key finds its last occurrence.
  for (const JsonNodeData* member = first + data->value.children.count; member-- != first;) {
    if (tree.KeyText(*member) == key) return JsonNode(doc, member);
  }
  return JsonNode();
}

std::string JsonNode::KeyAt(size_t i) const {
  if (!IsObject() || i >= data->value.children.count) return std::string();
  return std::string(Tree().KeyText(data[data->value.children.first + i]));
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  keys.reserve(Count());
  for (size_t i = 0; i < Count(); ++i) keys.push_back(KeyAt(i));
  return keys;
}

std::vector<JsonMember> JsonNode::Members() const {
  std::vector<JsonMember> members;
  if (!IsObject()) return members;
  members.reserve(Count());
  for (size_t i = 0; i < Count(); ++i) members.push_back(JsonMember{KeyAt(i), At(i)});
  return members;
}

long long JsonNode::AsLong() const {
  if (!data) return 0;
  switch (data->kind) {
    case JsonKind::Int: return data->value.i;
    case JsonKind::UInt:
      return data->value.u > static_cast<uint64_t>(std::numeric_limits<long long>::max())
                 ? std::numeric_limits<long long>::max()
                 : static_cast<long long>(data->value.u);
    case JsonKind::Double: return ToLong(data->value.d);
    case JsonKind::Bool: return data->value.b ? 1 : 0;
    case JsonKind::String: {
      TextNumber n = ReadTextNumber(Tree().Text(data->value.text.offset, data->value.text.length));
      return n.isInteger ? n.integer : ToLong(n.real);
    }
    default: return 0;
  }
}

int JsonNode::AsInt() const {
  if (data && data->kind == JsonKind::Double) return ToInt(data->value.d);
  if (data && data->kind == JsonKind::String) {
    TextNumber n = ReadTextNumber(Tree().Text(data->value.text.offset, data->value.text.length));
    return n.isInteger ? ClampToInt(n.integer) : ToInt(n.real);
  }
  return ClampToInt(AsLong());
}

double JsonNode::AsDouble() const {
  if (!data) return 0;
  switch (data->kind) {
    case JsonKind::Int: return static_cast<double>(data->value.i);
    case JsonKind::UInt: return static_cast<double>(data->value.u);
    case JsonKind::Double: return data->value.d;
    case JsonKind::Bool: return data->value.b ? 1 : 0;
    case JsonKind::String:
      return ReadTextNumber(Tree().Text(data->value.text.offset, data->value.text.length)).real;
    default: return 0;
  }
}

float JsonNode::AsFloat() const { return ToFloat(AsDouble()); }

bool JsonNode::AsBool() const {
  if (!data) return false;
  switch (data->kind) {
    case JsonKind::Bool: return data->value.b;
    case JsonKind::Int: return data->value.i != 0;
    case JsonKind::UInt: return data->value.u != 0;
    case JsonKind::Double: return data->value.d != 0;  // NaN cannot be written in JSON
    case JsonKind::String: {
      std::string_view s = Tree().Text(data->value.text.offset, data->value.text.length);
      if (EqualsIgnoreCase(s, "true")) return true;
      TextNumber n = ReadTextNumber(s);
      return n.ok && n.real != 0;
    }
    default: return false;
  }
}

std::string JsonNode::AsString() const {
  if (!data) return std::string();
  switch (data->kind) {
    case JsonKind::String: return std::string(Tree().Text(data->value.text.offset, data->value.text.length));
    case JsonKind::Int: return NumberText(data->value.i);
    case JsonKind::UInt: return NumberText(data->value.u);
    case JsonKind::Double: {
      // Whole numbers as plain digits ("150", "30000000000"), the rest in the shortest form
      // that reads back as the same double ("0.5", "1e+300").
      double d = data->value.d;
      if (d == std::trunc(d) && std::fabs(d) < 1e15) return NumberText(static_cast<long long>(d));
      return NumberText(d);
    }
    case JsonKind::Bool: return data->value.b ? "true" : "false";
    default: return std::string();
  }
}

}  // namespace platform
