/*
 * Translates between key values and their script names by searching one small table in either
 * direction.
 */
#include "platform/input/input.h"

#include <string>

namespace platform {

namespace {
struct KeyNameEntry {
  Key key;
  const char* name;
};
// Both lookups depend on this table alone: a key added to the enum without a row here cannot be
// named in a script and prints as "NONE".
constexpr KeyNameEntry KEY_NAMES[] = {
    {Key::A, "A"},           {Key::S, "S"},           {Key::W, "W"},
    {Key::D, "D"},           {Key::K, "K"},           {Key::L, "L"},
    {Key::M, "M"},           {Key::X, "X"},           {Key::P, "P"},
    {Key::R, "R"},           {Key::Left, "LEFT"},     {Key::Right, "RIGHT"},
    {Key::Up, "UP"},         {Key::Down, "DOWN"},     {Key::Space, "SPACE"},
    {Key::Escape, "ESCAPE"}, {Key::Return, "RETURN"}, {Key::Backspace, "BACKSPACE"},
    {Key::F11, "F11"},
};
}  // namespace

Key KeyFromName(const std::string& name) {
  for (const auto& e : KEY_NAMES)
    if (name == e.name) return e.key;
  return Key::None;
}

// The result points to a string literal, so it stays valid and must not be freed. Key::None and
// Key::Count have no row and give "NONE".
const char* KeyName(Key key) {
  for (const auto& e : KEY_NAMES)
    if (e.key == key) return e.name;
  return "NONE";
}

}  // namespace platform
