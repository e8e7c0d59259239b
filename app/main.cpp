/*
 * Hands the arguments to the runner, whose result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/runner.h"

int main(int argc, char** argv) {
  // Skips argv[0], the program's name; needs argc of at least 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  return medivane::app::Main(args);
}
