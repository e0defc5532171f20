#pragma once

#include <string>
#include <vector>

// The hero's transitions: for each state, the states it may change to, highest priority first.
// Each state answers its row as its stateChangePriority.
class StateTransitionTable {
 public:
  static const std::vector<std::string> Idling;
  static const std::vector<std::string> Running;
  static const std::vector<std::string> Attacking;  // also the input-driven attack state
  static const std::vector<std::string> Falling;
  static const std::vector<std::string> Rising;
  static const std::vector<std::string> Slipping;
  static const std::vector<std::string> Stunned;
  static const std::vector<std::string> GrappleStart;
  static const std::vector<std::string> GrappleAttach;
  static const std::vector<std::string> Dead;
  static const std::vector<std::string> Interacting;
};
