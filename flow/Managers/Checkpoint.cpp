/*
 * Binds the authored fields by name, leaving out savePoint, assigned at runtime.
 */
#include "flow/Managers/Checkpoint.h"

#include "engine/core/FieldIO.h"

void Checkpoint::Fields(engine::FieldIO& io) {
  io.Field("index", index);
  io.Field("position", position);
  io.Field("trigger", trigger);
  io.Field("tubeHeight", tubeHeight);
}
