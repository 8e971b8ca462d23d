/*
 * Reads command-line arguments against a table of Option entries and prints that table as the
 * usage. Read first scans every argument for --help or -h, so a help request wins even when a bad
 * option comes before it. It then matches each argument by its exact name, takes the next argument
 * as the value when the option names one, and passes the value to the option's take function,
 * whose non-empty reply becomes the error. WholeNumber and Switch build take functions that
 * capture the caller's variable by reference, so that variable must outlive the function.
 */
#include "examples/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cli {

namespace {

bool AsksForHelp(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }

const Option* Find(const std::vector<Option>& options, const std::string& name) {
  for (const Option& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

Outcome Read(int argc, char** argv, const std::vector<Option>& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    if (AsksForHelp(argv[i])) return Outcome::Help;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const Option* option = Find(options, name);
    if (!option) {
      error = "unknown option " + name;
      return Outcome::Error;
    }
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 >= argc) {
        error = name + " needs a value " + option->value;
        return Outcome::Error;
      }
      // The value is consumed, so the loop goes on after it; an argument that looks like an
      // option, such as --x, is still taken as the value.
      value = argv[++i];
    }
    const std::string refused = option->take(value);
    if (!refused.empty()) {
      error = name + " " + value + ": " + refused;
      return Outcome::Error;
    }
  }
  return Outcome::Run;
}

void PrintUsage(std::FILE* out, const char* program, const std::vector<Option>& options) {
  std::fprintf(out, "usage: %s", program);
  for (const Option& option : options) {
    std::fprintf(out, " [%s%s%s]", option.name.c_str(), option.value.empty() ? "" : " ", option.value.c_str());
  }
  std::fprintf(out, "\n");
  std::size_t width = 0;
  // This is the widest head, counted as name, one space and value name; for example "--sections N"
  // counts 10 + 1 + 1 = 12.
  for (const Option& option : options) width = std::max(width, option.name.size() + 1 + option.value.size());
  for (const Option& option : options) {
    const std::string head = option.name + (option.value.empty() ? "" : " " + option.value);
    std::size_t start = 0;
    bool first = true;
    // Help is split at each newline, and only the first line carries the head. The <= lets empty
    // help still print one line.
    while (start <= option.help.size()) {
      const std::size_t end = std::min(option.help.find('\n', start), option.help.size());
      std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), first ? head.c_str() : "",
                   option.help.substr(start, end - start).c_str());
      first = false;
      start = end + 1;
    }
  }
  std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), "--help", "this text");
}

std::function<std::string(const std::string&)> WholeNumber(int& target, int lo, int hi) {
  return [&target, lo, hi](const std::string& text) -> std::string {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Refused are empty text, trailing characters ("12x" or "12 "), a value beyond long's range,
    // and anything outside lo..hi; strtol skips leading spaces.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < lo || value > hi) {
      return "allowed is a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    }
    target = static_cast<int>(value);
    return "";
  };
}

std::function<std::string(const std::string&)> Switch(bool& target) {
  return [&target](const std::string&) -> std::string {
    target = true;
    return "";
  };
}

}  // namespace cli
