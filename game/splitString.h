#pragma once

#include <string>
#include <vector>

// Splits `text` at every `delimiter` byte. Runs of delimiters, and delimiters
// at either end, yield no empty pieces; pieces are not trimmed.
std::vector<std::string> splitString(const std::string& text, char delimiter);
