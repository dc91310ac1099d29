#pragma once
// The JSON form of records: an object of the record's listed public fields, in the order they
// are listed (which is their declaration order): {"enableMusic":true,"enableSound":true}.
//
// A record lists its fields once with NIB_FIELDS(a, b, c). Field kinds:
//   bool, int, uint8_t, float, std::string  JSON true/false, numbers, strings
//   std::vector<T>                          arrays
//   glm::vec2, glm::vec3                    {"x":..,"y":..[,"z":..]}
//   glm::quat                               {"x":..,"y":..,"z":..,"w":..}
//   glm::vec4, glm::u8vec4                  colours {"r":..,"g":..,"b":..,"a":..} (0..1, 0..255)
//   a struct with NIB_FIELDS                a nested object
//   a type with ADL ToJsonValue / FromJsonValue functions
// Floats are written in their shortest exact form (0.1f as 0.1). Reading fills a record from
// such an object: members it lacks keep their defaults, unknown members are ignored, and a
// member of the wrong kind or range fails the whole read with a reason naming the member.
// A type may read itself more leniently with a member function
//   void ReadEntries(const Json& node, Skipped& skipped)
// which never fails: what it leaves out is noted in `skipped`, one reason per entry, and the
// rest of the record is read (the typed settings lists, key_value_pair.h).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// Inside a record or nested struct: lists its fields, in declaration order.
#define NIB_FIELD_ENTRY(field) visit(#field, self.field);
#define NIB_FIELDS(...)                                                     \
  using NibFieldsTag = void;                                                \
  template <typename Self, typename Visit>                                  \
  static void Fields(Self& self, Visit&& visit) {                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NIB_FIELD_ENTRY, __VA_ARGS__)) \
  }

namespace Nib::RecordJson {

using Ordered = nlohmann::ordered_json;
using Json = nlohmann::json;

template <typename T>
concept HasFields = requires {
  typename T::NibFieldsTag;
};

// What a read left out: how many entries, and the reasons of the first few, each starting
// with the path of what was left out: ".Int.Values[2] (key \"lives\") is not a 32-bit integer".
struct Skipped {
  static constexpr size_t KEPT_REASONS = 8;
  size_t count = 0;
  std::vector<std::string> reasons;

