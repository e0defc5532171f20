/*
 * Defines the priority rows that the state machine walks from left to right, stopping at the first
 * state whose test holds. Position in a row therefore matters as much as presence, and a state
 * missing from a row cannot be reached from it by that walk.
 */
#include "hero/States/StateTransitionTable.h"

const std::vector<std::string> StateTransitionTable::Idling{
    "Dead", "Stunned", "Slipping", "GrappleStart", "GrappleAttach", "Interacting",
    "Attacking", "Rising", "Falling", "Running", "Idling"};
// Copies Idling during static initialisation, which runs top to bottom within one source file, so
// Idling has to stay defined above.
const std::vector<std::string> StateTransitionTable::Running = StateTransitionTable::Idling;
const std::vector<std::string> StateTransitionTable::Attacking = StateTransitionTable::Idling;
// In the air an attack comes before a throw.
const std::vector<std::string> StateTransitionTable::Falling{
    "Dead", "Stunned", "Slipping", "Attacking", "GrappleStart", "GrappleAttach", "Rising", "Falling", "Running", "Idling"};
const std::vector<std::string> StateTransitionTable::Rising{
    "Dead", "Stunned", "Attacking", "GrappleStart", "GrappleAttach", "Rising", "Falling", "Running", "Idling"};
const std::vector<std::string> StateTransitionTable::Slipping{
    "Dead", "Stunned", "GrappleStart", "Rising", "Slipping", "Falling", "Running", "Idling"};
const std::vector<std::string> StateTransitionTable::Stunned{
    "Dead", "Stunned", "Slipping", "Rising", "Falling", "Running", "Idling"};
const std::vector<std::string> StateTransitionTable::GrappleStart{
    "Dead", "Stunned", "GrappleAttach", "Interacting", "GrappleStart", "Slipping", "Rising", "Falling", "Running", "Idling"};
const std::vector<std::string> StateTransitionTable::GrappleAttach{
    "Dead", "Stunned", "GrappleAttach", "Rising", "Falling", "Slipping", "Running", "Idling"};
const std::vector<std::string> StateTransitionTable::Dead{"Dead", "Idling"};
// Neither Dead nor Stunned is listed, so neither interrupts an interaction.
const std::vector<std::string> StateTransitionTable::Interacting{"Interacting", "Idling"};
