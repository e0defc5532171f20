/*
 * A ground component whose kind() yields footstep-table value 2.
 */
#pragma once

#include "hero/Materials/AMaterial.h"

class Leaves : public AMaterial {
 public:
  Kind kind() const override { return Kind::Leaves; }
};