  void Add(std::string reason) {
    count++;
    if (reasons.size() < KEPT_REASONS) reasons.push_back(std::move(reason));
  }
};

template <typename T>
concept HasJsonHooks = requires(const T& c, T& m, const Json& j) {
  { ToJsonValue(c) } -> std::same_as<Ordered>;
  { FromJsonValue(j, m) } -> std::same_as<bool>;
};

Ordered WriteFloat(float value);
// Leaf readers: false when the node has the wrong kind or is out of range.
bool ReadBool(const Json& node, bool& out);
bool ReadInt(const Json& node, int& out);
bool ReadByte(const Json& node, uint8_t& out);
bool ReadFloat(const Json& node, float& out);
bool ReadString(const Json& node, std::string& out);

// Every writer and reader is declared before any is defined, so that nested kinds (a vector
// of structs, a struct of vectors) find each other.
template <typename T>
Ordered Write(const T& value);
template <typename E>
Ordered Write(const std::vector<E>& values);
template <typename T>
bool Read(const Json& node, T& out, std::string& error, Skipped& skipped);
template <typename E>
bool Read(const Json& node, std::vector<E>& out, std::string& error, Skipped& skipped);

template <typename T>
Ordered Write(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, uint8_t> ||
                std::is_same_v<T, std::string>) {
    return Ordered(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return WriteFloat(value);
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return Ordered{{"x", WriteFloat(value.x)}, {"y", WriteFloat(value.y)}};
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return Ordered{{"x", WriteFloat(value.x)}, {"y", WriteFloat(value.y)}, {"z", WriteFloat(value.z)}};
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return Ordered{{"x", WriteFloat(value.x)},
                   {"y", WriteFloat(value.y)},
                   {"z", WriteFloat(value.z)},
                   {"w", WriteFloat(value.w)}};
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    return Ordered{{"r", WriteFloat(value.r)},
                   {"g", WriteFloat(value.g)},
                   {"b", WriteFloat(value.b)},
                   {"a", WriteFloat(value.a)}};
  } else if constexpr (std::is_same_v<T, glm::u8vec4>) {
    return Ordered{{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
  } else if constexpr (HasFields<T>) {
    Ordered out = Ordered::object();
    T::Fields(value, [&out](const char* name, const auto& field) { out[name] = Write(field); });
    return out;
  } else if constexpr (HasJsonHooks<T>) {
    return ToJsonValue(value);
  } else {
    static_assert(HasFields<T>, "this field kind has no JSON form");
  }
}

template <typename E>
Ordered Write(const std::vector<E>& values) {
  Ordered out = Ordered::array();
  // As E: a std::vector<bool> of libc++ hands out proxies, not bools.
  for (const auto& v : values) out.push_back(Write(static_cast<const E&>(v)));
  return out;
}

namespace detail {
// Puts prefix before the paths of the notes added since `from`.
inline void PrefixSince(Skipped& skipped, size_t from, const std::string& prefix) {
  for (size_t i = from; i < skipped.reasons.size(); i++) skipped.reasons[i].insert(0, prefix);
}
}  // namespace detail

// Reads `node` into `out`. On failure `error` holds where and what: ".gold is not a 32-bit
// integer" (a leading "." or "[" for a member or element path, then the reason).
template <typename E>
bool Read(const Json& node, std::vector<E>& out, std::string& error, Skipped& skipped) {
  if (!node.is_array()) {
    error = " is not an array";
    return false;
  }
  std::vector<E> values;
  values.reserve(node.size());
  for (size_t i = 0; i < node.size(); i++) {
    E value{};  // read apart and moved in: std::vector<bool> has no bool& to its elements
    const size_t from = skipped.reasons.size();
    const bool ok = Read(node[i], value, error, skipped);
    const std::string where = "[" + std::to_string(i) + "]";
    detail::PrefixSince(skipped, from, where);
    if (!ok) {
      error = where + error;
      return false;
    }
    values.push_back(std::move(value));
  }
  out = std::move(values);
  return true;
}

namespace detail {
// Reads the named members of an object node through a list of (name, field) pairs.
template <typename Visitable>
bool ReadMembers(const Json& node, std::string& error, Skipped& skipped, Visitable&& each) {
  if (!node.is_object()) {
    error = " is not an object";
    return false;
  }
  bool ok = true;
  each([&](const char* name, auto& field) {
    if (!ok) return;
    auto it = node.find(name);
    if (it == node.end()) return;
    const size_t from = skipped.reasons.size();
    ok = Read(*it, field, error, skipped);
    const std::string where = std::string(".") + name;
    PrefixSince(skipped, from, where);
    if (!ok) error = where + error;
  });
  return ok;
}
}  // namespace detail

template <typename T>
bool Read(const Json& node, T& out, std::string& error, Skipped& skipped) {
  auto leaf = [&error](bool ok, const char* what) {
    if (!ok) error = what;
    return ok;
  };
  if constexpr (std::is_same_v<T, bool>) {
    return leaf(ReadBool(node, out), " is not a boolean");
  } else if constexpr (std::is_same_v<T, int>) {
    return leaf(ReadInt(node, out), " is not a 32-bit integer");
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    return leaf(ReadByte(node, out), " is not an integer from 0 to 255");
  } else if constexpr (std::is_same_v<T, float>) {
    return leaf(ReadFloat(node, out), " is not a number");
  } else if constexpr (std::is_same_v<T, std::string>) {
    return leaf(ReadString(node, out), " is not a string");
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::quat> || std::is_same_v<T, glm::vec4> ||
                       std::is_same_v<T, glm::u8vec4>) {
    T value = out;
    bool ok = detail::ReadMembers(node, error, skipped, [&value](auto&& field) {
      if constexpr (std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::u8vec4>) {
        field("r", value.r);
        field("g", value.g);
        field("b", value.b);
        field("a", value.a);
      } else {
        field("x", value.x);
        field("y", value.y);
        if constexpr (!std::is_same_v<T, glm::vec2>) field("z", value.z);
        if constexpr (std::is_same_v<T, glm::quat>) field("w", value.w);
      }
    });
    if (ok) out = value;
    return ok;
  } else if constexpr (requires(T & t, Skipped & s) { t.ReadEntries(node, s); }) {
    out.ReadEntries(node, skipped);
    return true;
  } else if constexpr (HasFields<T>) {
    return detail::ReadMembers(node, error, skipped, [&out](auto&& field) { T::Fields(out, field); });
  } else if constexpr (HasJsonHooks<T>) {
    return leaf(FromJsonValue(node, out), " has the wrong form");
  } else {
    static_assert(HasFields<T>, "this field kind has no JSON form");
  }
}

// The compact text of a JSON value; text that is not valid UTF-8 is written with U+FFFD in
// place of the bad bytes instead of failing.
std::string Dump(const Ordered& value);

}  // namespace Nib::RecordJson
