#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Operations on 32-bit layer masks (bit n stands for physics layer n).
class LayerMaskExtensions {
 public:
  // Engine hooks for the project's layer names, wired once at start-up.
  // Name to layer number, -1 for a name no layer has; answers -1 until wired.
  static std::function<int(std::string_view)> layerNumberProvider;
  // Layer number to name, empty for a layer without a name; answers "" until wired.
  static std::function<std::string(int)> layerNameProvider;

  static bool IncludesLayer(int mask, int layer);
  static bool IncludesLayer(int mask, std::string_view layerName);

  static int Create(const std::vector<std::string>& layerNames);
  static int Create(const std::vector<int>& layerNumbers);
  static int NamesToMask(const std::vector<std::string>& layerNames);
  static int LayerNumbersToMask(const std::vector<int>& layerNumbers);

  static int Inverse(int mask);
  static int AddToMask(int mask, const std::vector<std::string>& layerNames);
  static int RemoveFromMask(int mask, const std::vector<std::string>& layerNames);
  static int RemoveFromMask(int mask, const std::vector<int>& layerNumbers);

  // Names of the layers whose bits are set, in layer order; layers without a name are left out.
  static std::vector<std::string> MaskToNames(int mask);
  static std::string MaskToString(int mask);
  static std::string MaskToString(int mask, std::string_view delimiter);

 private:
  // The bit of a layer; 0 (with a warning) for a number outside 0..31.
  static int layerBit(int layer);
  static int layerNumberOf(std::string_view layerName);
};
