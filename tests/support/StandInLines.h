#pragma once

#include <string>
#include <vector>

// The host stand-in's record, calls and failed lookups in order, as the
// runner prints them.
std::vector<std::string> standInLines();
