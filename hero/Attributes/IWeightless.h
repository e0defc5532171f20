#pragma once

// Marker: a body whose own type implements it gets no gravity and counts as idle.
class IWeightless {
 public:
  virtual ~IWeightless() = default;
};
