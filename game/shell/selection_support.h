#pragma once
// What the patient and gameplay selections share: reading an element of a
// scene-data array (a missing one throws MissingReference naming the array
// and the operation, which the engine logs; the rest of that operation is
// skipped), checking a tap's number, and the banner placements of the ad
// facade (ads never hold up a screen: with no facade the request is logged
// and the caller goes on).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace medivane::selection {

template <class T>
T* Element(const std::vector<mv::Ref<T>>& array, std::size_t index, const char* field, const char* op) {
  if (index >= array.size())
    throw mv::MissingReference(std::string(op) + ": " + field + " has no element " + std::to_string(index) +
                               " (it holds " + std::to_string(array.size()) + ")");
  T* p = array[index].get();
  if (!p)
    throw mv::MissingReference(std::string(op) + ": element " + std::to_string(index) + " of " + field + " is not set");
  return p;
}

// True when 1 <= number <= count; otherwise logs an error naming `op` and `what`.
bool InRange(int number, int count, const char* op, const char* what);

void TopSmartBanner(const char* who);
void HideBanner(const char* who);
void Interstitial(const char* who);
void BottomMediumRectangle(const char* who);

}  // namespace medivane::selection
