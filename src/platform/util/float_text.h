#pragma once
// Float and double text, byte for byte what std::to_chars and std::from_chars give on the native
// build, without the standard library's floating-point <charconv>, which some libraries the
// game is built with do not provide. Integer <charconv> is everywhere and needs no stand-in.
#include <charconv>

namespace platform::FloatText {

// The shortest text that reads back as value, in fixed or scientific notation, whichever is
// shorter (fixed on a tie): "0.1", "100", "1e+05", "1.5e-07", "-0", "inf", "-nan". Floats get
// a float's shortest digits (0.1f is "0.1"). {last, value_too_large} when it does not fit.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);

// Reads the longest number at first: an optional '-', digits with an optional point and
// exponent, or "inf", "infinity", "nan", "nan(chars)" in any case; no '+', spaces or hex.
// Finite digits beyond the type's range (overflow, or non-zero digits that round to zero) give
// result_out_of_range with ptr past them and value untouched; no number gives invalid_argument.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

}  // namespace platform::FloatText
