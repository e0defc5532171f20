/*
 * A ground component whose kind() yields footstep-table value 4.
 */
#pragma once

#include "hero/Materials/AMaterial.h"

class Metal : public AMaterial {
 public:
  Kind kind() const override { return Kind::Metal; }
};
