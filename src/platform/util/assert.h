#pragma once
// Contracts that speak. HYMNAL_ASSERT(cond, message) checks a programming contract: when cond
// is false it logs "file:line: `cond` failed: message" as an error, flushes the log and aborts.
// It is on in every build (NDEBUG does not turn it off); defining HYMNAL_NO_ASSERTS compiles
// the checks out, their conditions unevaluated. Bad data is not a contract: it logs and goes on.
//
// HYMNAL_ASSERT_REFS(owner, HYMNAL_REF(a), HYMNAL_REF(b), ...) checks the references a layout
// must set on a component, once, and names the first one left null:
//   HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(voice), HYMNAL_REF(txtSection));
#include <initializer_list>
#include <string_view>

namespace platform::assert_detail {

[[noreturn]] void Fail(std::string_view condition, std::string_view message, const char* file, int line);

struct Reference {
  bool set;
  const char* name;
};
void CheckReferences(std::string_view owner, std::initializer_list<Reference> refs, const char* file, int line);

}  // namespace platform::assert_detail

#ifdef HYMNAL_NO_ASSERTS
#define HYMNAL_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)) + sizeof(message))
#define HYMNAL_ASSERT_REFS(owner, ...) \
  static_cast<void>(sizeof(owner) +    \
                    sizeof(std::initializer_list<::platform::assert_detail::Reference>{__VA_ARGS__}))
#else
#define HYMNAL_ASSERT(cond, message) \
  ((cond) ? static_cast<void>(0) : ::platform::assert_detail::Fail(#cond, (message), __FILE__, __LINE__))
#define HYMNAL_ASSERT_REFS(owner, ...) \
  ::platform::assert_detail::CheckReferences((owner), {__VA_ARGS__}, __FILE__, __LINE__)
#endif
#define HYMNAL_REF(field) \
  ::platform::assert_detail::Reference { (field) != nullptr, #field }
