// meridan-import: fills MERIDAN's hour databases from a published shortwave schedule.
#include <iostream>
#include <string>
#include <vector>

#include "import/import_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return meridan::import_main(arguments, std::cout, std::cerr);
}
