/*
 * Answers Reason with the input's NormalAttack flag, where the base refuses.
 */
#include "hero/Attacks/SpecialAttack.h"

#include "hero/InputData.h"

ENGINE_REGISTER_DATA_ASSET(SpecialAttack);

bool SpecialAttack::Reason(const InputData& input) { return input.NormalAttack; }
