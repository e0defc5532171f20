/*
 * A ground component whose kind() yields footstep-table value 1.
 */
#pragma once

#include "hero/Materials/AMaterial.h"

class Grass : public AMaterial {
 public:
  Kind kind() const override { return Kind::Grass; }
};
