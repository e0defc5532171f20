#pragma once

// What the cut-scene asks of its video, whatever plays it.
class IVideo {
 public:
  virtual ~IVideo() = default;
  virtual void Play() = 0;
  virtual bool IsComplete() = 0;
  // Called when the cut-scene goes: the video stops calling back.
  virtual void Release() = 0;
  virtual void UpdateVideo() = 0;
};
