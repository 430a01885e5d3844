// SPDX-License-Identifier: Apache-2.0
// A label in a picture's top left corner, light on a dark box, so that it
// reads on a white table as on a black room: which render each half of a
// comparison is.
#pragma once

#include <string>

#include "display/picture.h"

void label_picture(Picture* picture, const std::string& label);
