#pragma once
// A colour filter: drawn as the luminophore without its overlay.
#include "view/bodies/luminophore_body.h"

namespace lumora {

class ColorFilter;

class ColorFilterBody : public LuminophoreBody {
public:
    explicit ColorFilterBody(ColorFilter& part);
    ColorFilter* colorFilter;
};

}  // namespace lumora
