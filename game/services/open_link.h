#pragma once
// Opens a store page (or any web page) through the platform's URL opener.
// Addresses that are not plain http/https web addresses are refused and
// logged, naming the operation that asked.
#include <string>

namespace medivane {

bool OpenStorePage(const std::string& url, const char* who);

}  // namespace medivane
