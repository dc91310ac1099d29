// Chart JSON from an arrangement, in the format both chart readers take.
#pragma once

#include <nlohmann/json.hpp>

namespace assetgen {

struct Arrangement;
struct ArrNote;

nlohmann::json ChartJson(const Arrangement& arr);
// The written hold length of a note, milliseconds (0 for a plain tap).
double SustainMs(const Arrangement& arr, const ArrNote& n);
double RoundMs(double ms);

}  // namespace assetgen
