/*
 * A ground component whose kind() yields footstep-table value 5.
 */
#pragma once

#include "hero/Materials/AMaterial.h"

class Water : public AMaterial {
 public:
  Kind kind() const override { return Kind::Water; }
};
