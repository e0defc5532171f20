/*
 * Empty callbacks that leave scenePath exactly as it was stored.
 */
#include "foundation/Util/SceneReference.h"

void SceneReference::OnBeforeSerialize() {}

void SceneReference::OnAfterDeserialize() {}
