/*
 * A ground component whose kind() yields footstep-table value 3.
 */
#pragma once

#include "hero/Materials/AMaterial.h"

class Stone : public AMaterial {
 public:
  Kind kind() const override { return Kind::Stone; }
};
