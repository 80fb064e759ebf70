// meridan-import: fills MERIDAN's hour databases from a published shortwave schedule.
#include <iostream>
#include <string>
#include <vector>

#include "app/program_info.h"
#include "import/import_run.h"

int main(int argc, char** argv) {
  if (meridan::answered_info_option(argc, argv, "meridan-import", "", std::cout)) return 0;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return meridan::import_main(arguments, std::cout, std::cerr);
}
