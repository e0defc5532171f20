/*
 * A ground component whose kind() yields footstep-table value 0.
 */
#pragma once

#include "hero/Materials/AMaterial.h"

class Dirt : public AMaterial {
 public:
  Kind kind() const override { return Kind::Dirt; }
};
