#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hero/States/Ground/Attacking.h"

// The attack state driven by the hook press: the first attack whose test holds starts, and a
// press during an attack queues the next one, which starts as soon as the current one cools down.
class InputAttacking : public Attacking {
 public:
  enum class QueueFrom : int {
    FirstAttack = 0,
    ExistingAttack = 1,
  };

  std::vector<std::shared_ptr<AttackData>> attacks;
  std::shared_ptr<AttackData> currentAttack;
  std::shared_ptr<AttackData> nextAttack;

  void Fields(engine::FieldIO& io) override;
  std::string GetStateChangeType() const override { return "Attacking"; }
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  std::shared_ptr<AttackData> getCurrentAttack() override { return currentAttack; }
  void Reset() override;
  void OnAnimationComplete(engine::TrackEntry& entry) override;

  std::shared_ptr<AttackData> GetReasonedAttack(const InputData& input) const;

 private:
  void queue(const InputData& input, QueueFrom from);
  void startQueued(const InputData& input);
};
