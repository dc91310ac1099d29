// Shared pieces of the UI art: glossy faces and glyphs.
#pragma once

#include <string>

#include "art.h"

namespace assetgen {

// A glossy pill or rounded face filling the canvas, in `base` colour.
void GlossyFace(cairo_t* cr, double w, double h, double radius, const Rgba& base);
// White glyphs inside a unit box (-1..1) scaled by `r` around (cx, cy).
void Glyph(cairo_t* cr, const std::string& name, double cx, double cy, double r, const Rgba& colour);

}  // namespace assetgen
