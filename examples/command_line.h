// A small table-driven reader of command-line options: each option names
// itself, the value it takes and what it allows, so that the usage and the
// error for a bad value come from the same place.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace cli {

struct Option {
  std::string name;   // "--sections"
  std::string value;  // the value's name in the usage ("N"); empty for a switch
  std::string help;   // one or more lines
  // Takes the value (empty for a switch); gives an empty text when taken, or
  // what the option allows when the value is not allowed.
  std::function<std::string(const std::string& value)> take;
};

enum class Outcome { Run, Help, Error };

// Reads the arguments in order; "--help" or "-h" anywhere asks for the usage.
// On Error, `error` says what was wrong and what is allowed.
Outcome Read(int argc, char** argv, const std::vector<Option>& options, std::string& error);

void PrintUsage(std::FILE* out, const char* program, const std::vector<Option>& options);

// A whole number from lo to hi into target.
std::function<std::string(const std::string&)> WholeNumber(int& target, int lo, int hi);

// Sets target when the switch is given.
std::function<std::string(const std::string&)> Switch(bool& target);

}  // namespace cli
